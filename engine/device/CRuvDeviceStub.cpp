#include "engine/device/CRuvDeviceStub.h"

#include "engine/collada/CResFileManager.h"
#include "engine/core/ruvMemory.h"
#include "engine/core/ruvString.h"
#include "engine/device/CRuvFactory.h"
#include "engine/os/ICursorControl.h"
#include "engine/os/IEventReceiver.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IFileSystem.h"
#include "engine/os/CLogger.h"
#include "engine/os/CTimer.h"
#include "engine/os/IOSOperator.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{

CRuvDeviceStub::CRuvDeviceStub(const SVezirariCreationParameters& params)
	: ResFileManager(nullptr), VideoDriver(nullptr), GUIEnvironment(nullptr), SceneManager(nullptr), Timer(nullptr),
	  CursorControl(nullptr), UserReceiver(params.EventReceiver), Logger(nullptr), Operator(nullptr),
	  FileSystem(nullptr), InputReceivingSceneManager(nullptr), CreationParams(params)
{
	ResFileManager = new (EMH_DEFAULT) collada::CResFileManager(this);

	Timer = new (EMH_DEFAULT) CTimer();
	os::Timer::initTimer();

	// the device makes no logger of its own: it adopts one installed before it
	if (os::Printer::Logger)
	{
		Logger = os::Printer::Logger;
		Logger->grab();
		if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
			logger->setReceiver(UserReceiver);
	}
	os::Printer::Logger = Logger;

	FileSystem = CRuvFactory::getInstance()->createFileSystem();

	core::stringc line = "Vezirari Engine version ";
	line += getVersion();
	os::Printer::log(line.c_str(), ELL_INFORMATION);

	checkVersion(params.SDKVersion);
}

CRuvDeviceStub::~CRuvDeviceStub() { releaseServices(); }

void CRuvDeviceStub::releaseServices()
{
	// the asset cache must not reach services released below
	if (ResFileManager)
		ResFileManager->setServices(nullptr, nullptr);
	if (FileSystem)
		FileSystem->drop();
	FileSystem = nullptr;
	if (GUIEnvironment)
		GUIEnvironment->drop();
	GUIEnvironment = nullptr;
	if (VideoDriver)
		VideoDriver->drop();
	VideoDriver = nullptr;
	if (SceneManager)
		SceneManager->drop();
	SceneManager = nullptr;
	if (InputReceivingSceneManager)
		InputReceivingSceneManager->drop();
	InputReceivingSceneManager = nullptr;
	if (CursorControl)
		CursorControl->drop();
	CursorControl = nullptr;
	if (Operator)
		Operator->drop();
	Operator = nullptr;
	if (Timer)
		Timer->drop();
	Timer = nullptr;

	if (Logger)
	{
		ILogger* logger = Logger;
		Logger = nullptr;
		// the printer must not point at a logger this release destroyed
		if (logger->drop() && os::Printer::Logger == logger)
			os::Printer::Logger = nullptr;
	}

	if (ResFileManager)
		ResFileManager->drop();
	ResFileManager = nullptr;
}

void CRuvDeviceStub::createGUIAndScene()
{
	CRuvFactory* factory = CRuvFactory::getInstance();
	GUIEnvironment = factory->createGUIEnvironment(FileSystem, VideoDriver, Operator);
	SceneManager = factory->createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
	if (ResFileManager)
		ResFileManager->setServices(FileSystem, VideoDriver);
	// the new GUI environment learns the user receiver
	setEventReceiver(UserReceiver);
}

video::IVideoDriver* CRuvDeviceStub::getVideoDriver() { return VideoDriver; }

io::IFileSystem* CRuvDeviceStub::getFileSystem() { return FileSystem; }

gui::IGUIEnvironment* CRuvDeviceStub::getGUIEnvironment() { return GUIEnvironment; }

scene::ISceneManager* CRuvDeviceStub::getSceneManager() { return SceneManager; }

gui::ICursorControl* CRuvDeviceStub::getCursorControl() { return CursorControl; }

ILogger* CRuvDeviceStub::getLogger() { return Logger; }

video::IVideoModeList* CRuvDeviceStub::getVideoModeList() { return &VideoModeList; }

IOSOperator* CRuvDeviceStub::getOSOperator() { return Operator; }

ITimer* CRuvDeviceStub::getTimer() { return Timer; }

bool CRuvDeviceStub::isFullscreen() const { return CreationParams.Fullscreen; }

video::ECOLOR_FORMAT CRuvDeviceStub::getColorFormat() const { return video::ECF_R5G6B5; }

const c8* CRuvDeviceStub::getVersion() const { return VEZIRARI_SDK_VERSION; }

bool CRuvDeviceStub::checkVersion(const c8* version)
{
	const c8* own = getVersion();
	if (version && core::stringc(own) == version)
		return true;

	core::stringc w = "Warning: The library version of the Vezirari Engine (";
	w += own;
	w += ") does not match the version the application was compiled with (";
	w += version ? version : "";
	w += "). This may cause problems.";
	os::Printer::log(w.c_str(), ELL_WARNING);
	return false;
}

void CRuvDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
	UserReceiver = receiver;
	if (Logger)
		if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
			logger->setReceiver(receiver);
	if (GUIEnvironment)
		GUIEnvironment->setUserEventReceiver(receiver);
}

IEventReceiver* CRuvDeviceStub::getEventReceiver() { return UserReceiver; }

void CRuvDeviceStub::postEventFromUser(const SEvent& event)
{
	if (UserReceiver && UserReceiver->OnEvent(event))
		return;
	if (GUIEnvironment && GUIEnvironment->postEventFromUser(event))
		return;
	scene::ISceneManager* input = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
	if (input)
		input->postEventFromUser(event);
}

void CRuvDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
	// grab first: the manager may be the one already set
	if (sceneManager)
		sceneManager->grab();
	if (InputReceivingSceneManager)
		InputReceivingSceneManager->drop();
	InputReceivingSceneManager = sceneManager;
}

} // namespace ruv
