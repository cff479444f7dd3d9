#include "game/hud/MenuManager.h"
#include "game/hud/MenuSounds.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using kvtest::SwfAsm;
using kvtest::SwfMenuMovie;
using vqswf::character;

class Manager : public kvtest::MenuFixture
{
};

TEST_F(Manager, LoadMakesAPageOfEveryMenuClipAndTheSameIdKeepsThem)
{
	SwfMenuMovie menu = kvtest::frontMenu();
	menu.pages[0].buttons.push_back(kvtest::menuButton("btn_menu_odd", 300, 200));
	kvtest::SwfMenuPage longName;
	longName.name = "menu_" + std::string(70, 'n');
	menu.pages.push_back(longName);
	kvtest::SwfMenuClip flush;
	flush.name = "flush_text";
	menu.clips.push_back(flush);
	SwfMenuMovie other;
	kvtest::SwfMenuPage single;
	single.name = "menu_other";
	other.pages = {single};
	kvtest::ResourceTableWriter table;
	writeMenuResources(table, menu.build());
	table.at(MenuMovieId + 1, "data/menus/other.swf");
	write("data/menus/other.swf", other.build());
	startTable(table);
	Menus = new MenuManager();
	Menus->LoadSWF(MenuMovieId);

	ASSERT_EQ(Menus->GetNumMenus(), 3) << "a cut name finds no clip and makes no page";
	EXPECT_EQ(Menus->GetMenuName(0), "menu_main");
	EXPECT_EQ(Menus->GetMenuName(1), "btn_menu_odd") << "in the middle of a name, at any depth";
	EXPECT_EQ(Menus->GetMenuName(2), "menu_options");
	EXPECT_EQ(Menus->GetMenuName(3), "unknown");
	EXPECT_EQ(Menus->GetMenuByID(-1), nullptr);
	EXPECT_EQ(Menus->GetSwfId(), MenuMovieId);
	EXPECT_EQ(movie().GetInputBehavior(), 24);
	EXPECT_TRUE(movie().GetRoot()->is_text_buffering());
	character* marker = movie().Find("flush_text");
	ASSERT_NE(marker, nullptr);
	ASSERT_TRUE(marker->has_custom());
	EXPECT_EQ(marker->get_custom()->m_display_callback, &MenuManager::FlushTextCallback);
	EXPECT_FALSE(Menus->GetMenuByName("menu_main")->IsVisible());
	EXPECT_FALSE(clip("menu_main")->get_visible());

	// a page of a clip the movie lacks stays the caller's; a second one of a name comes after the first
	MenuSounds* sounds = new MenuSounds();
	Menus->RegisterMenu(sounds);
	EXPECT_FALSE(sounds->IsRegistered());
	delete sounds;
	MenuBase* twin = new MenuBase("menu_options");
	Menus->RegisterMenu(twin);
	EXPECT_TRUE(twin->IsRegistered());
	EXPECT_NE(Menus->GetMenuByName("menu_options"), twin);

	Menus->LoadSWF(MenuMovieId);
	EXPECT_EQ(Menus->GetNumMenus(), 4) << "the same id changes nothing";
	Menus->LoadSWF(MenuMovieId + 1);
	EXPECT_EQ(Menus->GetSwfId(), MenuMovieId + 1);
	ASSERT_EQ(Menus->GetNumMenus(), 1);
	EXPECT_EQ(Menus->GetMenuName(0), "menu_other");
	Menus->UnloadSWF();
	EXPECT_EQ(Menus->GetSwfId(), -1);
	EXPECT_TRUE(Menus->OnEvent(ruv::SEvent()));
}

TEST_F(Manager, CursorFollowsTheHighestFingerAndStaysWhenTheFingersAreGone)
{
	start(kvtest::frontMenu());
	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	App->touchBegan(10, 10, 1);
	App->touchBegan(100, 60, 2);
	App->GetTouchScreen()->update(Now += 34);
	frames(1);
	EXPECT_EQ(Menus->GetCursor().x, 100.0f);
	EXPECT_EQ(Menus->GetCursor().y, 60.0f);
	EXPECT_EQ(Menus->GetCursor().pressed, 1);
	EXPECT_EQ(movie().GetController(0).focus, clip("menu_main.btn_play"));
	App->touchEnded(10, 10, 1);
	App->touchEnded(100, 60, 2);
	App->GetTouchScreen()->update(Now += 34);
	frames(1);
	EXPECT_EQ(Menus->GetCursor().pressed, 0);
	App->GetTouchScreen()->update(Now += 1000);
	ASSERT_EQ(App->GetTouchScreen()->GetTouchListBegin(), App->GetTouchScreen()->GetTouchListEnd());
	frames(1);
	EXPECT_EQ(Menus->GetCursor().x, 100.0f) << "no touches: the last cursor";

	// without an application, so without a touch screen, too
	Application* app = Application::s_instance;
	Application::s_instance = nullptr;
	frames(1);
	Application::s_instance = app;
	EXPECT_EQ(Menus->GetCursor().y, 60.0f);
}

TEST_F(Manager, ClockRunsFromTheLastPushOrPop)
{
	start(kvtest::frontMenu());
	frames(3);
	EXPECT_EQ(Menus->GetTimeSinceMenuChange(), 3 * 34);
	Menus->PushMenu(nullptr);
	Menus->PopMenu(nullptr);
	EXPECT_EQ(Menus->GetTimeSinceMenuChange(), 3 * 34) << "nothing pushed, nothing to pop";
	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	EXPECT_EQ(Menus->GetTimeSinceMenuChange(), 0);
	frames(2);
	Menus->PushMenu(Menus->GetMenuByName("menu_options"));
	frames(1);
	Menus->PopMenu(Menus->GetMenuByName("menu_main"));
	EXPECT_EQ(Menus->GetTimeSinceMenuChange(), 0);
	EXPECT_EQ(movie().GetCurrentState(), Menus->GetMenuByName("menu_main")) << "the top went, whichever it was";
	EXPECT_TRUE(Menus->HasVisibleMenu());
	Menus->HideAll();
	EXPECT_FALSE(Menus->HasVisibleMenu());
	Menus->Update(2147483600);
	Menus->Update(2147483600);
	EXPECT_EQ(Menus->GetTimeSinceMenuChange(), 2147483647) << "it stops rather than wrap";
}

TEST_F(Manager, TextsAnimationsAndRootVariablesReachTheMovie)
{
	start(kvtest::frontMenu());
	Menus->SetText("title", "Go !|x", nullptr);
	EXPECT_STREQ(Menus->GetText("title", nullptr), "Go\xC2\xA0!\x11x");
	std::string longText;
	for (int i = 0; i < 300; ++i)
		longText += "a !";
	Menus->SetText("title", longText.c_str(), clip("menu_main"));
	EXPECT_EQ(std::string(Menus->GetText("title", clip("menu_main"))).size(), longText.size() + 300) << "not cut";
	EXPECT_EQ(Menus->GetText("btn_play", clip("menu_options")), nullptr);

	Menus->PlayAnim("menu_options", "show");
	EXPECT_TRUE(clip("menu_options")->get_visible());
	EXPECT_EQ(clip("menu_options")->get_current_frame(), 2);

	Menus->SetGlobalVariable("score", vqswf::as_value(5));
	EXPECT_EQ(Menus->GetGlobalVariable("score").to_number(), 5.0);
	frames(1);
	EXPECT_STREQ(Menus->GetGlobalVariable("menu_main.title.ID").to_string(), "TITLE");
}

TEST_F(Manager, CutAndOversizedMoviesGivePagesOfWhatTheyHold)
{
	SwfMenuMovie menu = kvtest::frontMenu();
	menu.compressed = false;
	const std::string whole = menu.build();
	menu.compressed = true;
	const std::string packed = menu.build();
	start(menu);
	ASSERT_EQ(Menus->GetNumMenus(), 2);
	std::string claimsMore = whole;
	claimsMore[4] = claimsMore[5] = claimsMore[6] = '\xFF';
	struct Case
	{
		std::string bytes;
		int most;
	};
	const Case cases[] = {{whole.substr(0, 8), 0},
	                      {whole.substr(0, whole.size() / 3), 2},
	                      {whole.substr(0, whole.size() * 2 / 3), 2},
	                      {whole.substr(0, whole.size() - 1), 2},
	                      {packed.substr(0, packed.size() / 2), 2},
	                      {whole + std::string(65536, '\xA5'), 2},
	                      {claimsMore, 2}};
	for (const Case& c : cases)
	{
		Menus->UnloadSWF();
		write("data/menus/front.swf", c.bytes);
		Menus->LoadSWF(MenuMovieId);
		EXPECT_LE(Menus->GetNumMenus(), c.most) << c.bytes.size();
		for (int i = 0; i < Menus->GetNumMenus(); ++i)
			Menus->PushMenu(Menus->GetMenuByID(i));
		finger(100, 60, true);
		frames(2);
		finger(100, 60, false);
		frames(4);
		Menus->Draw(0, 0, 480, 320);
	}
	EXPECT_EQ(Menus->GetNumMenus(), 2) << "the pages of a movie followed by more bytes than it says";
}

TEST_F(Manager, TapOnAButtonRunsItsScriptsAndItsClickPushesThePage)
{
	SwfMenuMovie menu = kvtest::frontMenu();
	SwfAsm seen;
	seen.pushString("this").getVariable().pushString("seen").pushString("").setMember();
	menu.pages[0].buttons[0].actions = seen.bytes(false) + kvtest::scriptRecorder("on_focus_in", "in,") +
	                                   kvtest::scriptRecorder("onPress", "press,") +
	                                   kvtest::scriptRecorder("onRelease", "release,");
	start(menu);
	Menus->PushMenu(Menus->GetMenuByName("menu_main"));
	frames(2);
	const int clock = Menus->GetTimeSinceMenuChange();

	finger(100, 60, true);
	frames(1);
	character* play = clip("menu_main.btn_play");
	EXPECT_EQ(play->get_current_frame(), kvtest::labelFrame(play, "pressed"));
	finger(100, 60, false);
	frames(1);
	vqswf::as_value seenText;
	ASSERT_TRUE(play->get_member("seen", &seenText));
	EXPECT_STREQ(seenText.to_string(), "in,press,release,");
	EXPECT_EQ(movie().GetCurrentState(), Menus->GetMenuByName("menu_main")) << "no click before the animation ends";
	frames(2);
	EXPECT_EQ(movie().GetCurrentState(), Menus->GetMenuByName("menu_options")) << "its command pushed the page";
	EXPECT_GT(Menus->GetTimeSinceMenuChange(), clock) << "a script's push leaves the clock";
}

} // namespace
