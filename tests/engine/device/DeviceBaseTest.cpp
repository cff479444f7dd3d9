#include "tests/engine/device/DeviceTestSupport.h"

#include "engine/device/CRuvFactory.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/device/VezirariDevice.h"
#include "engine/gui/CGUIEnvironment.h"
#include "engine/io/CFileSystem.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/IVideoModeList.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <SDL/SDL.h>

#include <string>
#include <vector>

namespace
{

using namespace ruv;

// The GUI environment and scene managers a program's factory would make; each
// notes in a shared trace that it was offered an event.
struct Trace
{
	std::vector<std::string> calls;
	// what was released, and whether the platform was still up then
	std::vector<std::string> releases;
	bool checkGL = false;
	void released(const std::string& what)
	{
		std::string note = SDL_WasInit(SDL_INIT_VIDEO) ? "" : " after SDL_Quit";
		if (checkGL && eglGetCurrentContext() == EGL_NO_CONTEXT)
			note += " without GL";
		releases.push_back(what + note);
	}
};

class TraceGUI : public gui::CGUIEnvironment
{
public:
	TraceGUI(Trace* t, video::IVideoDriver* driver) : gui::CGUIEnvironment(nullptr, driver, nullptr), T(t) {}
	~TraceGUI() override { T->released("gui"); }
	bool postEventFromUser(const SEvent&) override
	{
		T->calls.push_back("gui");
		return Absorb;
	}
	void setUserEventReceiver(IEventReceiver* r) override { User = r; }

	Trace* T;
	bool Absorb = false;
	IEventReceiver* User = nullptr;
};

class TraceScene : public scene::CSceneManager
{
public:
	TraceScene(Trace* t, const char* name) : CSceneManager(nullptr, nullptr, nullptr), T(t), Name(name) {}
	~TraceScene() override { T->released(Name); }
	bool postEventFromUser(const SEvent&) override
	{
		T->calls.push_back(Name);
		return true;
	}

	Trace* T;
	std::string Name;
};

class TraceFactory : public CRuvFactory
{
public:
	// the engine's default factory takes over again
	~TraceFactory() override
	{
		if (s_instance == this)
			s_instance = nullptr;
	}

	io::IFileSystem* createFileSystem() override
	{
		FileSystem = CRuvFactory::createFileSystem();
		return FileSystem;
	}
	gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem*, video::IVideoDriver* driver, IOSOperator*) override
	{
		GUI = new (EMH_DEFAULT) TraceGUI(&T, driver);
		return GUI;
	}
	scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl*,
		gui::IGUIEnvironment* gui) override
	{
		SceneDriver = driver;
		SceneFS = fs;
		SceneGUI = gui;
		return new (EMH_DEFAULT) TraceScene(&T, "scene");
	}

	Trace T;
	io::IFileSystem* FileSystem = nullptr;
	TraceGUI* GUI = nullptr;
	video::IVideoDriver* SceneDriver = nullptr;
	io::IFileSystem* SceneFS = nullptr;
	gui::IGUIEnvironment* SceneGUI = nullptr;
};

SVezirariCreationParameters nullDriverParams(IEventReceiver* receiver = nullptr)
{
	SVezirariCreationParameters p;
	p.DriverType = video::EDT_NULL;
	p.WindowSize = core::dimension2d<s32>(320, 480);
	p.EventReceiver = receiver;
	return p;
}

SEvent keyEvent()
{
	SEvent e{};
	e.EventType = EET_KEY_INPUT_EVENT;
	e.KeyInput.Key = 65;
	return e;
}

TEST(DeviceBase, ReplacedFactoryMakesTheServicesInOrder)
{
	TraceFactory factory;
	VezirariDevice* dev = createDeviceEx(nullDriverParams());
	ASSERT_NE(dev, nullptr);
	EXPECT_EQ(CRuvFactory::getInstance(), &factory);

	ASSERT_NE(dev->getFileSystem(), nullptr);
	EXPECT_EQ(dev->getFileSystem(), factory.FileSystem);
	ASSERT_NE(dev->getVideoDriver(), nullptr);
	EXPECT_EQ(dev->getGUIEnvironment(), factory.GUI);
	ASSERT_NE(dev->getSceneManager(), nullptr);
	// the scene manager is made last, over the services made before it
	EXPECT_EQ(factory.SceneDriver, dev->getVideoDriver());
	EXPECT_EQ(factory.SceneFS, dev->getFileSystem());
	EXPECT_EQ(factory.SceneGUI, dev->getGUIEnvironment());
	EXPECT_NE(dev->getTimer(), nullptr);
	EXPECT_NE(dev->getOSOperator(), nullptr);
	EXPECT_NE(dev->getCursorControl(), nullptr);
	ASSERT_NE(dev->getVideoModeList(), nullptr);
	EXPECT_EQ(dev->getVideoModeList()->getVideoModeCount(), 0);
	dev->drop();
}

TEST(DeviceBase, ServicesGoInTheirOrderWhileThePlatformIsStillUp)
{
	TraceFactory factory;
	VezirariDevice* dev = createDeviceEx(nullDriverParams());
	ASSERT_NE(dev, nullptr);
	TraceScene* input = new (EMH_DEFAULT) TraceScene(&factory.T, "input");
	dev->setInputReceivingSceneManager(input);
	input->drop();
	dev->drop();
	EXPECT_EQ(factory.T.releases, (std::vector<std::string>{"gui", "scene", "input"}));
}

TEST(DeviceBase, ServicesOfTheGLDeviceGoBeforeItsContext)
{
	TraceFactory factory;
	factory.T.checkGL = true;
	SVezirariCreationParameters p = nullDriverParams();
	p.DriverType = video::EDT_OGLES1;
	VezirariDevice* dev = createDeviceEx(p);
	ASSERT_NE(dev, nullptr);
	dev->drop();
	EXPECT_EQ(factory.T.releases, (std::vector<std::string>{"gui", "scene"}));
}

TEST(DeviceBase, DispatchStopsAtTheFirstReceiverThatAbsorbs)
{
	struct Case
	{
		bool withUser, userAbsorbs, guiAbsorbs, inputScene;
		std::vector<std::string> expected;
	} cases[] = {
		{true, true, false, false, {"user"}},
		{true, false, true, false, {"user", "gui"}},
		{true, false, false, false, {"user", "gui", "scene"}},
		{true, false, false, true, {"user", "gui", "input"}},
		{false, false, false, false, {"gui", "scene"}},
		{false, false, true, true, {"gui"}},
	};
	for (const Case& c : cases)
	{
		TraceFactory factory;
		kvtest::Recorder user;
		user.AbsorbOthers = c.userAbsorbs;
		VezirariDevice* dev = createDeviceEx(nullDriverParams(c.withUser ? &user : nullptr));
		ASSERT_NE(dev, nullptr);
		ASSERT_NE(factory.GUI, nullptr);
		factory.GUI->Absorb = c.guiAbsorbs;
		TraceScene* input = nullptr;
		if (c.inputScene)
		{
			input = new (EMH_DEFAULT) TraceScene(&factory.T, "input");
			dev->setInputReceivingSceneManager(input);
			input->drop(); // the device keeps its own reference
		}

		dev->postEventFromUser(keyEvent());
		std::vector<std::string> got = factory.T.calls;
		if (c.withUser && !user.Events.empty())
			got.insert(got.begin(), "user");
		EXPECT_EQ(got, c.expected) << "user " << c.withUser << c.userAbsorbs << " gui " << c.guiAbsorbs
								   << " input " << c.inputScene;
		dev->drop();
	}
}

TEST(DeviceBase, UserReceiverReachesTheGUIWhenMadeAndWhenChanged)
{
	TraceFactory factory;
	kvtest::Recorder first, second;
	VezirariDevice* dev = createDeviceEx(nullDriverParams(&first));
	ASSERT_NE(dev, nullptr);
	EXPECT_EQ(factory.GUI->User, &first);
	EXPECT_EQ(dev->getEventReceiver(), &first);
	dev->setEventReceiver(&second);
	EXPECT_EQ(factory.GUI->User, &second);
	EXPECT_EQ(dev->getEventReceiver(), &second);
	dev->drop();
}

TEST(DeviceBase, InputReceivingSceneManagerIsHeldAndCanBeCleared)
{
	TraceFactory factory;
	VezirariDevice* dev = createDeviceEx(nullDriverParams());
	ASSERT_NE(dev, nullptr);
	TraceScene* input = new (EMH_DEFAULT) TraceScene(&factory.T, "input");
	dev->setInputReceivingSceneManager(input);
	EXPECT_EQ(input->getReferenceCount(), 2);
	// setting the same manager again must not release it
	dev->setInputReceivingSceneManager(input);
	EXPECT_EQ(input->getReferenceCount(), 2);
	dev->postEventFromUser(keyEvent());
	dev->setInputReceivingSceneManager(nullptr);
	EXPECT_EQ(input->getReferenceCount(), 1);
	dev->postEventFromUser(keyEvent());
	EXPECT_EQ(factory.T.calls, (std::vector<std::string>{"gui", "input", "gui", "scene"}));
	input->drop();
	dev->drop();
}

// An animator that takes input, as the camera controls do.
class InputAnimator : public scene::ISceneNodeAnimator
{
public:
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent&) override
	{
		++Seen;
		return true;
	}
	int Seen = 0;
};

TEST(DeviceBase, EngineFactorysSceneManagerGetsTheEventsTheUserAndTheGUILeave)
{
	kvtest::Recorder user;
	VezirariDevice* dev = createDeviceEx(nullDriverParams(&user));
	ASSERT_NE(dev, nullptr);
	EXPECT_NE(dev->getGUIEnvironment(), nullptr);
	scene::ISceneManager* smgr = dev->getSceneManager();
	ASSERT_NE(smgr, nullptr);
	EXPECT_EQ(smgr->getVideoDriver(), dev->getVideoDriver());

	// without an active camera the scene takes nothing
	dev->postEventFromUser(keyEvent());
	EXPECT_EQ(user.Events.size(), 1u);

	InputAnimator* control = new (EMH_DEFAULT) InputAnimator();
	smgr->addCameraSceneNode()->addAnimator(control);
	dev->postEventFromUser(keyEvent());
	EXPECT_EQ(user.Events.size(), 2u);
	EXPECT_EQ(control->Seen, 1);
	user.AbsorbOthers = true;
	dev->postEventFromUser(keyEvent());
	EXPECT_EQ(control->Seen, 1);

	control->drop();
	dev->drop();
}

TEST(DeviceBase, VersionMismatchIsLoggedAndTheDeviceIsMadeAnyway)
{
	kvtest::InstalledLogger installed;
	kvtest::Recorder user;
	SVezirariCreationParameters p = nullDriverParams(&user);
	p.SDKVersion = "1.3.0";
	VezirariDevice* dev = createDeviceEx(p);
	ASSERT_NE(dev, nullptr);
	EXPECT_TRUE(user.logged("Vezirari Engine version 1.4.2"));
	EXPECT_TRUE(user.logged("Warning: The library version of the Vezirari Engine (1.4.2) does not match the version "
							"the application was compiled with (1.3.0). This may cause problems."));
	EXPECT_STREQ(dev->getVersion(), "1.4.2");
	dev->drop();
}

TEST(DeviceBase, MatchingVersionLogsNoWarning)
{
	kvtest::InstalledLogger installed;
	kvtest::Recorder user;
	VezirariDevice* dev = createDeviceEx(nullDriverParams(&user));
	ASSERT_NE(dev, nullptr);
	for (const auto& l : user.Logs)
		EXPECT_EQ(l.find("Warning"), std::string::npos) << l;
	dev->drop();
}

TEST(DeviceBase, CopiedParametersNameTheEngineVersion)
{
	SVezirariCreationParameters p;
	p.SDKVersion = "0.9";
	p.Fullscreen = true;
	SVezirariCreationParameters copy(p);
	EXPECT_STREQ(copy.SDKVersion, "1.4.2");
	EXPECT_TRUE(copy.Fullscreen);
	SVezirariCreationParameters assigned;
	assigned = p;
	EXPECT_STREQ(assigned.SDKVersion, "1.4.2");
}

TEST(DeviceBase, AdoptsTheInstalledLoggerAndPointsItAtTheUserReceiver)
{
	kvtest::InstalledLogger installed;
	kvtest::Recorder first, second;
	VezirariDevice* dev = createDeviceEx(nullDriverParams(&first));
	ASSERT_NE(dev, nullptr);
	EXPECT_EQ(dev->getLogger(), installed.Logger);
	EXPECT_EQ(installed.Logger->getReferenceCount(), 2);
	dev->setEventReceiver(&second);
	os::Printer::log("to the second", ELL_WARNING);
	EXPECT_TRUE(second.logged("to the second"));
	EXPECT_FALSE(first.logged("to the second"));
	dev->drop();
	// the device gave its reference back; the installer's one keeps the logger
	EXPECT_EQ(installed.Logger->getReferenceCount(), 1);
	EXPECT_EQ(os::Printer::Logger, installed.Logger);
}

TEST(DeviceBase, ReleasingTheLastLoggerReferenceUninstallsIt)
{
	CLogger* logger = new (EMH_DEFAULT) CLogger(nullptr);
	os::Printer::Logger = logger;
	VezirariDevice* dev = createDeviceEx(nullDriverParams());
	ASSERT_NE(dev, nullptr);
	logger->drop(); // now only the device holds it
	dev->drop();
	EXPECT_EQ(os::Printer::Logger, nullptr);
}

TEST(DeviceBase, WithoutAnInstalledLoggerNothingIsPrinted)
{
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	VezirariDevice* dev = createDeviceEx(nullDriverParams());
	ASSERT_NE(dev, nullptr);
	EXPECT_EQ(dev->getLogger(), nullptr);
	dev->run();
	dev->drop();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DeviceBase, ReportsItsFixedProperties)
{
	for (bool fullscreen : {false, true})
		for (u32 bits : {16u, 32u})
		{
			VezirariDevice* dev =
				createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), bits, fullscreen, false, false, nullptr);
			ASSERT_NE(dev, nullptr);
			EXPECT_EQ(dev->isFullscreen(), fullscreen);
			EXPECT_EQ(dev->getColorFormat(), video::ECF_R5G6B5);
			dev->setScreenCapture(true);
			EXPECT_EQ(dev->getColorFormat(), video::ECF_R5G6B5);
			dev->drop();
		}
}

} // namespace

namespace
{

TEST(DeviceBase, ProcessBufferHeapIsSizedByTheFirstDeviceAndFreedByTheLast)
{
	using namespace ruv;
	const s32 none = getProcessBufferHeapAvailableMemory();
	VezirariDevice* a = createDeviceEx(nullDriverParams());
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 262144 - 8);
	ASSERT_EQ(setProcessBufferHeapSize(1024), 0);

	VezirariDevice* b = createDeviceEx(nullDriverParams());
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(VezirariDevice::ProcessBufferInitCount, 2);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 1024 - 8) << "the second device resized the heap";
	a->drop();
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 1024 - 8);
	b->drop();
	EXPECT_EQ(VezirariDevice::ProcessBufferInitCount, 0);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), none);
}

TEST(DeviceBase, HeapStillInUseAtTheLastDeviceIsReportedAndKept)
{
	using namespace ruv;
	kvtest::InstalledLogger installed;
	kvtest::Recorder user;
	VezirariDevice* dev = createDeviceEx(nullDriverParams(&user));
	ASSERT_NE(dev, nullptr);
	void* block = allocProcessBuffer(64);
	ASSERT_NE(block, nullptr);
	user.Logs.clear();
	dev->drop();
	ASSERT_EQ(user.Logs.size(), 2u);
	EXPECT_EQ(user.Logs[0], "Failed to free process buffer heap due to the following allocated blocks:");
	EXPECT_NE(user.Logs[1].find(":       64"), std::string::npos) << user.Logs[1];
	EXPECT_GE(getProcessBufferHeapAvailableMemory(), 0) << "the heap was freed under a block in use";
	releaseProcessBuffer(block);
	EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

} // namespace
