// The program's entry: opens the platform's ports, makes the game application,
// works out the content folder from the program's own path, creates the engine
// device and runs the frame loop until the device closes.

#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "game/app/Application.h"
#include "game/app/GameEngineFactory.h"
#include "game/menu/SwfFileFunctions.h"
#include "platform/pdk/PDL.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
const char* const ProductFolder = "Kelvara";
const char* const ContentFolder = "content/";

void line(const char* format, const char* text = nullptr)
{
	std::printf(format, text);
	std::fflush(stdout);
}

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
	line("Here is the Strings : %s\n", recieved_string);
}
} // namespace

int main(int argc, char** argv)
{
	RegisterSwfFileFunctions();
	PDL_SetFirewallPortStatus(7891, 1);
	PDL_SetFirewallPortStatus(17893, 1);

	Application::CreateInstance();
	line("Method : main : Application initialized fine\n");
	makeContentFolder(argc > 0 ? argv[0] : "");

	static GameEngineFactory factory;
	ruv::VezirariDevice* device = ruv::createDevice(ruv::video::EDT_OGLES1, ruv::core::dimension2d<ruv::s32>(320, 480),
		16, false, false, false, nullptr);
	if (!device)
	{
		line("Method : main : device not created\n");
		delete Application::s_instance;
		return 1;
	}
	line("Method : main : device created\n");

	Application* app = Application::s_instance;
	app->InitRiruPre(device, 0, 0, 320, 480);
	line("Method : main : device created\n");

	// the iteration in which the device stops still runs its frame
	for (bool running = true; running;)
	{
		running = device->run();
		if (device->isWindowMinimized())
			device->yield();
		else
			app->Update();
	}
	app->Quit();
	delete app;
	return 0;
}
