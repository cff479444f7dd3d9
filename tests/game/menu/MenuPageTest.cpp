#include "game/io/FileManager.h"
#include "game/menu/MenuBase.h"
#include "game/net/QuillonManager.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/sound/SoundManager.h"
#include "game/text/StringMgr.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using kvtest::SwfAsm;
using kvtest::SwfMenuMember;
using kvtest::SwfMenuMovie;
using vqswf::as_value;
using vqswf::character;
typedef std::vector<std::string> Lines;

using kvtest::menuMember;
using kvtest::menuNumber;
using kvtest::scriptRecorder;

class Page : public kvtest::MenuFixture
{
protected:
	void startPages(SwfMenuMovie menu = kvtest::frontMenu())
	{
		menu.pages.push_back(kvtest::menuPage("menu_third"));
		menu.pages[0].members.push_back(menuMember("seen", ""));
		menu.pages[0].actions += scriptRecorder("onPush", "push,") + scriptRecorder("onPop", "pop,");
		kvtest::ResourceTableWriter table;
		table.add("data/text_en_lang");
		table.add("data/audio/sfx/sfx_click.wav");
		table.add("data/text_fr_lang");
		kvtest::LanguageFileWriter language;
		language.table("Menu").string("title", kvtest::LanguageFileWriter::text8("Hello !|you"));
		write("data/text_en_lang", language.build());
		kvtest::LanguageFileWriter french;
		french.table("Menu").string("title", kvtest::LanguageFileWriter::text8("Salut"));
		write("data/text_fr_lang", french.build());
		start(menu, table);
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		frames(1);
		Main = Menus->GetMenuByName("menu_main");
		ASSERT_NE(Main, nullptr);
	}

	std::string seen()
	{
		as_value v;
		Main->GetClip()->get_member("seen", &v);
		return v.to_string();
	}

	MenuBase* Main = nullptr;
};

TEST_F(Page, ShowAndHideRunTheirScriptsUnlessPausedAndSetVisibleRunsNone)
{
	startPages();
	Main->Pause();
	EXPECT_EQ(Main->GetClip()->get_play_state(), vqswf::STOPPED);
	Main->Show();
	EXPECT_FALSE(Main->IsVisible());
	EXPECT_EQ(seen(), "");
	Main->Unpause();
	EXPECT_EQ(Main->GetClip()->get_play_state(), vqswf::PLAYING);
	Main->Show();
	EXPECT_TRUE(Main->IsVisible());
	EXPECT_TRUE(Main->GetClip()->get_visible());
	Main->Hide();
	EXPECT_FALSE(Main->GetClip()->get_visible());
	Main->SetVisible(true);
	Main->SetVisible(false);
	EXPECT_EQ(seen(), "push,pop,") << "each once; SetVisible calls nothing";

	MenuBase stray("menu_main");
	stray.Show();
	stray.SetVisible(true);
	EXPECT_FALSE(stray.IsVisible()) << "an unregistered page ignores them";
	EXPECT_FALSE(Main->GetClip()->get_visible());
}

TEST_F(Page, RollOverMovesTheFocusOnlyWithTheFingerDown)
{
	startPages();
	DudodeZU::Event e;
	e.target = clip("menu_main.btn_quit");
	e.type = DudodeZU::EVENT_ROLL_OVER;
	e.pressed = 0;
	EXPECT_FALSE(Main->CanHandleEvent(e));
	e.pressed = 1;
	EXPECT_TRUE(Main->CanHandleEvent(e));
	Main->OnEvent(e);
	EXPECT_EQ(movie().GetController(0).focus, e.target);
	e.type = DudodeZU::EVENT_ROLL_OUT;
	Main->OnEvent(e);
	EXPECT_EQ(movie().GetController(0).focus, nullptr);
	EXPECT_FALSE(Main->OnEvent(ruv::SEvent{}));
}

TEST_F(Page, VariablesChangeOnlyWhereTheMovieHoldsThatKind)
{
	SwfMenuMovie menu = kvtest::frontMenu();
	menu.pages[0].members = {menuNumber("connectionStatus", 0), menuMember("label", "x"), menuNumber("notANumber", NAN)};
	startPages(menu);
	Main->SetIntVarInCurrMenu("connectionStatus", 1);
	Main->SetIntVarInCurrMenu("label", 1);
	Main->SetIntVarInCurrMenu("notANumber", 1);
	Main->SetIntVarInCurrMenu("missing", 1);
	as_value v;
	ASSERT_TRUE(Main->GetClip()->get_member("connectionStatus", &v));
	EXPECT_EQ(v.to_number(), 1.0);
	ASSERT_TRUE(Main->GetClip()->get_member("label", &v));
	EXPECT_STREQ(v.to_string(), "x");
	ASSERT_TRUE(Main->GetClip()->get_member("notANumber", &v));
	EXPECT_TRUE(std::isnan(v.to_number()));
	EXPECT_FALSE(Main->GetClip()->get_member("missing", &v));

	Main->SetStrVarInCurrMenu("title", "set");
	EXPECT_STREQ(DudodeZU::GetText(clip("menu_main.title")), "set");
	Main->SetStrVarInCurrMenu("btn_play", "set");
	EXPECT_FALSE(clip("menu_main.btn_play")->get_member("text", &v) && v.is_string());
}

TEST_F(Page, LabelsAreLocalisedWithTheLanguagesFontSize)
{
	startPages();
	struct Case
	{
		int language;
		const char* html;
	};
	const Case cases[] = {
	    {LANGUAGE_EN, "<font size='100%'>Hello\xC2\xA0!\x11you</font>"},
	    {LANGUAGE_JP, "<font size='8%'>\n</font><font size='80%'>Hello\xC2\xA0!\x11you</font>"},
	    {LANGUAGE_RU, "<font size='8%'>\n</font><font size='80%'>Hello\xC2\xA0!\x11you</font>"},
	};
	for (const Case& c : cases)
	{
		GameSettings::GetInstance()->Language = c.language;
		Menus->ProcessLocalization();
		EXPECT_STREQ(DudodeZU::GetText(clip("menu_main.title")), c.html) << c.language;
	}
	// a key the table lacks, or a clip without "ID", keeps its text
	clip("menu_main.title")->set_member("ID", as_value("nothing"));
	DudodeZU::SetText(clip("menu_main.title"), "kept", false);
	Menus->ProcessLocalization();
	EXPECT_STREQ(DudodeZU::GetText(clip("menu_main.title")), "kept");

	Main->UnsetTexts();
	EXPECT_STREQ(DudodeZU::GetText(clip("menu_main.title")), "");
}

TEST_F(Page, LevelGlyphTextComesFromTheWorldsNamedResource)
{
	SwfMenuMovie menu = kvtest::frontMenu();
	menu.pages[0].texts[0].html = true;
	kvtest::ResourceTableWriter table;
	const int world = 0;
	table.add("data/level1.array").add("data/level1_dialog_en_glyph").add("data/plain.bin");
	table.add("data/level1_objective_en_glyph");
	write("data/level1_dialog_en_glyph", std::string(3000, 'g'));
	write("data/level1_objective_en_glyph", "abc");
	start(menu, table);
	StringMgr::Get()->SetLanguage(LANGUAGE_EN);
	StateAutomat::Interface owner;
	StateAutomat machine(owner, nullptr);
	Structs::Gameplay record{};
	record.subAutomat = -1;
	Gameplay play(machine, record);
	MenuBase* main = Menus->GetMenuByName("menu_main");
	character* title = clip("menu_main.title");

	play.WorldToLoad = world;
	main->CacheLevelSpecificGlyphs(title, "dialog", nullptr);
	EXPECT_EQ(std::string(DudodeZU::GetText(title)), std::string(2047, 'g')) << "at most 2,047 bytes";
	main->CacheLevelSpecificGlyphs(title, "objective", "<font size=\"12\">%s</font>");
	EXPECT_STREQ(DudodeZU::GetText(title), "<font size=\"12\">abc</font>");
	main->CacheLevelSpecificGlyphs(title, "briefing", nullptr);
	EXPECT_STREQ(DudodeZU::GetText(title), "") << "no such resource: an empty text";
	DudodeZU::SetText(title, "kept", false);
	play.WorldToLoad = world + 2;
	main->CacheLevelSpecificGlyphs(title, "dialog", nullptr);
	EXPECT_STREQ(DudodeZU::GetText(title), "kept") << "a world named without \"array\" has none";
}

TEST_F(Page, SavedTextsComeBackInOrderHoweverLong)
{
	SavedTextBuffer buffer;
	const std::string longText(3000, 'l');
	buffer.SaveText("first");
	buffer.SaveText(longText.c_str());
	buffer.SaveText(nullptr);
	buffer.SaveText("last");
	buffer.Rewind();
	EXPECT_STREQ(buffer.RestoreText(), "first");
	EXPECT_EQ(buffer.RestoreText(), longText);
	EXPECT_STREQ(buffer.RestoreText(), "");
	EXPECT_STREQ(buffer.RestoreText(), "last");
	EXPECT_STREQ(buffer.RestoreText(), "") << "past the last";
}

TEST_F(Page, ListEntryCopiesAreBounded)
{
	MenuBase page("menu_list");
	EXPECT_EQ(std::string(page.SetEntryText(std::string(60, 'n').c_str())), std::string(49, 'n'));
	EXPECT_STREQ(page.SetEntryText(nullptr), "");
	EXPECT_STREQ(page.MakeEntryPath("menu_list.item", 3), "menu_list.item03.lbl");
	EXPECT_EQ(page.MakeEntryPath(std::string(44, 'p').c_str(), 3), nullptr) << "50 characters with the number";
	EXPECT_EQ(page.MakeEntryPath(std::string(43, 'p').c_str(), 3), std::string(43, 'p') + "03.lbl");
	EXPECT_EQ(page.MakeEntryPath("p", 100), nullptr);
}

// Sounds the commands ask for.
struct RecordingSounds : SoundManager
{
	int PlayEx(int id, const Vector*, bool loop, float volume, float pitch, int, bool) override
	{
		Calls.push_back("play " + std::to_string(id) + (loop ? " loop" : "") + " " + std::to_string(volume) + " " +
		                std::to_string(pitch));
		return 0;
	}
	void Stop(int id, int) override { Calls.push_back("stop " + std::to_string(id)); }
	void StopAllSounds(int mask, bool) override { Calls.push_back("stop all " + std::to_string(mask)); }
	Lines Calls;
};

TEST_F(Page, MenuStackCommandsActOnTheMovieAndOtherNamesAreIgnored)
{
	startPages();
	MenuFX& m = movie();
	Menus->PushMenu(Main);
	auto top = [&m]() { return std::string(m.GetCurrentState() ? m.GetCurrentState()->GetName() : "none"); };
	m.FSCommand("pushmenu", "menu_options");
	m.FSCommand("SetDifficulty", "Hard");
	m.FSCommand("SetMenu", "menu_options");
	m.FSCommand(nullptr, "menu_options");
	EXPECT_EQ(top(), "menu_main") << "other letter case, another family, SetMenu";
	QuillonManager online;
	online.ErrorBoxShown = true;
	m.FSCommand("PushMenu", "menu_options");
	EXPECT_EQ(top(), "menu_main") << "not while the error box shows";
	online.ErrorBoxShown = false;
	m.FSCommand("PushMenu", "menu_options");
	m.FSCommand("PushMenu", "menu_third");
	EXPECT_EQ(m.GetStackSize(), 3);
	m.FSCommand("PopAllAbove", "menu_unknown");
	EXPECT_EQ(m.GetStackSize(), 3);
	m.FSCommand("PopAllAbove", "menu_main");
	EXPECT_EQ(top(), "menu_main");
	EXPECT_EQ(m.GetStackSize(), 1);
	m.FSCommand("PushMenu", "menu_options");
	m.FSCommand("PopAllAbove", "menu_third");
	EXPECT_EQ(m.GetStackSize(), 1) << "a page not on the stack: down to one";
	m.FSCommand("SwitchMenu", "menu_third");
	EXPECT_EQ(top(), "menu_third");
	m.FSCommand("SwitchMenu", nullptr);
	EXPECT_EQ(top(), "menu_third");
	m.FSCommand("PopMenu", "");
	EXPECT_EQ(top(), "none");
	Menus->PushMenu(Main);
	m.FSCommand("PopAllMenu", "");
	EXPECT_EQ(m.GetStackSize(), 0);
	Menus->PushMenu(Main);

	m.FSCommand("SetFocus", "btn_quit");
	EXPECT_EQ(m.GetController(0).focus, clip("menu_main.btn_quit"));
	vqswf::sprite_instance* quit = static_cast<vqswf::sprite_instance*>(clip("menu_main.btn_quit"));
	const int rest = quit->get_current_frame();
	m.FSCommand("SetBtnImage", "btn_quit");
	EXPECT_EQ(quit->get_current_frame(), rest) << "no label without '|'";
	m.FSCommand("SetBtnImage", "btn_quit|pressed");
	EXPECT_NE(quit->get_current_frame(), rest);
	EXPECT_EQ(quit->get_play_state(), vqswf::STOPPED);

	RecordingSounds sounds;
	SoundManager* previous = SoundManager::s_instance;
	SoundManager::s_instance = &sounds;
	const int click = FileManager::s_mgr->_GetId("sfx_click_wav");
	m.FSCommand("PlaySound", "sfx_click_wav");
	m.FSCommand("LoopSound", "sfx_click_wav");
	m.FSCommand("PlaySound", "not_listed");
	m.FSCommand("StopSound", "sfx_click_wav");
	m.FSCommand("StopSounds", "");
	SoundManager::s_instance = previous;
	const std::string id = std::to_string(click);
	EXPECT_EQ(sounds.Calls, (Lines{"play " + id + " 1.000000 1.000000", "play " + id + " loop 1.000000 1.000000",
	                               "play -1 1.000000 1.000000", "stop " + id, "stop all -1"}));

	App->touchBegan(10, 10, 1);
	ASSERT_EQ(App->GetTouchScreen()->TouchEventCount(), 1);
	m.FSCommand("ResetTouchScreen", "");
	EXPECT_EQ(App->GetTouchScreen()->TouchEventCount(), 0);
}

TEST_F(Page, LanguageCommandReloadsTheStringsAndStartLeavesEveryPage)
{
	startPages();
	MenuFX& m = movie();
	GameSettings* settings = GameSettings::GetInstance();
	settings->Language = LANGUAGE_EN;
	Menus->PushMenu(Main);
	Menus->ProcessLocalization();
	ASSERT_STREQ(DudodeZU::GetText(clip("menu_main.title")), "<font size='100%'>Hello\xC2\xA0!\x11you</font>");

	// a name no language has loads none, yet the texts are made anew
	DudodeZU::SetText(clip("menu_main.title"), "stale", false);
	m.FSCommand("ChangeLanguage", "Klingon");
	EXPECT_EQ(StringMgr::Get()->getCurrentLanguage(), LANGUAGE_EN);
	EXPECT_STREQ(DudodeZU::GetText(clip("menu_main.title")), "<font size='100%'>Hello\xC2\xA0!\x11you</font>");

	m.FSCommand("ChangeLanguage", "French");
	EXPECT_EQ(StringMgr::Get()->getCurrentLanguage(), LANGUAGE_FR);
	EXPECT_EQ(settings->Language, LANGUAGE_FR) << "the setting follows the strings";
	EXPECT_STREQ(DudodeZU::GetText(clip("menu_main.title")), "<font size='100%'>Salut</font>");

	struct Case
	{
		const char* argument;
		int difficulty;
	};
	// the game in progress takes the chosen difficulty only when it is new
	const Case cases[] = {{"Continue", 0}, {"NewGame", 2},
	                      {"Later", 0}};
	for (const Case& c : cases)
	{
		Menus->PushMenu(Main);
		m.FSCommand("PushMenu", "menu_options");
		settings->Difficulty = 0;
		settings->SelectedDifficulty = 2;
		m.FSCommand("StartGame", c.argument);
		EXPECT_EQ(m.GetStackSize(), 0) << c.argument;
		EXPECT_EQ(settings->Difficulty, c.difficulty) << c.argument;
	}
}

} // namespace
