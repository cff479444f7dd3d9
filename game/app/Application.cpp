#include "game/app/Application.h"

#include "engine/device/VezirariDevice.h"
#include "game/io/FileSystemRiruPre.h"
#include "game/memory/Logger.h"
#include "game/text/StringMgr.h"

#include <cstdio>

char recieved_string[512] = "";

Application* Application::s_instance = nullptr;

Application::Application()
	: Device(nullptr), FileSystem(nullptr), Strings(new StringMgr(0))
{
	PathBuffer[0] = 0;
	s_instance = this;
}

Application::~Application()
{
	delete FileSystem;
	delete Strings;
	if (Device)
		Device->drop();
	if (s_instance == this)
		s_instance = nullptr;
}

void Application::Init(ruv::VezirariDevice* device)
{
	Device = device;
}

void Application::LoadLanguage(TypeLanguage language)
{
	Strings->SetLanguage(language);
}

void Application::InitRiruPre(ruv::VezirariDevice* device, int, int, int, int)
{
	FileSystem = new FileSystemRiruPre();
	Init(device);
}

const char* Application::GetResourcePath(const char* name)
{
	const char* folder = FileSystem ? FileSystem->getResourcesPath() : "";
	const int n = std::snprintf(PathBuffer, PathBufferSize, "%s%s", folder, name ? name : "");
	if (n >= PathBufferSize)
		logger::error("Application: a resource path of %d bytes is too long\n", n);
	return PathBuffer;
}
