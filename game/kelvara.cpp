// The program's entry: opens the platform's ports, makes the game application,
// works out the content folder from the program's own path, creates the engine
// device and runs the frame loop until the device closes.

#include "engine/device/VezirariDevice.h"
#include "engine/image/IImage.h"
#include "engine/os/CLogger.h"
#include "engine/os/FixedRealTime.h"
#include "engine/os/os.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/InputScript.h"
#include "game/memory/Logger.h"
#include "game/menu/SwfFileFunctions.h"
#include "online/port/QuillonPort.h"
#include "platform/pdk/PDL.h"

#include <SDL/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const char* const ProductFolder = "Kelvara";
const char* const ContentFolder = "content/";

void line(const char* format, const char* text = nullptr)
{
	std::printf(format, text);
	std::fflush(stdout);
}

// Frame grabs for tests and tools: when KELVARA_SCREENSHOT names a file, SIGUSR1
// asks the frame loop to write the frame it has just drawn there (the driver's
// screenshot, read back after the frame's swap, which a headless pbuffer keeps;
// written through the driver's image writers, the file's extension choosing the
// format, e.g. ".png"; a relative name is taken from the content folder, the
// working directory). The handler only sets a flag; the loop does the work
// between frames. Without the variable SIGUSR1 keeps its default action.
const char* const ScreenshotVariable = "KELVARA_SCREENSHOT";
volatile std::sig_atomic_t screenshotRequested = 0;

void requestScreenshot(int) { screenshotRequested = 1; }

void installScreenshotRequest()
{
	const char* path = std::getenv(ScreenshotVariable);
	if (!path || !*path)
		return;
	struct sigaction action = {};
	action.sa_handler = requestScreenshot;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigaction(SIGUSR1, &action, nullptr);
}

void writeScreenshot(ruv::VezirariDevice* device, const char* path)
{
	ruv::video::IVideoDriver* driver = device->getVideoDriver();
	ruv::video::IImage* image = driver && path ? driver->createScreenShot() : nullptr;
	const bool written = image && driver->writeImageToFile(image, path);
	if (image)
		image->drop();
	line(written ? "screenshot written: %s\n" : "screenshot not written: %s\n", path ? path : "");
}

// Test runs: KELVARA_INPUT_SCRIPT names a script of touches, keys, frame grabs
// and the end, each at its time since the first frame; KELVARA_FIXED_STEP
// makes that time virtual, a fixed number of milliseconds a frame, so that a
// script replays alike however loaded the machine is. The virtual clock keeps
// pace with the real one (never ahead of it) for the servers and other
// programs a run talks to; KELVARA_NO_PEERS=1 says it talks to none, and its
// frames follow each other without a wait. On virtual time the random picks
// start from a fixed seed, KELVARA_SEED's when it is set: the games of one
// test each take their own, so that two of them do not draw alike.
const char* const InputScriptVariable = "KELVARA_INPUT_SCRIPT";
const char* const FixedStepVariable = "KELVARA_FIXED_STEP";
const char* const NoPeersVariable = "KELVARA_NO_PEERS";
const char* const SeedVariable = "KELVARA_SEED";

struct ScriptRun
{
	InputScript script;
	bool active = false;
	unsigned fixedStep = 0;
	unsigned start = 0;
	unsigned frames = 0;
	//! the virtual time the online client's clock has been moved on by
	unsigned onlineTime = 0;
	std::vector<std::string> shots;

	//! Before the device: its timer and the application's first frame count
	//! from the virtual clock too, or the real milliseconds the start took
	//! would shift the whole run.
	void begin()
	{
		const char* path = std::getenv(InputScriptVariable);
		active = path && *path && script.load(path);
		const char* step = std::getenv(FixedStepVariable);
		const char* noPeers = std::getenv(NoPeersVariable);
		if (step && *step && InputScript::parseFixedStep(step, fixedStep))
		{
			ruv::os::setFixedRealTime(true, !(noPeers && std::strcmp(noPeers, "1") == 0));
			// The online client's time-outs follow the same virtual clock: a reply that a
			// test's server holds back until another program got somewhere is waited for
			// by frames, however slowly a busy machine runs them.
			QL_API_FREEZE_TIME(true);
		}
	}

	//! After the application's start, which seeds the random picks from the
	//! clock: on virtual time they (a match's spawn points) replay alike too.
	void seed() const
	{
		if (!fixedStep)
			return;
		unsigned seed = InputScript::FixedRandomSeed;
		const char* text = std::getenv(SeedVariable);
		if (text && *text && !InputScript::parseSeed(text, seed))
			seed = InputScript::FixedRandomSeed;
		std::srand(seed);
	}

	//! Before a frame: the virtual clock moves on, and the steps due by now
	//! are queued as SDL events for the frame's event pump.
	void beforeFrame()
	{
		if (fixedStep && frames)
		{
			ruv::os::advanceFixedRealTime(fixedStep);
			onlineTime += fixedStep;
			QL_API_SET_TIME_OFFSET(onlineTime);
		}
		const unsigned realNow = ruv::os::Timer::getRealTime();
		if (!frames)
			start = realNow;
		++frames;
		if (!active)
			return;
		const unsigned now = realNow - start;
		SDL_Event event;
		while (const InputScript::Step* step = script.next(now))
		{
			if (step->kind == InputScript::Shot)
				shots.push_back(step->file);
			else if (step->kind == InputScript::Quit)
			{
				std::memset(&event, 0, sizeof(event));
				event.type = SDL_QUIT;
				SDL_PushEvent(&event);
			}
			else if (InputScript::toEvent(*step, event) && SDL_PushEvent(&event) != 0)
				logger::error("input script line %u: the event queue is full\n", step->line);
		}
	}

	//! After the frame: the grabs due by its time, of the frame just drawn.
	void afterFrame(ruv::VezirariDevice* device)
	{
		for (const std::string& file : shots)
			writeScreenshot(device, file.c_str());
		shots.clear();
	}
};

//! The content folder in place of the product folder of the program's path;
//! without one, the program's own folder followed by the content folder.
void makeContentFolder(const char* program)
{
	const size_t size = sizeof(recieved_string);
	std::snprintf(recieved_string, size, "%s", program ? program : "");
	line("Recived String :%s\n", recieved_string);
	char cwd[1024] = "";
	if (!getcwd(cwd, sizeof(cwd)))
		cwd[0] = 0;
	line("cwd String :%s\n", cwd);

	char* product = std::strstr(recieved_string, ProductFolder);
	if (product)
	{
		line("Temp String String :%s\n", product);
		std::snprintf(product, size - (size_t)(product - recieved_string), "%s", ContentFolder);
	}
	else
	{
		// the path names no product folder: the content sits beside the program
		char* slash = std::strrchr(recieved_string, '/');
		char* end = slash ? slash + 1 : recieved_string;
		if (!slash)
			end += std::snprintf(recieved_string, size, "./");
		std::snprintf(end, size - (size_t)(end - recieved_string), "%s", ContentFolder);
		line("no %s folder in the program's path\n", ProductFolder);
		line("content folder %s\n", recieved_string);
	}
	if (chdir(recieved_string) != 0)
		line("cannot enter the content folder %s\n", recieved_string);
	else if (recieved_string[0] != '/')
	{
		// a relative content folder would now be taken from inside itself: the
		// files are named from the working folder it has become
		char here[sizeof(recieved_string) - 1];
		if (getcwd(here, sizeof(here)))
			std::snprintf(recieved_string, size, "%s/", here);
		else
			std::snprintf(recieved_string, size, "./");
	}
	line("Here is the Strings : %s\n", recieved_string);
}

void releaseLogger(ruv::CLogger* logger)
{
	if (ruv::os::Printer::Logger == logger)
		ruv::os::Printer::Logger = nullptr;
	logger->drop();
}
} // namespace

int main(int argc, char** argv)
{
	// what the game refuses of damaged content is said on standard error
	logger::set_standard_log_handlers();
	installScreenshotRequest();
	RegisterSwfFileFunctions();
	PDL_SetFirewallPortStatus(7891, 1);
	PDL_SetFirewallPortStatus(17893, 1);

	Application::CreateInstance();
	line("Method : main : Application initialized fine\n");
	makeContentFolder(argc > 0 ? argv[0] : "");

	ScriptRun script;
	script.begin();

	// the engine's warnings and errors (a picture it could not load) are
	// printed: the device adopts a logger installed before it
	ruv::CLogger* engineLog = new (ruv::EMH_DEFAULT) ruv::CLogger(nullptr);
	engineLog->setLogLevel(ruv::ELL_WARNING);
	ruv::os::Printer::Logger = engineLog;

	static CustomRuvFactory factory;
	ruv::VezirariDevice* device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480),
		16, false, false, false, nullptr);
	if (!device)
	{
		line("Method : main : device not created\n");
		delete Application::s_instance;
		releaseLogger(engineLog);
		return 1;
	}
	line("Method : main : device created\n");

	Application* app = Application::s_instance;
	app->InitRiruPre(device, 0, 0, 320, 480);
	line("Method : main : device created\n");
	script.seed();

	// the iteration in which the device stops still runs its frame
	for (bool running = true; running;)
	{
		script.beforeFrame();
		running = device->run();
		if (device->isWindowMinimized())
			device->yield();
		else
			app->Update();
		if (screenshotRequested)
		{
			screenshotRequested = 0;
			writeScreenshot(device, std::getenv(ScreenshotVariable));
		}
		script.afterFrame(device);
	}
	app->Quit();
	delete app;
	releaseLogger(engineLog);
	return 0;
}
