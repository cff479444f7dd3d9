// Reads the input as the front-end movie of a content folder (resource 3151,
// DejaVu Sans as the menus' font 412), loaded by the menu manager over the
// engine's null driver. Then the menu layer works on it: every named clip is
// looked up by its name and its dotted path, directly and through the name
// index; the pages are localised and their glyphs preloaded; a recording page
// is pushed on top and takes every script command (and hands it on to the
// pages' own commands); 30 frames run with a finger and directional input
// scripted by the input's last bytes, four of them drawn; then the fonts are
// cleared and the movie unloaded. The answers must be what the layer
// promises: found clips bear the name asked for, cursors and positions stay
// finite, texts are terminated.
#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "fuzz/TempFolder.h"
#include "game/app/Application.h"
#include "game/app/CustomRuvFactory.h"
#include "game/app/GameState.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/io/FileManager.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "game/settings/GameSettings.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/text/edit_text_character.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

class FuzzApplication : public Application
{
public:
	GameState* GetCurrentState() override { return nullptr; }
};

// Takes every script command, reading it whole, and hands it to the pages' commands.
class RecordingPage : public MenuBase
{
public:
	explicit RecordingPage(const char* name)
	    : MenuBase(name)
	{
	}
	void OnFSCommand(const char* command, const char* argument) override
	{
		if (!command || !argument)
			std::abort();
		Bytes += std::strlen(command) + std::strlen(argument);
		// a movie can send without end; the commands it sends stay bounded here
		if (++Count < 64)
			MenuBase::OnFSCommand(command, argument);
	}
	size_t Bytes = 0;
	int Count = 0;
};

void writeFile(const std::string& path, const std::string& bytes)
{
	FILE* f = std::fopen(path.c_str(), "wb");
	if (!f)
		std::abort();
	if (!bytes.empty())
		std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);
}

std::string be32(uint32_t v)
{
	return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

// The content folder and the game's application on a null-driver device.
struct Content
{
	Content()
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		const std::string dir = kvfuzz::makeTempFolder("/tmp/kvfuzz-menu-XXXXXX");
		if (dir.empty() || chdir(dir.c_str()) != 0)
			std::abort();
		mkdir("data", 0755);
		std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
		if (symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "data/font.ttf") != 0)
			std::abort();
		// ids 0 to 3151: fillers, the font at 412 and 413, the movie at 3151
		std::string table = be32(3152);
		for (uint32_t id = 0; id < 3152; ++id)
		{
			const std::string path = id == 412 || id == 413 ? "data/font.ttf" : id == 3151 ? "data/menu.swf" : "data/f";
			const std::string name = id == 3151 ? "menu_swf" : "f" + std::to_string(id);
			table += be32((uint32_t)path.size()) + path + be32((uint32_t)name.size()) + name;
		}
		writeFile("data/Res.array", table);
		Factory = new CustomRuvFactory();
		ruv::VezirariDevice* device = ruv::createDevice(ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(320, 480),
		                                                16, false, false, false, nullptr);
		if (!device)
			std::abort();
		App = new FuzzApplication();
		App->InitRiruPre(device, 0, 0, 320, 480);
		FileManager::Init();
		Menus = new MenuManager();
	}
	CustomRuvFactory* Factory;
	FuzzApplication* App;
	MenuManager* Menus;
};

float check(float v)
{
	if (!std::isfinite(v))
		std::abort();
	return v;
}

// What a found clip must be: one whose name is the path's last component.
void expectNamed(vqswf::character* found, const std::string& path)
{
	const size_t dot = path.rfind('.');
	const std::string last = dot == std::string::npos ? path : path.substr(dot + 1);
	if (found && last != found->get_name().c_str())
		std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Content content;
	writeFile("data/menu.swf", std::string(reinterpret_cast<const char*>(data), size));
	const uint8_t script = size ? data[size - 1] : 0;
	GameSettings::GetInstance()->Language = script % 8;

	MenuManager* menus = content.Menus;
	menus->LoadSWF(MenuManager::kFrontEndMovie);
	MenuFX* movie = menus->GetMenuFX();

	// every named clip by its name and by its parent's and its own name
	std::vector<std::string> names;
	std::vector<std::string> paths;
	DudodeZU::CharacterIterator& named = movie->FindCharacters(movie->GetFlashRoot(), nullptr, DudodeZU::COLLECT_NAMED);
	for (int i = 0; i < named.size() && i < 200; ++i)
	{
		names.push_back(named[i]->get_name().c_str());
		vqswf::character* parent = named[i]->get_parent();
		if (parent && parent->get_name().size())
			paths.push_back(std::string(parent->get_name().c_str()) + "." + names.back());
	}
	DudodeZU::SearchIndex& index = movie->GetSearchIndex();
	for (const std::string& name : names)
	{
		// the path form may also resolve script paths ("_parent"): any clip
		if (const char* text = movie->GetText(name.c_str()))
			(void)std::strlen(text);
		expectNamed(movie->Find(name.c_str(), movie->GetFlashRoot()), name);
		expectNamed(index.Find(name.c_str()), name);
	}
	for (const std::string& path : paths)
	{
		expectNamed(movie->Find(path.c_str(), movie->GetFlashRoot()), path);
		expectNamed(index.Find(path.c_str()), path);
	}

	// a recording page on top, on a clip that has no page of its own yet
	for (const std::string& name : names)
		if (!name.empty() && name.find("menu_") == std::string::npos && !menus->GetMenuByName(name.c_str()))
		{
			RecordingPage* top = new RecordingPage(name.c_str());
			menus->RegisterMenu(top);
			if (!top->IsRegistered())
			{
				delete top;
				continue;
			}
			movie->PushMenu(top->GetName());
			break;
		}
	menus->ProcessLocalization();
	menus->PreloadGlyphs();

	// 30 frames: a finger and the directions from the input's last bytes
	long finger = 1;
	for (int frame = 0; frame < 30; ++frame)
	{
		const uint8_t b = size > (size_t)frame ? data[size - 1 - frame] : (uint8_t)(frame * 37);
		const short x = (short)((b * 7 + frame * 13) % 500 - 10);
		const short y = (short)((b * 3 + frame * 29) % 340 - 10);
		if (b & 1)
			content.App->touchBegan(x, y, finger);
		else if (b & 2)
			content.App->touchMoved(x, y, finger);
		else
			content.App->touchEnded(x, y, finger++);
		content.App->GetTouchScreen()->update(1000 + frame * 34);
		if (movie->GetStackSize() == 0 && menus->GetNumMenus() > 0)
			menus->PushMenu(menus->GetMenuByID(b % menus->GetNumMenus()));
		menus->Update(b & 4 ? 34 : 200);
		movie->UpdateInput(b >> 3, 0);
		// a few frames drawn: the null driver makes no textures, so every glyph
		// drawn asks for its cache's texture again, which is slow
		if (frame % 10 == 0 || frame == 29)
			menus->Draw(0, 0, 480, 320);
		check(menus->GetCursor().x);
		check(menus->GetCursor().y);
		const DudodeZU::Controller& c = movie->GetController(0);
		check(c.lastX);
		check(c.lastY);
		if (vqswf::root* r = movie->GetRoot())
		{
			int mx = 0, my = 0, buttons = 0;
			r->get_mouse_state(&mx, &my, &buttons);
			if (buttons != 0)
				std::abort();
		}
	}
	// every text field of the movie is emptied (a field bound to a variable
	// may be written again by a script watching it)
	DudodeZU::ClearFonts(nullptr);
	for (const std::string& name : names)
	{
		vqswf::character* found = movie->Find(name.c_str(), movie->GetFlashRoot());
		if (found && found->is(30) && !static_cast<vqswf::edit_text_character*>(found)->get_var_name().size() &&
		    DudodeZU::GetText(found)[0])
			std::abort();
	}
	menus->UnloadSWF();
	return 0;
}
