#include "engine/gui/IGUIEditBox.h"
#include "game/app/Tarn.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/MenuDialog.h"
#include "game/hud/MenuKeyboard.h"
#include "game/hud/MenuSounds.h"
#include "game/hud/MenuTrophy.h"
#include "game/input/Keyboard.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/state/StateAutomat.h"
#include "game/text/StringMgr.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/support/ManualTimer.h"
#include "tests/game/support/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

using kvtest::SwfMenuMovie;
using kvtest::SwfMenuPage;
using vqswf::character;

SwfMenuPage page(const std::string& name) { return kvtest::menuPage(name); }

//! A named clip that is no page, with the given animations.
kvtest::SwfMenuClip namedClip(const char* name, std::vector<kvtest::SwfMenuLabel> labels = {})
{
	kvtest::SwfMenuClip c;
	c.name = name;
	c.labels = std::move(labels);
	return c;
}

//! The text entry clip "keyboard" with its field "inputRiruPre"; the
//! geometry and text-control members on the clip itself.
kvtest::SwfMenuClip keyboardClip(double x, double y, double width, double height, const std::string& textControl)
{
	kvtest::SwfMenuClip k = namedClip("keyboard", {kvtest::menuLabel("show", 3), kvtest::menuLabel("hide", 3), kvtest::menuLabel("focus_in", 3), kvtest::menuLabel("focus_out", 3)});
	k.texts = {kvtest::menuText("inputRiruPre", 40, 40)};
	k.members = {kvtest::menuNumber("xPosition", x), kvtest::menuNumber("yPosition", y),
	             kvtest::menuNumber("largeur", width), kvtest::menuNumber("hauteur", height),
	             kvtest::menuMember("textControl", textControl)};
	return k;
}

// The front end's pages: the logo, the language choice, the start menu,
// the credits with a version text, the background, and the sound and
// keyboard pages.
SwfMenuMovie frontEnd()
{
	SwfMenuMovie m;
	SwfMenuPage credit = page("menu_credit");
	credit.texts = {kvtest::menuText("version", 0, 0, "v%v and %v!", "VERSION"),
	                kvtest::menuText("plain", 0, 40, "v%v and %v!")};
	SwfMenuPage background = page("menu_Background");
	background.labels = {kvtest::menuLabel("GoFullScreen", 3)};
	// its "ID" is set by the page's first-frame script
	SwfMenuPage logo = page("menu_Logo");
	logo.texts = {kvtest::menuText("title", 0, 0, "Logo", "TITLE")};
	m.pages = {logo, page("menu_languageInit"), page("menu_StartMenu"), credit, background};
	m.clips = {namedClip("SOUNDS"), keyboardClip(0, 0, 480, 160, "")};
	return m;
}

// The game application on a flow of two states, the front end (kind 8,
// movie 3151) and a plain state after it; sounds on SDL_mixer's disk driver.
class FrontEnd : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", (Dir + "/mix.raw").c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", "5", 1);
		delete App;
		App = nullptr;
		kvtest::StateDataWriter flow;
		kvtest::StateDataWriter::State front;
		front.type = 8;
		front.transitions = {{-1, 1}};
		front.extra = {MenuMovieId};
		kvtest::StateDataWriter::State after;
		flow.state(front).state(after);
		kvtest::ResourceTableWriter table;
		writeMenuResources(table, frontEnd().build(),
		                   {{Tarn::FlowResource, "data/flow.bin"}, {FlashMenu::kMusic, "data/audio/sfx/mus_menu.wav"}});
		write("data/flow.bin", flow.build());
		std::vector<int16_t> tone(22050 * 2);
		for (size_t i = 0; i < tone.size(); ++i)
			tone[i] = (int16_t)(6000 * std::sin((double)(i / 2) * 0.1));
		write("data/audio/sfx/mus_menu.wav", kvtest::wavFile(22050, 2, tone));
		table.add("data/text_en_lang");
		kvtest::LanguageFileWriter english;
		english.table("Menu").string("TITLE", kvtest::LanguageFileWriter::text8("Welcome"));
		write("data/text_en_lang", english.build());
		write("data/Res.array", table.build());
		Game = new Tarn();
		Game->InitRiruPre(nullptr, 0, 0, 320, 480);
		GameSettings::GetInstance()->Language = LANGUAGE_NONE;
	}

	void TearDown() override
	{
		delete Game;
		GameContent::TearDown();
	}

	MenuManager* menus() const { return MenuManager::s_instance; }
	std::string top() const
	{
		MenuFX* m = menus()->GetMenuFX();
		return m && m->GetCurrentState() ? m->GetCurrentState()->GetName() : "none";
	}

	Tarn* Game = nullptr;
};

TEST_F(FrontEnd, FirstFocusShowsTheLogoAndTheLanguageChoiceAndPlaysTheMusic)
{
	Game->_Update(34);
	FlashMenu* front = dynamic_cast<FlashMenu*>(Game->GetCurrentState());
	ASSERT_NE(front, nullptr);
	EXPECT_EQ(FlashMenu::s_instance, front);
	EXPECT_EQ(menus()->GetSwfId(), MenuMovieId);
	MenuFX* m = menus()->GetMenuFX();
	ASSERT_EQ(m->GetStackSize(), 2);
	EXPECT_EQ(top(), "menu_languageInit");
	EXPECT_TRUE(menus()->GetMenuByName("SOUNDS") && menus()->GetMenuByName("keyboard")) << "its own pages";
	EXPECT_FALSE(front->m_firstTime);

	Game->_Update(34);
	EXPECT_TRUE(SoundManager::s_instance->IsPlaying(FlashMenu::kMusic, false));
	SoundManager::s_instance->StopAllSounds(-1, true);
	Game->_Update(34);
	EXPECT_TRUE(SoundManager::s_instance->IsPlaying(FlashMenu::kMusic, false)) << "started again";

	EXPECT_FALSE(front->HavePopped());
	EXPECT_EQ(Game->SA_CheckCondition(*front, -1), 0);
	menus()->PopMenu(nullptr);
	menus()->PopMenu(nullptr);
	EXPECT_TRUE(front->HavePopped());
	EXPECT_EQ(Game->SA_CheckCondition(*front, -1), 1) << "the last pop ends the state";
	Game->_Update(34);
	Game->_Update(34);
	EXPECT_EQ(Game->GetCurrentState()->GetType(), 1);
	EXPECT_EQ(menus()->GetSwfId(), -1) << "the movie goes with the focus";
}

TEST_F(FrontEnd, FirstFocusWithALanguageShowsTheLogoLocalised)
{
	GameSettings::GetInstance()->Language = LANGUAGE_EN;
	StringMgr::Get()->SetLanguage(LANGUAGE_EN);
	Game->_Update(34);
	ASSERT_EQ(top(), "menu_Logo");
	EXPECT_STREQ(DudodeZU::GetText(menus()->GetMenuFX()->Find("menu_Logo.title")), "<font size='100%'>Welcome</font>");
}

TEST_F(FrontEnd, LaterFocusShowsTheStartMenuOrAfterTheLastWorldTheCredits)
{
	Game->_Update(34);
	FlashMenu* front = dynamic_cast<FlashMenu*>(Game->GetCurrentState());
	ASSERT_NE(front, nullptr);
	front->FocusLost();
	GameSettings::GetInstance()->Language = LANGUAGE_EN;
	front->FocusGain();
	EXPECT_EQ(top(), "menu_StartMenu");
	EXPECT_EQ(menus()->GetMenuFX()->GetStackSize(), 1);
	character* background = menus()->GetMenuFX()->Find("menu_Background");
	EXPECT_TRUE(background->get_visible());
	EXPECT_EQ(background->get_current_frame(), kvtest::labelFrame(background, "Show"));

	front->FocusLost();
	StateAutomat::Interface owner;
	StateAutomat machine(owner, nullptr);
	Structs::Gameplay record{};
	record.subAutomat = -1;
	Gameplay play(machine, record);
	play.WorldToLoad = FlashMenu::kCreditsWorld;
	front->FocusGain();
	EXPECT_EQ(top(), "menu_credit");
	EXPECT_EQ(menus()->GetMenuFX()->GetStackSize(), 2);
	background = menus()->GetMenuFX()->Find("menu_Background");
	EXPECT_EQ(background->get_current_frame(), kvtest::labelFrame(background, "GoFullScreen"));
}

TEST_F(FrontEnd, VersionTakesThePlaceOfTheFirstMarkOfTextsWithAnId)
{
	Game->_Update(34);
	menus()->Update(34);
	MenuBase* credit = menus()->GetMenuByName("menu_credit");
	EXPECT_TRUE(FindAndReplaceVersionNumber(credit));
	MenuFX* m = menus()->GetMenuFX();
	EXPECT_STREQ(DudodeZU::GetText(m->Find("menu_credit.version")), "v1.1.0 and %v!");
	EXPECT_STREQ(DudodeZU::GetText(m->Find("menu_credit.plain")), "v%v and %v!") << "no \"ID\"";
	EXPECT_FALSE(FindAndReplaceVersionNumber(menus()->GetMenuByName("menu_Logo")));
	EXPECT_FALSE(FindAndReplaceVersionNumber(nullptr));

	FlashMenu* front = FlashMenu::s_instance;
	{
		StateAutomat::Interface owner;
		StateAutomat machine(owner, nullptr);
		Structs::FlashMenu record{};
		record.subAutomat = -1;
		FlashMenu other(machine, record);
		EXPECT_EQ(FlashMenu::s_instance, &other);
		FlashMenu::s_instance = front;
	}
	EXPECT_EQ(FlashMenu::s_instance, front) << "another one's end leaves it";
}

// The HUD's pages on a movie of their own, with the strings of a language file.
class HudPages : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		SwfMenuMovie m;
		kvtest::SwfMenuClip dialog = namedClip("DIALOG", {kvtest::menuLabel("show", 3), kvtest::menuLabel("hide", 3)});
		dialog.texts = {kvtest::menuText("text_dialog", 80, 240)};
		dialog.clips = {namedClip("mc_dialog", {kvtest::menuLabel("face_a", 1), kvtest::menuLabel("face_b", 1)})};
		kvtest::SwfMenuClip trophy = namedClip("ACHIEVEMENTS", {kvtest::menuLabel("show", 3), kvtest::menuLabel("hide", 3)});
		trophy.texts = {kvtest::menuText("text_achievments", 100, 10)};
		m.clips = {dialog, trophy, namedClip("SOUNDS")};
		kvtest::ResourceTableWriter table;
		table.add("data/text_en_lang");
		kvtest::LanguageFileWriter language;
		language.table("Hud");
		for (int length : {9, 10, 105, 200, 201})
			language.string("len" + std::to_string(length), kvtest::LanguageFileWriter::text8(std::string((size_t)length, 'd')));
		std::string spaced;
		for (int i = 0; i < 200; ++i)
			spaced += "a !";
		language.string("spaced", kvtest::LanguageFileWriter::text8(spaced));
		write("data/text_en_lang", language.build());
		start(m, table);
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		Dialog = new MenuDialog();
		Trophy = new MenuTrophy();
		Sounds = new MenuSounds();
		for (MenuBase* p : {(MenuBase*)Dialog, (MenuBase*)Trophy, (MenuBase*)Sounds})
		{
			Menus->RegisterMenu(p);
			ASSERT_TRUE(p->IsRegistered());
		}
		frames(1);
	}

	static int id(int index) { return index; }
	vqswf::sprite_instance* dialogClip() { return static_cast<vqswf::sprite_instance*>(Dialog->GetClip()); }

	MenuDialog* Dialog = nullptr;
	MenuTrophy* Trophy = nullptr;
	MenuSounds* Sounds = nullptr;
};


TEST_F(HudPages, DialogStaysLongerForLongerLines)
{
	struct Case
	{
		int string;
		int duration;
	};
	for (const Case c : {Case{0, 4000}, Case{1, 4000}, Case{2, 5000}, Case{3, 6000}, Case{4, 6000}})
	{
		Dialog->StartDialog(id(c.string));
		EXPECT_EQ(Dialog->GetDuration(), c.duration) << c.string;
	}
	Dialog->StartDialog(id(5));
	EXPECT_EQ(std::string(DudodeZU::GetText(movie().Find("DIALOG.text_dialog"))).size(), 600u + 200u)
	    << "every no-break space kept";
	EXPECT_EQ(Dialog->GetDuration(), 6000);
}

TEST_F(HudPages, DialogHidesWhenItsTimeIsUpAndAfterARespawnStaysHidden)
{
	Dialog->StartDialog(id(2));
	EXPECT_TRUE(Dialog->IsVisible());
	EXPECT_EQ(Dialog->GetStatus(), MenuFX::STATUS_SHOWN);
	EXPECT_EQ(dialogClip()->get_current_frame(), kvtest::labelFrame(dialogClip(), "show"));
	Dialog->Update(4999);
	EXPECT_TRUE(Dialog->IsRunning());
	Dialog->StopDialog();
	EXPECT_EQ(Dialog->GetStatus(), MenuFX::STATUS_HIDDEN);
	EXPECT_EQ(dialogClip()->get_current_frame(), kvtest::labelFrame(dialogClip(), "hide"));
	frames(1);
	EXPECT_EQ(dialogClip()->get_current_frame(), kvtest::labelFrame(dialogClip(), "hide") + 1);
	Dialog->Update(1);
	EXPECT_FALSE(Dialog->IsRunning());
	EXPECT_EQ(dialogClip()->get_current_frame(), kvtest::labelFrame(dialogClip(), "hide")) << "\"hide\" again at the time's end";
	Dialog->OnFSCommand("StopDialog", "");
	Dialog->SetDialogFace("face_b");
	character* face = movie().Find("DIALOG.mc_dialog");
	EXPECT_EQ(face->get_current_frame(), kvtest::labelFrame(face, "face_b"));
	EXPECT_EQ(face->get_play_state(), vqswf::STOPPED);

	Dialog->SetStopped(true);
	Dialog->Pause();
	Dialog->Unpause();
	EXPECT_FALSE(Dialog->IsVisible()) << "a stopped dialog stays hidden";
	Dialog->StartDialog(id(0));
	Dialog->Pause();
	EXPECT_FALSE(Dialog->IsVisible());
	Dialog->Unpause();
	EXPECT_TRUE(Dialog->IsVisible());
}

TEST_F(HudPages, DialogTextIsSavedAroundTheLevelGlyphs)
{
	Dialog->StartDialog(id(0));
	SavedTextBuffer buffer;
	Dialog->InitDynamicText(buffer, true);
	DudodeZU::SetText(movie().Find("DIALOG.text_dialog"), "glyphs", false);
	buffer.Rewind();
	Dialog->InitDynamicText(buffer, false);
	EXPECT_STREQ(DudodeZU::GetText(movie().Find("DIALOG.text_dialog")), "ddddddddd");
}

TEST_F(HudPages, TrophiesStartedTogetherShowOneAfterAnother)
{
	Trophy->StartTrophyDisplay(id(0));
	Trophy->StartTrophyDisplay(id(1));
	Trophy->StartTrophyDisplay(id(2));
	EXPECT_EQ(Trophy->GetTextId(), id(0));
	EXPECT_EQ(Trophy->GetWaiting(), (std::vector<int>{1, 2}));
	EXPECT_STREQ(DudodeZU::GetText(movie().Find("ACHIEVEMENTS.text_achievments")), "ddddddddd");
	std::vector<int> shown{Trophy->GetTextId()};
	int onScreen = 0;
	for (int t = 0; t < 400 && shown.size() < 3; ++t)
	{
		frames(1);
		Trophy->Update(34);
		onScreen += 34;
		if (Trophy->GetTextId() != shown.back() && Trophy->GetStatus() == MenuFX::STATUS_SHOWN)
		{
			EXPECT_GE(onScreen, MenuTrophy::kDisplayTime);
			shown.push_back(Trophy->GetTextId());
			onScreen = 0;
		}
	}
	EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), (std::set<int>{0, 1, 2}));
	EXPECT_EQ(shown.size(), 3u);
	EXPECT_TRUE(Trophy->GetWaiting().empty());
}

TEST_F(HudPages, PlaylistCommandMovesThePositionWithoutBounds)
{
	for (int i = 0; i < 3; ++i)
		Sounds->OnFSCommand("ChangePlayList", "Next");
	EXPECT_EQ(Sounds->GetPlaylistPosition(), 2);
	Sounds->OnFSCommand("ChangePlayList", "next");
	Sounds->OnFSCommand("ChangePlayList", nullptr);
	for (int i = 0; i < 5; ++i)
		Sounds->OnFSCommand("ChangePlayList", "Previous");
	EXPECT_EQ(Sounds->GetPlaylistPosition(), -3);
}

// The text entry page on the game's own device (null video driver) for its
// GUI's hidden edit box, and a login page whose "name" field it edits.
class TextEntry : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		ASSERT_TRUE(startDevice(ruv::video::EDT_NULL));
		ASSERT_NE(App->GetEditBox(), nullptr);
		App->GetEditBox()->setMax(1000);
	}

	void startEntry(double width = 300, const std::string& textControl = "menu_login.name")
	{
		SwfMenuMovie m;
		SwfMenuPage login = page("menu_login");
		login.texts = {kvtest::menuText("name", 0, 0)};
		m.pages = {login};
		m.clips = {keyboardClip(12.9, -3.7, width, 200, textControl)};
		start(m);
		Page = new MenuKeyboard();
		Menus->RegisterMenu(Page);
		ASSERT_TRUE(Page->IsRegistered());
		Page->SetClock(&Clock);
		frames(1);
		Menus->PushMenu(Menus->GetMenuByName("menu_login"));
		Menus->PushMenu(Page);
	}

	void type(const wchar_t* text, unsigned at)
	{
		Clock.Time = at;
		App->GetEditBox()->setText(text);
		Page->Update();
	}

	//! The command, then the frame that copies the field's text into the edit box.
	void show(const char* mode)
	{
		Page->OnFSCommand("showKeyboard", mode);
		Page->Update();
	}

	const char* shown() { return DudodeZU::GetText(movie().Find("menu_login.name")); }

	MenuKeyboard* Page = nullptr;
	kvtest::ManualTimer Clock;
};

TEST_F(TextEntry, PasswordShowsTheLastLetterForASecond)
{
	startEntry();
	show("password");
	Keyboard* k = App->GetKeyboard();
	EXPECT_TRUE(k->Password);
	EXPECT_EQ(k->Mode, Keyboard::MODE_PASSWORD);
	EXPECT_EQ(k->X, 12);
	EXPECT_EQ(k->Y, -3) << "truncated toward zero";
	EXPECT_EQ(k->Width, 300);
	EXPECT_TRUE(k->EditMode);
	EXPECT_EQ(Page->GetTextControl(), movie().Find("menu_login.name"));

	type(L"a", 100000);
	EXPECT_STREQ(shown(), "a");
	type(L"ab", 100400);
	EXPECT_STREQ(shown(), "*b");
	EXPECT_STREQ(DudodeZU::GetText(movie().Find("keyboard.inputRiruPre")), "*b");
	EXPECT_STREQ(k->GetKeyboardText(), "*b");
	type(L"ab", 101400);
	EXPECT_STREQ(shown(), "**");
}

TEST_F(TextEntry, PlainTextIsCutToFifteenAndMailToTwoHundredFiftyFive)
{
	startEntry();
	show("name");
	type(L"abcdefghijklmnopqrst", 100000);
	EXPECT_STREQ(shown(), "abcdefghijklmno");
	Page->OnFSCommand("hideKeyboard", "");
	EXPECT_TRUE(Page->IsEditing()) << "only Enter or Escape ends it";
	show("email");
	const std::wstring mail(300, L'm');
	type(mail.c_str(), 100000);
	EXPECT_EQ(std::string(shown()), std::string(255, 'm'));
}

TEST_F(TextEntry, EnterEndsTheEditKeepingTheTextAndPopsThePage)
{
	startEntry();
	show("name");
	type(L"player", 100000);
	App->GetKeyboard()->EditMode = false;
	Page->Update();
	EXPECT_FALSE(Page->IsEditing());
	EXPECT_STREQ(shown(), "player");
	EXPECT_STREQ(DudodeZU::GetText(movie().Find("keyboard.inputRiruPre")), "");
	EXPECT_FALSE(App->IsKeyboardInEditMode());
	EXPECT_EQ(movie().GetCurrentState(), Menus->GetMenuByName("menu_login"));
}

TEST_F(TextEntry, GeometryThatIsNoIntKeepsTheLastValueAndAnEditWithoutFieldWritesNone)
{
	startEntry(INFINITY, "menu_login.nothing");
	App->GetKeyboard()->Width = 77;
	show("name");
	EXPECT_EQ(App->GetKeyboard()->Width, 77);
	EXPECT_EQ(Page->GetTextControl(), nullptr);
	type(L"abc", 100000);
	EXPECT_STREQ(DudodeZU::GetText(movie().Find("keyboard.inputRiruPre")), "abc");
	EXPECT_STREQ(shown(), "");

	for (double bad : {(double)NAN, 1e12, -1e12})
	{
		movie().Find("keyboard")->set_member("largeur", vqswf::as_value(bad));
		Page->BeginEdit("name");
		EXPECT_EQ(App->GetKeyboard()->Width, 77) << bad;
	}
}

} // namespace
