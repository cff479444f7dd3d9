#ifndef KV_TESTS_GAME_SUPPORT_MENUFIXTURE_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_MENUFIXTURE_H_INCLUDED

// A content folder with a menu movie at 3151 and its fonts, the menu manager
// that loads it, and fingers on the application's touch screen. The GL form
// runs the game's own OpenGL ES device (SDL dummy video, headless context) so
// that the manager draws through the real driver and pixels can be read back.

#include "engine/device/DeviceGLContext.h"
#include "engine/device/VezirariDevice.h"
#include "engine/video/EDriverTypes.h"
#include "game/app/CustomRuvFactory.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/menu/MenuBase.h"
#include "game/menu/MenuFX.h"
#include "platform/gl/GLContext.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/character.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"
#include "tools/writers/SwfWriter.h"

#include <GLES/gl.h>

#include <string>
#include <vector>

namespace kvtest
{

//! A button of the test menus: 120 by 40 pixels at (x, y) of its page, its
//! click animations three frames long; its "on_clicked" sends the command.
inline SwfMenuButton menuButton(const std::string& name, int x, int y, const std::string& command = std::string(),
                                const std::string& argument = std::string())
{
	SwfMenuButton b;
	b.name = name;
	b.x = x;
	b.y = y;
	b.clickFrames = 3;
	if (!command.empty())
	{
		SwfMenuCommand c;
		c.command = command;
		c.argument = argument;
		b.onClicked.push_back(c);
	}
	return b;
}

//! A text field of the test menus.
inline SwfMenuText menuText(const std::string& name, int x, int y, const std::string& text = std::string(),
                            const std::string& id = std::string())
{
	SwfMenuText t;
	t.name = name;
	t.x = x;
	t.y = y;
	t.width = 200;
	t.height = 30;
	t.text = text;
	t.id = id;
	return t;
}

//! A page whose animations take three frames.
inline SwfMenuPage menuPage(const std::string& name)
{
	SwfMenuPage p;
	p.name = name;
	p.animationFrames = 3;
	return p;
}

//! Two pages: "menu_main" with "btn_play" (pushes "menu_options"), "btn_quit"
//! level with it and "btn_options" below it, and the text "title" ("TITLE");
//! "menu_options" with "btn_back" (pops) at the same place as "btn_play".
inline SwfMenuMovie frontMenu()
{
	SwfMenuMovie m;
	SwfMenuPage main = menuPage("menu_main");
	main.buttons = {menuButton("btn_play", 40, 40, "PushMenu", "menu_options"), menuButton("btn_quit", 300, 40),
	                menuButton("btn_options", 60, 200)};
	main.texts.push_back(menuText("title", 40, 120, "Title", "TITLE"));
	SwfMenuPage options = menuPage("menu_options");
	options.buttons = {menuButton("btn_back", 40, 40, "PopMenu")};
	m.pages = {main, options};
	return m;
}

//! A script member of a clip: a text.
inline SwfMenuMember menuMember(const char* name, const std::string& text)
{
	SwfMenuMember m;
	m.name = name;
	m.text = text;
	return m;
}

//! A script member of a clip: a number.
inline SwfMenuMember menuNumber(const char* name, double value)
{
	SwfMenuMember m;
	m.name = name;
	m.number = value;
	m.isNumber = true;
	return m;
}

//! Action records defining the clip's script method that appends token to
//! the clip's member "seen".
inline std::string scriptRecorder(const char* method, const char* token)
{
	SwfAsm body;
	body.pushString("seen").pushString("seen").getVariable().pushString(token).add2().setVariable();
	SwfAsm define;
	define.pushString("this").getVariable().pushString(method).defineFunction("", {}, body).setMember();
	return define.bytes(false);
}

//! The frame of a clip's label (the first frame is 0); -1 when it has none.
inline int labelFrame(vqswf::character* clip, const char* label)
{
	int frame = -1;
	if (clip && clip->is(2))
		static_cast<vqswf::sprite_instance*>(clip)->get_definition()->get_labeled_frame(label, &frame);
	return frame;
}

class MenuFixture : public GameContent
{
protected:
	void TearDown() override
	{
		delete Menus;
		Menus = nullptr;
		GameContent::TearDown();
		delete Factory;
		Factory = nullptr;
		ruv::CRuvFactory::s_instance = nullptr;
	}

	//! The game's own device of that driver (320 by 480, the phone's screen),
	//! handed to the application, which drops it; false without one.
	bool startDevice(ruv::video::E_DRIVER_TYPE driver)
	{
		if (!Factory)
			Factory = new CustomRuvFactory();
		ruv::VezirariDevice* device =
		    ruv::createDevice(driver, ruv::core::dimension2d<ruv::s32>(320, 480), 16, false, false, false, nullptr);
		if (device && driver == ruv::video::EDT_OGLES1 && !ruv::getDeviceGLContext())
		{
			device->drop();
			device = nullptr;
		}
		if (device)
			App->Init(device);
		return device != nullptr;
	}

	//! Writes the movie with the menus' resources (and the table's own entries
	//! first), and loads it into a new menu manager.
	void start(const SwfMenuMovie& menu, ResourceTableWriter table = ResourceTableWriter(),
		const std::vector<std::pair<int, std::string>>& between = {})
	{
		writeMenuResources(table, menu.build(), between);
		startTable(table);
		Menus = new MenuManager();
		Menus->LoadSWF(MenuMovieId);
	}

	MenuFX& movie() const { return *Menus->GetMenuFX(); }
	vqswf::character* clip(const char* path) const { return movie().Find(path, movie().GetFlashRoot()); }

	//! Menu updates of one movie frame each (the writer's movies run at 30 a second).
	void frames(int count)
	{
		for (int i = 0; i < count; ++i)
			Menus->Update(34);
	}

	//! A finger going down, or up, at landscape pixels; the touch screen takes
	//! it at the next frame's touch update, as the frame loop does.
	void finger(short x, short y, bool down, long id = 1)
	{
		if (down)
			App->touchBegan(x, y, id);
		else
			App->touchEnded(x, y, id);
		Now += 34;
		App->GetTouchScreen()->update(Now);
	}

	//! A tap: down for one frame, up, then frames enough for a click animation.
	void tap(short x, short y, int framesAfter = 6)
	{
		finger(x, y, true);
		frames(1);
		finger(x, y, false);
		frames(1 + framesAfter);
	}

	MenuManager* Menus = nullptr;
	CustomRuvFactory* Factory = nullptr;
	int Now = 1000;

	// On a GL device (startDevice(EDT_OGLES1)):
	//! Clears to black, draws the menus over the screen as the application
	//! does and reads it back, top row first.
	void draw()
	{
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		Menus->Draw(0, 0, 320, 480);
		glFinish();
		Screen.assign(320 * 480, RGBA{0, 0, 0, 0});
		glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, Screen.data());
	}

	//! The screen pixel at (x, y) of the portrait screen from its top left.
	RGBA screen(int x, int y) const { return Screen[(size_t)((479 - y) * 320 + x)]; }
	//! The pixel that shows the movie's (x, y): the movie is turned a quarter,
	//! its top edge along the screen's right edge.
	RGBA at(int x, int y) const { return screen(319 - y, x); }

	std::vector<RGBA> Screen;
};

//! The same on the game's OpenGL ES device, portrait 320 by 480 as the phone's
//! screen; the menus draw turned into its 480 by 320 landscape.
class MenuGLFixture : public MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		if (startDevice(ruv::video::EDT_OGLES1))
			return;
		if (glRequired())
			ADD_FAILURE() << "no OpenGL ES device: " << platform::GLContext::lastError();
		GTEST_SKIP() << "no OpenGL ES device";
	}
};

} // namespace kvtest

#endif
