// Clips the menu layer keeps across frames (a controller's, a covered page's) are reached by the
// player's collector through the layer, so a clip that left its movie keeps what its script linked.

#include "game/hud/DudodeZU.h"
#include "game/menu/MenuFX.h"
#include "swf/base/vq_string.h"
#include "swf/playback/character.h"
#include "swf/script/as_object.h"
#include "swf/script/as_value.h"
#include "tests/game/support/MenuFixture.h"
#include "tools/writers/SwfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using vqswf::character;

//! A button's first frame: o = new Object(); o.owner = this; (a link back through an object).
std::string linkBack()
{
	kvtest::SwfAsm a;
	a.pushString("o").pushInt(0).pushString("Object").newObject().setVariable();
	a.pushString("o").getVariable().pushString("owner").pushString("this").getVariable().setMember();
	return a.bytes(false);
}

//! Whether the clip's "o" still leads back to the clip.
bool linked(character* clip)
{
	vqswf::as_value o;
	if (!clip || !clip->get_member(vqswf::vq_stringi("o"), &o) || !o.to_object())
		return false;
	vqswf::as_value owner;
	o.to_object()->get_member(vqswf::vq_stringi("owner"), &owner);
	return owner.to_object() == clip;
}

// The front menu, every button linking back to itself, on a menu layer of the test's own.
class HeldClips : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		kvtest::SwfMenuMovie menu = kvtest::frontMenu();
		for (kvtest::SwfMenuPage& page : menu.pages)
			for (kvtest::SwfMenuButton& button : page.buttons)
				button.actions = linkBack();
		start(menu);
		Path = Dir + "/data/menus/front.swf";
	}

	void TearDown() override
	{
		Fx.Unload();
		MenuFixture::TearDown();
	}

	void load()
	{
		Fx.Load(Path.c_str(), nullptr);
		Fx.SetInputBehavior(DudodeZU::INPUT_FOCUS_ON_PRESS);
		step();
	}

	character* find(const char* path) { return Fx.Find(path, Fx.GetFlashRoot()); }
	void step() { Fx.Update(34, false); }
	//! The pointer in movie pixels.
	void pointer(float x, float y, bool down)
	{
		DudodeZU::Cursor c;
		c.x = x;
		c.y = y;
		c.pressed = down ? 1 : 0;
		Fx.UpdateCursor(c, 0);
	}
	//! Takes the clip out of its page, then plays past the collector's next pass.
	void removeAndCollect(character* clip)
	{
		vqswf::smart_ptr<character> keep = clip;
		clip->get_parent()->remove_display_object(clip);
		Fx.Update(2100, false);
	}

	std::string Path;
	MenuFX Fx;
};

// Each of a controller's clips, the only holder of a button that left its page: the button's
// script state survives a pass.
TEST_F(HeldClips, AControllersClipKeepsWhatItsScriptLinkedThroughACollection)
{
	typedef std::function<void(character*)> Hold;
	const struct
	{
		const char* holder;
		Hold hold;
	} cases[] = {
	    {"focus", [this](character* b) { Fx.SetFocus(b, 0); }},
	    {"cursor", [this](character*) { Fx.SetCursor("btn_quit", 0); }},
	    {"clicked",
	     [this](character* b) {
		     Fx.SetFocus(b, 0);
		     Fx.UpdateInput(DudodeZU::NAV_ACTIVATE, 0);
		     Fx.ResetFocus(0);
	     }},
	    {"dragged",
	     [this](character*) {
		     // pressed on the button, dragged off it onto nothing, the focus dropped
		     pointer(310, 50, true);
		     step();
		     pointer(200, 160, true);
		     step();
		     Fx.ResetFocus(0);
	     }},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.holder);
		load();
		// held here too, so that what a click's end lets go can still be looked at: a reference
		// is no mark
		vqswf::smart_ptr<character> button = find("btn_quit");
		ASSERT_NE(button, nullptr);
		ASSERT_TRUE(linked(button.get_ptr())) << "the button's first frame links";
		c.hold(button.get_ptr());
		const DudodeZU::Controller& held = Fx.GetController(0);
		const character* holders[] = {held.focus.get_ptr(), held.hover.get_ptr(), held.cursor.get_ptr(),
		                              held.clicked.get_ptr(), held.dragged.get_ptr()};
		int holding = 0;
		for (const character* h : holders)
			holding += h == button.get_ptr();
		ASSERT_EQ(holding, 1) << "one holder alone";
		removeAndCollect(button.get_ptr());
		EXPECT_TRUE(linked(button.get_ptr()));
	}
}

// A covered page keeps the focus it had; the button it saved has left the page when the pass runs.
TEST_F(HeldClips, ACoveredPagesSavedFocusKeepsWhatItsScriptLinked)
{
	load();
	MenuFX::State main("menu_main"), options("menu_options");
	MenuFX::State* pages[] = {&main, &options};
	Fx.RegisterStates(pages, 2);
	// each page shown takes the focus to its first button
	Fx.SetInputBehavior(DudodeZU::INPUT_KEEP_FOCUS);
	ASSERT_TRUE(Fx.PushMenu("menu_main"));
	ASSERT_TRUE(Fx.PushMenu("menu_options"));
	character* saved = find("btn_play");
	ASSERT_EQ(main.m_savedFocus, saved);
	ASSERT_NE(Fx.GetController(0).focus, saved);
	ASSERT_TRUE(linked(saved));
	removeAndCollect(saved);
	EXPECT_TRUE(linked(saved));
	Fx.Unload();
}

} // namespace
