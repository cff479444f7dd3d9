// The level's HUD on a written HUD movie played by the real SWF player and on
// control schemes read by the real control engine: the scheme table and its
// rejections, scheme changes that keep buttons and elements, pause, the
// objective page, the match feed and the deletion of held objects.
#include "engine/device/VezirariDevice.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IVideoDriver.h"
#include "game/io/BufferStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuHUD.h"
#include "game/hud/HudCharacterQueries.h"
#include "game/hud/MenuDisplayName.h"
#include "game/hud/MenuKillMessage.h"
#include "game/touch_controls/Digits.h"
#include "game/touch_controls/Thumbstick.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/hud/MenuDialog.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/settings/GameSettings.h"
#include "game/text/CheckedFormat.h"
#include "game/text/StringMgr.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/support/HeldGun.h"
#include "tests/game/support/MenuFixture.h"
#include "tools/writers/ControlTreeWriter.h"
#include "tools/writers/GameplayMenuFixtures.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/SpriteWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

using kvtest::ControlRecord;
using kvtest::SwfMenuClip;
using kvtest::SwfMenuPage;

constexpr int Joined = 65673, Left = 65674, TeamScore = 8, SuddenDeath = 9, Leading = 6;

// the sprite every control plays its animations on
constexpr int ControlSprite = 2640;

ControlRecord control(const std::string& name, int x, int y)
{
	ControlRecord c;
	c.spriteId = ControlSprite;
	c.name = name;
	c.x = x;
	c.y = y;
	c.width = 40;
	c.height = 40;
	return c;
}

// A real stick: a base whose tip follows the finger.
ControlRecord stick(const std::string& name, const std::string& part, int x, int y)
{
	ControlRecord stick = ControlRecord::ofType(4);
	stick.name = name;
	stick.x = x;
	stick.y = y;
	stick.width = stick.height = 100;
	ControlRecord base = ControlRecord::stickBase(part + "_tip", 50, 10);
	base.name = part + "_base";
	base.width = base.height = 100;
	base.acceptsTouch = 1;
	base.zoneShape = 1;
	base.scripts = {{3, 0}};
	ControlRecord tip = ControlRecord::stickTip(part + "_base");
	tip.name = part + "_tip";
	tip.width = tip.height = 20;
	tip.followTouch = 1;
	tip.snapBack = 1;
	tip.touchSourceName = part + "_base";
	stick.rows = {{0, part + "_base", part + "_tip", 50, 0, 0}};
	stick.child(base.child(tip));
	return stick;
}

// A scheme: the named controls the HUD switches, its root named after it.
ControlRecord scheme(const std::string& rootName)
{
	ControlRecord root = control(rootName, 0, 0);
	root.width = 480;
	root.height = 320;
	root.child(stick("Thumbstick_camera", "camera", 360, 200));
	root.child(stick("Thumbstick_move", "move", 100, 200));
	for (const char* name : {"crouch", "Fire", "Reticle", "ReticleTargetter",
	                         "grenadeThrow", "Timer", "turret_heat", "turret_heat2", "iron_sight", "show_mp_stats"})
		root.child(control(name, 10, 10));
	for (const char* name : {"damage_overlay", "flash_overlay", "damage_direction", "grenade_direction",
	                         "flash_grenade_direction", "grenade_selector", "GrenadeThrowback", "SkipCutscene",
	                         "cutscene_bars", "CoverRed", "CoverHud", "CoverProgressBar", "active_weapon_slot",
	                         "weapon_slot1", "weapon_slot2", "active_grenade", "weapon_selector", "tank_grenade_fire",
	                         "Thumbstick_turret", "ReticleTurret", "ReticleTurretBase", "ReticleTurretTarget"})
		root.child(control(name, 10, 10));
	for (int b = 0; b < 4; ++b)
		root.child(control("Action" + std::to_string(b), 100, 100));
	// the countdown panel and its two-digit minutes and seconds
	ControlRecord panel = control("TimerPanel", 200, 10);
	for (const char* name : {"TimerMin", "TimerSec"})
	{
		ControlRecord digits = ControlRecord::digits(8, 1, 2, 0);
		digits.name = name;
		digits.spriteId = ControlSprite;
		panel.child(digits);
	}
	root.child(panel);
	return root;
}

SwfMenuClip textClip(const std::string& name, const std::vector<std::string>& texts = {"lbl"})
{
	SwfMenuClip c;
	c.name = name;
	c.width = 160;
	c.height = 20;
	for (const std::string& t : texts)
		c.texts.push_back(kvtest::menuText(t, 0, 0));
	return c;
}

// The HUD movie: the objective page, the match feed with its three lines and
// the pages the level flow looks for.
kvtest::SwfMenuMovie hudMovie(kvtest::SwfColor tagColour = kvtest::SwfColor{0, 0, 0, 0})
{
	kvtest::SwfMenuMovie m;
	SwfMenuPage hud = kvtest::menuPage("HUD");
	hud.texts = {kvtest::menuText("text_obj_dialog", 10, 10), kvtest::menuText("text_objective", 10, 40)};
	hud.labels = {kvtest::menuLabel("Show", 3), kvtest::menuLabel("ShowObjective", 3)};
	SwfMenuPage killer = kvtest::menuPage("KILLER");
	for (int i = 1; i <= 3; ++i)
	{
		SwfMenuClip line;
		line.name = "mc_kill0" + std::to_string(i);
		line.labels = {kvtest::menuLabel("show", 3), kvtest::menuLabel("hide", 3)};
		SwfMenuClip kill = textClip("lbl_killer", {});
		kill.labels = line.labels;
		kill.clips = {textClip("lbl_killer"), textClip("lbl_killed")};
		SwfMenuClip weapon;
		weapon.name = "mc_weapon";
		weapon.labels = {kvtest::menuLabel("pictures", 10)};
		kill.clips.push_back(weapon);
		SwfMenuClip message = textClip("lbl_message");
		message.labels = line.labels;
		line.clips = {kill, message};
		killer.clips.push_back(line);
	}
	// three tag clips only: the pool has five places
	SwfMenuPage names = kvtest::menuPage("ALLIESNAME");
	for (int i = 1; i <= 3; ++i)
	{
		SwfMenuClip tag = textClip("allyName" + std::to_string(i), {"text_name"});
		tag.color = tagColour;
		SwfMenuClip bar;
		bar.name = "HealthBar";
		bar.labels = {kvtest::menuLabel("levels", 20)};
		tag.clips.push_back(bar);
		names.clips.push_back(tag);
	}
	// the ammunition pickup: a clip with a frame per ammunition kind, and its animation
	SwfMenuClip ammoKinds;
	ammoKinds.name = "mc_ammo";
	for (const char* kind : {"ammo", "shell", "rocket", "bullet"})
		ammoKinds.labels.push_back(kvtest::menuLabel(kind, 1));
	SwfMenuClip ammo = textClip("AMMO", {"text_ammo"});
	ammo.labels = {kvtest::menuLabel("idle", 1), kvtest::menuLabel("show", 3)};
	m.clips = {ammoKinds, ammo};
	m.pages = {hud, killer, names, kvtest::menuPage("DIALOG"), kvtest::menuPage("ACHIEVEMENTS"),
		kvtest::menuPage("SOUNDS"), kvtest::menuPage("menu_IGM"), kvtest::menuPage("menu_Background"),
		kvtest::menuPage("menu_LOADING"), kvtest::menuPage("menu_stats")};
	return m;
}

class HudLevel : public kvtest::MenuFixture
{
protected:
	// control trees of two schemes and their left-handed variants
	static constexpr int SchemeTrees = 2650;

	void SetUp() override { MenuFixture::SetUp(); }

	void TearDown() override
	{
		delete HudUnderTest;
		HudUnderTest = nullptr;
		delete LevelWorld;
		MenuFixture::TearDown();
	}

	//! Writes the content: the string table, the scheme table (given as bytes),
	//! the trees and the HUD movie, and loads a HUD for the mode.
	void load(bool multiplayer, const std::string& schemeTable, const std::vector<std::string>& strings = {},
		const kvtest::SwfMenuMovie& movie = hudMovie())
	{
		kvtest::ResourceTableWriter table;
		table.add("data/text_en_lang");
		kvtest::LanguageFileWriter language;
		// the first table holds the match texts by their number
		language.table("Level");
		for (int i = 0; i < 10; ++i)
			language.string("l" + std::to_string(i), kvtest::LanguageFileWriter::text8(
				i < (int)strings.size() && !strings[i].empty() ? strings[i] : "l" + std::to_string(i)));
		language.table("Game");
		for (int i = 0; i <= (Left & 0xFFFF); ++i)
		{
			std::string t = "s" + std::to_string(i);
			if (i == (Joined & 0xFFFF))
				t = JoinedFormat;
			if (i == (Left & 0xFFFF))
				t = "%s left";
			language.string("k" + std::to_string(i), kvtest::LanguageFileWriter::text8(t));
		}
		write("data/text_en_lang", language.build());
		write("data/hud/controls.sprite", kvtest::SpriteWriter::cells(8, 8).build(true));
		std::vector<std::pair<int, std::string>> between = {{ControlSprite, "data/hud/controls.sprite"},
			{Hud::SchemeTableResource, "data/hud/schemes.bin"}};
		write("data/hud/schemes.bin", schemeTable);
		const char* roots[] = {"scheme0", "scheme1", "left0", "left1"};
		for (int i = 0; i < 4; ++i)
		{
			const std::string path = "data/hud/tree" + std::to_string(i) + ".bin";
			write(path, kvtest::controlTree(scheme(roots[i])));
			between.push_back({SchemeTrees + i, path});
		}
		write("data/menus/hud.swf", movie.build());
		between.push_back({Hud::SinglePlayerMovie, "data/menus/hud.swf"});
		between.push_back({Hud::MultiplayerMovie, "data/menus/hud.swf"});
		writeMenuResources(table, kvtest::frontMenu().build(), between);
		startTable(table);
		Menus = new MenuManager();
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		LevelWorld = new World(None, -1);
		LevelWorld->objects = new GameObjectManager(*LevelWorld);
		HudUnderTest = new Hud();
		HudUnderTest->LoadBeforeWorld(multiplayer);
		HudUnderTest->LoadAfterWorld(*LevelWorld);
	}

	static std::string table() { return kvtest::controlSchemeTable({SchemeTrees, SchemeTrees + 1}, {SchemeTrees + 2, SchemeTrees + 3}); }

	std::string rootName() const
	{
		MenuControl* root = HudUnderTest->Engine ? HudUnderTest->Engine->GetRoot() : nullptr;
		return root && root->name ? root->name : "<none>";
	}

	std::string text(const char* path) const
	{
		vqswf::character* c = clip(path);
		const char* t = c ? DudodeZU::GetText(c) : nullptr;
		return t ? t : "<none>";
	}

	std::string JoinedFormat = "%s joined";
	WorldDescriptor None;
	World* LevelWorld = nullptr;
	Hud* HudUnderTest = nullptr;
};

TEST_F(HudLevel, PushesTheSavedSchemeOrItsLeftHandedVariantAndReducesSchemeNumbers)
{
	GameSettings* settings = GameSettings::GetInstance();
	settings->ControlScheme = 3; // saved with a bigger table: 3 mod 2
	settings->LeftHanded = true;
	load(false, table());
	Hud& hud = *HudUnderTest;
	EXPECT_EQ(hud.SchemeCount, 2);
	EXPECT_EQ(rootName(), "left1");
	EXPECT_EQ(hud.Engine->Size(), 1);

	hud.UnPause(false);
	EXPECT_EQ(hud.Scheme, 1) << "the stored index, N above the saved one, reduces modulo N";
	EXPECT_EQ(rootName(), "left1");

	struct Case
	{
		int scheme;
		bool left;
		const char* root;
		int stored;
	} cases[] = {{0, false, "scheme0", 0}, {5, false, "scheme1", 1}, {-1, false, "scheme1", 1},
		{-4, true, "left0", 0}, {-3, true, "left1", 1}};
	for (const Case& c : cases)
	{
		settings->LeftHanded = c.left;
		hud.ChangeHUD(c.scheme);
		EXPECT_EQ(rootName(), c.root) << c.scheme;
		EXPECT_EQ(hud.Scheme, c.stored) << c.scheme;
		EXPECT_EQ(hud.Engine->Size(), 1) << "a switch replaces the scheme";
	}
	settings->LeftHanded = false;
}

TEST_F(HudLevel, RefusesSchemeTablesThatCannotBeRead)
{
	const std::string good = table();
	std::string huge = kvtest::controlSchemeTable(std::vector<int32_t>(65, SchemeTrees),
		std::vector<int32_t>(65, SchemeTrees));
	const std::string cases[] = {
		kvtest::controlSchemeTable({}, {}),
		std::string("\xFF\xFF\xFF\xFE", 4) + good.substr(4), // a negative count
		huge,
		kvtest::controlSchemeTable({SchemeTrees, SchemeTrees + 1}, {SchemeTrees + 2}), // a variant missing
		good.substr(0, good.size() - 2), // cut
		good.substr(0, 3)};
	for (const std::string& bytes : cases)
	{
		SCOPED_TRACE(bytes.size());
		TearDown();
		SetUp();
		load(false, bytes);
		EXPECT_EQ(HudUnderTest->SchemeCount, 0);
		EXPECT_TRUE(HudUnderTest->Engine->IsEmpty()) << "nothing pushed";
		EXPECT_TRUE(loggedContaining("control scheme table 2645 is not valid"));
		HudUnderTest->ChangeHUD(-3);
		HudUnderTest->ChangeHUD(70);
		HudUnderTest->Update(33);
		HudUnderTest->Pause(true);
		HudUnderTest->UnPause(true);
		EXPECT_TRUE(HudUnderTest->Engine->IsEmpty());
	}
}

TEST_F(HudLevel, SchemeChangesKeepActionButtonsAndElementStates)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	hud.ActivateActionButton(2, 1, 60);
	hud.ActivateActionButton(5, 3, 90);
	hud.DesactivateElement(3);
	hud.StartBlink(2);
	hud.DesactivateElement(11); // no such element
	hud.ActivateActionButton(1, 4, 10); // no such button

	hud.ChangeHUD(1);
	ASSERT_EQ(rootName(), "scheme1");
	MenuControl* a1 = hud.Engine->FindControlByName("Action1");
	MenuControl* a3 = hud.Engine->FindControlByName("Action3");
	ASSERT_TRUE(a1 && a3);
	EXPECT_TRUE(a1->IsActive() && a1->IsVisible());
	EXPECT_EQ(a1->animIndex, 2);
	EXPECT_EQ(a1->GetAnchorAbsolutePosition().Y, 280) << "type 2 stands higher";
	EXPECT_EQ(a3->GetAnchorAbsolutePosition().Y, 220);
	EXPECT_EQ(a3->GetAnchorAbsolutePosition().X, 90);
	hud.UpdateActionButton(2, 1, 70);
	EXPECT_EQ(a1->GetAnchorAbsolutePosition().Y, 220) << "an update always uses 220";

	MenuControl* crouch = hud.Engine->FindControlByName("crouch");
	EXPECT_FALSE(crouch->IsActive() || crouch->IsVisible()) << "switched off by a script, off after the change";
	EXPECT_EQ(hud.GetElementState(2), Hud::ELEMENT_BLINKING) << "element 2 records its state only";
	EXPECT_EQ(hud.Elements[2].control, nullptr);

	hud.DeactivateActionButton(1);
	EXPECT_FALSE(a1->IsActive() || a1->IsVisible());
	EXPECT_EQ(hud.GetActionButtonType(1), -1);
	hud.ChangeHUD(0);
	MenuControl* again = hud.Engine->FindControlByName("Action3");
	EXPECT_TRUE(again->IsActive() && again->IsVisible());
	EXPECT_EQ(again->animIndex, 5) << "the stored button is placed again";
}

// A tree its own controls push or pop changes under the HUD in the engine's update: the HUD
// takes its controls from the new top tree at once and keeps nothing of a freed one.
TEST_F(HudLevel, ControlsOfATreePoppedByItsOwnScriptsAreNotKept)
{
	GameSettings::GetInstance()->ControlScheme = 0;
	load(false, table());
	Hud& hud = *HudUnderTest;
	hud.Engine->FindControlByName("Fire")->ProcessScriptInstruction(33, SchemeTrees + 1, nullptr);
	hud.UpdateControls(33, false);
	ASSERT_EQ(hud.Engine->Size(), 2);
	EXPECT_EQ(rootName(), "scheme1");
	EXPECT_EQ(hud.FireButton, hud.Engine->FindControlByName("Fire"));
	hud.FireButton->ProcessScriptInstruction(35, 0, nullptr);
	hud.UpdateControls(33, false);
	ASSERT_EQ(hud.Engine->Size(), 1);
	EXPECT_EQ(rootName(), "scheme0");
	EXPECT_EQ(hud.FireButton, hud.Engine->FindControlByName("Fire"));
	EXPECT_EQ(hud.GrenadeThrow, hud.Engine->FindControlByName("grenadeThrow"));
	hud.Render();
	hud.FireButton->ProcessScriptInstruction(36, 0, nullptr);
	hud.UpdateControls(33, false);
	EXPECT_TRUE(hud.Engine->IsEmpty());
	EXPECT_EQ(hud.FireButton, nullptr);
	EXPECT_EQ(hud.Reticle, nullptr);
	EXPECT_EQ(hud.Elements[6].control, nullptr);
	hud.Render();
	hud.UpdateControls(33, false);
}

TEST_F(HudLevel, PauseWithTheMenuWaitsOutCutscenesAndSkipsTheMenuAfterAFailedMission)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	hud.StartCutscene();
	hud.Pause(true);
	EXPECT_FALSE(hud.IsPaused());
	EXPECT_FALSE(Menus->GetMenuFX()->GetCurrentState());
	hud.EndCutscene();

	LevelWorld->missionFailed = true;
	hud.Pause(true);
	EXPECT_TRUE(hud.IsPaused());
	EXPECT_FALSE(Menus->GetMenuFX()->GetCurrentState()) << "no in-game menu over a failed mission";
	hud.UnPause(true);
	LevelWorld->missionFailed = false;
	hud.Pause(true);
	ASSERT_TRUE(Menus->GetMenuFX()->GetCurrentState());
	EXPECT_STREQ(Menus->GetMenuFX()->GetCurrentState()->GetName(), "menu_IGM");
	hud.UnPause(true);
	EXPECT_FALSE(hud.IsPaused());
}

TEST_F(HudLevel, CountdownRunsOnFrameStepsInACampaignAndHoldsWhenPaused)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	hud.StartTimer(90500);
	hud.Update(500);
	EXPECT_EQ(hud.GetTimerRemaining(), 90000);
	hud.PauseTimer(true);
	hud.Update(500);
	EXPECT_EQ(hud.GetTimerRemaining(), 90000);
	hud.PauseTimer(false);
	hud.SaveCheckPoint();
	hud.Update(100000);
	EXPECT_EQ(hud.GetTimerRemaining(), 0) << "never below 0";
	hud.OnMCRespawn();
	EXPECT_EQ(hud.GetTimerRemaining(), 90000) << "back to the checkpoint's copy";
}

TEST_F(HudLevel, ObjectivePageShowsBriefingOrObjectiveAndSetsSuddenDeathOnce)
{
	load(true, table(), {"", "", "", "", "", "", "%s leads %d, you are %d with %d", "", "%d - %d", "SUDDEN DEATH"});
	Hud& hud = *HudUnderTest;
	ASSERT_NE(hud.ObjectivePage, nullptr);
	ASSERT_NE(hud.KillPage, nullptr);
	EXPECT_EQ(hud.DialogPage, nullptr) << "a match has no dialog";
	EXPECT_EQ(hud.TrophyPage, nullptr);

	hud.UpdateTeamMatchObjective(3, 4);
	EXPECT_EQ(text("HUD.text_objective"), "3 - 4");
	EXPECT_FALSE(hud.ObjectivePage->HasBriefing());
	hud.UpdateMatchObjective(2, 5, "Ann", 9);
	EXPECT_EQ(text("HUD.text_objective"), "Ann leads 9, you are 3 with 5");

	hud.UpdateSuddenDeathMatchObjective();
	EXPECT_EQ(text("HUD.text_objective"), "SUDDEN DEATH");
	DudodeZU::SetText(clip("HUD.text_objective"), "changed", false);
	hud.UpdateSuddenDeathMatchObjective();
	EXPECT_EQ(text("HUD.text_objective"), "changed") << "the same text is not set again";

	hud.ObjectivePage->SetObjectiveText("Brief", "Go");
	EXPECT_TRUE(hud.ObjectivePage->HasBriefing());
	EXPECT_EQ(text("HUD.text_obj_dialog"), "Brief");
}

TEST_F(HudLevel, MatchTextsWhoseFormatsDoNotFitTheirArgumentsArePlainText)
{
	load(true, table(), {"", "", "", "", "", "", "%s %s %n %d", "", "%d %s"});
	Hud& hud = *HudUnderTest;
	hud.UpdateTeamMatchObjective(3, 4);
	EXPECT_EQ(text("HUD.text_objective"), "%d %s");
	hud.UpdateMatchObjective(2, 5, "Ann", 9);
	EXPECT_EQ(text("HUD.text_objective"), "%s %s %n %d");

	struct Case
	{
		const char* format;
		const char* kinds;
		bool matches;
	} cases[] = {{"%s joined", "s", true}, {"100%% %s", "s", true}, {"%-5.2d|%x", "dd", true},
		{"%s", "", false}, {"%s %s", "s", false}, {"%d", "s", false}, {"%ld", "d", false}, {"%*d", "d", false},
		{"%", "", false}, {"no conversion", "", true}, {"%999s", "s", true}, {"%-1.999d", "d", true},
		// thousands of characters of padding would hold the frame for seconds
		{"%1000s", "s", false}, {"%.1000d", "d", false}, {"%1111012646s", "s", false}};
	for (const Case& c : cases)
		EXPECT_EQ(FormatMatches(c.format, c.kinds), c.matches) << c.format;
}

TEST_F(HudLevel, FeedShowsOneLineASecondAtMostThreeAndForgetsThemAfterTheirTime)
{
	load(true, table());
	Hud& hud = *HudUnderTest;
	MenuKillMessage& feed = *hud.KillPage;
	for (int i = 0; i < 5; ++i)
		hud.StartKillMessage(("killer" + std::to_string(i)).c_str(), "victim", 3);
	EXPECT_EQ(feed.GetPending().size(), 5u);
	feed.Update(100);
	ASSERT_EQ(feed.GetShown().size(), 1u);
	EXPECT_EQ(feed.GetCountdown(), 1000);
	EXPECT_EQ(text("KILLER.mc_kill01.lbl_killer.lbl_killer.lbl"), "killer0");
	EXPECT_EQ(text("KILLER.mc_kill01.lbl_killer.lbl_killed.lbl"), "victim");
	EXPECT_FALSE(clip("KILLER.mc_kill01.lbl_message")->get_visible());

	// frames of 100 ms: the second line comes once the countdown ran out
	int shownAt[5] = {0, -1, -1, -1, -1};
	int t = 0;
	while (t < 6000)
	{
		t += 100;
		const size_t before = feed.GetPending().size();
		feed.Update(100);
		if (feed.GetPending().size() < before)
			shownAt[5 - before] = t;
		EXPECT_LE(feed.GetShown().size(), 3u);
	}
	EXPECT_EQ(shownAt[1], 1100);
	EXPECT_EQ(shownAt[2], 2200);
	EXPECT_GE(shownAt[3], 2500) << "the fourth waits until the first is removed";
	EXPECT_GE(shownAt[3] - shownAt[2], 1000);
	EXPECT_GE(shownAt[4] - shownAt[3], 1000);
	EXPECT_EQ(text("KILLER.mc_kill01.lbl_killer.lbl_killer.lbl"), "killer3") << "the line clips are taken in turn";
	EXPECT_TRUE(feed.GetPending().empty());
}

// The feed page of the HUD pages the content pack shares: the game plays a line's "hide" two
// seconds after showing it, and the line must then be gone from the play view until the next
// line shown in its clip brings it back.
TEST_F(HudLevel, SharedFeedLinesAreGoneAfterTheirHideAndBackWithTheNextLineInTheirClip)
{
	kvtest::SwfMenuMovie movie = hudMovie();
	for (const SwfMenuPage& shared : kvtest::gameplaymenus::hudPages())
		for (SwfMenuPage& p : movie.pages)
			if (p.name == "KILLER" && shared.name == p.name)
				p = shared;
	load(true, table(), {}, movie);
	Hud& hud = *HudUnderTest;
	for (int i = 0; i < 4; ++i)
		hud.StartKillMessage(("killer" + std::to_string(i)).c_str(), "victim", 3);
	// drawn: the clip and its shown part visible, at some opacity
	auto drawn = [&](const std::string& line) {
		vqswf::character* c = clip(("KILLER." + line).c_str());
		vqswf::character* part = clip(("KILLER." + line + ".lbl_killer").c_str());
		return c && part && c->get_visible() && part->get_visible() && c->get_cxform().m_[3][0] > 0 &&
		       part->get_cxform().m_[3][0] > 0;
	};
	// frames of 33 ms through the movie and the feed, as the level runs them
	int t = 0;
	auto runTo = [&](int end) {
		while (t < end)
		{
			hud.Update(33);
			t += 33;
		}
	};
	runTo(1000);
	EXPECT_TRUE(drawn("mc_kill01"));
	EXPECT_EQ(text("KILLER.mc_kill01.lbl_killer.lbl_killer.lbl"), "killer0");
	runTo(2400);
	EXPECT_FALSE(drawn("mc_kill01")) << "hidden two seconds after it was shown";
	EXPECT_TRUE(drawn("mc_kill02"));
	while (t < 6000 && !hud.KillPage->GetPending().empty())
		runTo(t + 33);
	ASSERT_TRUE(hud.KillPage->GetPending().empty()) << "the fourth line was never shown";
	EXPECT_EQ(text("KILLER.mc_kill01.lbl_killer.lbl_killer.lbl"), "killer3");
	runTo(t + 33);
	EXPECT_TRUE(drawn("mc_kill01")) << "the fourth line takes the first clip again, at " << t << " ms";
	EXPECT_FLOAT_EQ(clip("KILLER.mc_kill01")->get_cxform().m_[3][0], 1.0f);
}

TEST_F(HudLevel, JoinedLinesUseTheirTextAndNetworkNamesAreCutAtACharacterBoundary)
{
	JoinedFormat = "%s joined %s"; // asks for more than the name
	load(true, table());
	Hud& hud = *HudUnderTest;
	MenuKillMessage& feed = *hud.KillPage;
	// 14 bytes, then a two-byte character that does not fit in 15
	hud.StartLogInMessage("abcdefghijklmn\xC3\xA9xyz");
	hud.StartLogOutMessage("Bob");
	hud.StartKillMessage("Ann", "Bob", 2);
	feed.Update(33);
	EXPECT_EQ(text("KILLER.mc_kill01.lbl_message.lbl"), "%s joined %s") << "an unfit format is shown as it stands";
	EXPECT_FALSE(clip("KILLER.mc_kill01.lbl_killer")->get_visible());
	EXPECT_STREQ(feed.GetShown()[0]->killer, "abcdefghijklmn");

	// ClearKillMessages shows the pending lines and lets every line go
	hud.ClearKillMessages();
	EXPECT_TRUE(feed.GetPending().empty());
	EXPECT_TRUE(feed.GetShown().empty());
	EXPECT_EQ(text("KILLER.mc_kill02.lbl_message.lbl"), "Bob left");
	EXPECT_EQ(text("KILLER.mc_kill03.lbl_killer.lbl_killer.lbl"), "Ann");
}

// A kill line's picture: 8 for a head shot, 0 for a grenade, else the killer's weapon kind + 1
// (0 without a weapon); only two network players have a line.
TEST_F(HudLevel, KillLinesPictureTheirKillAndOnlyNetworkPlayersHaveOne)
{
	load(true, table());
	Hud& hud = *HudUnderTest;
	Character killer(LevelWorld), victim(LevelWorld);
	killer.SetCharacterName("Ann");
	victim.SetCharacterName("Bob");
	killer.SyncState = (unsigned char*)CustomAlloc(Character::SyncStateSize);
	victim.SyncState = (unsigned char*)CustomAlloc(Character::SyncStateSize);
	Weapon gun;
	gun.WeaponId = 4;
	struct Case
	{
		int hitKind;
		bool armed;
		int picture;
	} cases[] = {{1, true, 8}, {2, true, 0}, {0, true, 5}, {3, true, 5}, {0, false, 0}};
	const std::vector<KillMessage*>& pending = hud.KillPage->GetPending();
	for (const Case& c : cases)
	{
		victim.HitKind = c.hitKind;
		kvtest::PutInHand(killer, c.armed ? &gun : nullptr);
		hud.StartKillMessage(&killer, &victim);
		ASSERT_FALSE(pending.empty());
		EXPECT_EQ(pending.back()->weapon, c.picture) << c.hitKind << " " << c.armed;
		EXPECT_STREQ(pending.back()->killer, "Ann");
	}
	const size_t lines = pending.size();
	CustomFree(victim.SyncState);
	victim.SyncState = nullptr;
	hud.StartKillMessage(&killer, &victim);
	EXPECT_EQ(pending.size(), lines) << "a character of the level has no line";
	kvtest::PutInHand(killer, nullptr);
}

TEST_F(HudLevel, DeletedObjectsLeaveEveryHudField)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	GameObjectManager& objects = *LevelWorld->objects;
	GameObject* a = new GameObject();
	GameObject* b = new GameObject();
	objects.Add(a);
	objects.Add(b);
	hud.Lock.object = a;
	hud.Lock.pointCount = 3;
	hud.MeleeCandidate = a;
	hud.MeleeTarget = b;
	hud.ScreenTargets[0].object = b;
	hud.ScreenTargets[1].object = a;
	hud.ScreenTargets[2].object = b;
	hud.ScreenTargetsUsed = 3;
	hud.ReticleTargets[0] = &hud.ScreenTargets[1];
	hud.ReticleTargets[1] = &hud.ScreenTargets[2];
	hud.ReticleTargetsUsed = 2;
	hud.GrenadeSlots[2] = a;
	hud.GrenadeCount = 1;
	// the targetter holds the weapon it draws the aiming cone of
	Weapon* gun = new Weapon();
	objects.Add(gun);
	ReticleTargetter targetter(8, *hud.Engine, nullptr);
	MenuControl* scheme = hud.ReticleTargetter;
	hud.ReticleTargetter = &targetter;
	targetter.AttachWeapon(gun);
	gun->RequestDelete();
	a->RequestDelete();
	objects.DeleteRequestedObjects();
	EXPECT_EQ(targetter.weapon, nullptr);
	hud.ReticleTargetter = scheme;
	EXPECT_EQ(hud.Lock.object, nullptr);
	EXPECT_EQ(hud.Lock.pointCount, 0);
	EXPECT_EQ(hud.MeleeCandidate, nullptr);
	EXPECT_EQ(hud.MeleeTarget, b);
	EXPECT_EQ(hud.ScreenTargetsUsed, 2);
	EXPECT_EQ(hud.ScreenTargets[1].object, b);
	ASSERT_EQ(hud.ReticleTargetsUsed, 1);
	EXPECT_EQ(hud.ReticleTargets[0], &hud.ScreenTargets[1]) << "follows its screen target";
	EXPECT_EQ(hud.GrenadeSlots[2], nullptr);
	EXPECT_EQ(hud.GrenadeCount, 0);
}

TEST_F(HudLevel, ObjectScriptsDriveTheMeterCountdownElementsAndDialogs)
{
	load(false, table());
	Structs::GameState record{};
	record.type = 3;
	record.subAutomat = -1;
	StateAutomat::Interface owner;
	StateAutomat flow(owner, nullptr);
	Gameplay level(flow, record);
	level.m_hud = HudUnderTest;
	Hud& hud = *HudUnderTest;
	GameObject o;
	o.ProcessScriptInstruction(149, 2000);
	EXPECT_EQ(hud.ActionMeterDuration, 2000);
	o.ProcessScriptInstruction(167, 90);
	o.ProcessScriptInstruction(169, 1);
	o.ProcessScriptInstruction(170, 0);
	EXPECT_EQ(hud.GetTimerRemaining(), 90000) << "seconds";
	EXPECT_TRUE(hud.TimerPaused);
	EXPECT_FALSE(hud.TimerVisible);

	struct Case
	{
		int code, arg, element, state;
	} cases[] = {{180, 0, 6, Hud::ELEMENT_OFF}, {182, 0, 5, Hud::ELEMENT_OFF}, {182, 1, 5, Hud::ELEMENT_NORMAL},
		{190, 1, 6, Hud::ELEMENT_BLINKING}, {195, 1, 10, Hud::ELEMENT_BLINKING}, {192, 0, 5, Hud::ELEMENT_NORMAL}};
	for (const Case& c : cases)
	{
		o.ProcessScriptInstruction(c.code, c.arg);
		EXPECT_EQ(hud.GetElementState(c.element), c.state) << c.code;
	}
	MenuControl* fire = hud.Engine->FindControlByName("Fire");
	EXPECT_FALSE(fire->IsVisible());
	o.ProcessScriptInstruction(211, 3);
	EXPECT_TRUE(fire->IsVisible() && fire->IsActive());
	EXPECT_EQ(fire->animIndex, 3);

	o.ProcessScriptInstruction(164, 0);
	EXPECT_EQ(o.DialogId, -1) << "no line started yet, and no level to start from";
	o.ProcessScriptInstruction(163, 100);
	o.ProcessScriptInstruction(164, 0);
	EXPECT_EQ(o.DialogId, 101);
	ASSERT_NE(hud.DialogPage, nullptr);
	EXPECT_EQ(hud.DialogPage->GetTextId(), 101);
	// without a line started, the level's first one
	GameObject speaker(GameObject::TYPE_OBJECT, LevelWorld);
	LevelWorld->firstDialogLine = 7;
	speaker.ProcessScriptInstruction(164, 0);
	EXPECT_EQ(speaker.DialogId, 7);
	EXPECT_EQ(hud.DialogPage->GetTextId(), 7);
	// the line after the last int stays there
	o.ProcessScriptInstruction(163, INT_MAX);
	o.ProcessScriptInstruction(164, 0);
	EXPECT_EQ(o.DialogId, INT_MAX);
	// a countdown of seconds below what an int holds in milliseconds runs out at once
	o.ProcessScriptInstruction(167, INT_MIN / 100);
	hud.UpdateTimer(33);
	EXPECT_EQ(hud.GetTimerRemaining(), 0);
	// seconds past what an int holds in milliseconds: the longest countdown
	o.ProcessScriptInstruction(167, INT_MAX / 100);
	EXPECT_EQ(hud.GetTimerRemaining(), INT_MAX);
	level.m_hud = nullptr;
}

TEST_F(HudLevel, DamageOverlayFollowsHitsAndHealthAndTheFlashFadesInAboutASecond)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	Character player(LevelWorld);
	player.Health = 100;
	player.MaxHealth = 100;
	hud.AttachCharacter(&player);
	MenuControl* damage = hud.Engine->FindControlByName("damage_overlay");
	hud.DamageOverlay_Hit();
	EXPECT_EQ(hud.DamageOverlayLevel, 17);
	EXPECT_EQ(hud.RecenterTimer, 3000);
	hud.RefreshOverlays(33);
	EXPECT_EQ(hud.DamageOverlayLevel, 12) << "back toward full health's 0 by 5";
	EXPECT_EQ(damage->animIndex, 0);
	EXPECT_EQ(damage->GetAlpha(), (int)(12 / 70.0f * 0.8f * 255));

	player.Health = 30;
	for (int i = 0; i < 20; ++i)
		hud.RefreshOverlays(33);
	EXPECT_EQ(hud.DamageOverlayLevel, 70);
	EXPECT_EQ(damage->animIndex, 1) << "at 30 % health or less";
	EXPECT_EQ(damage->GetAlpha(), 127);
	player.Health = 0;
	for (int i = 0; i < 10; ++i)
		hud.RefreshOverlays(33);
	EXPECT_EQ(damage->GetAlpha(), 255);

	hud.Flash();
	int frames = 0;
	while (hud.FlashOverlayAlpha > 0 && frames < 100)
	{
		hud.RefreshOverlays(33);
		++frames;
	}
	EXPECT_NEAR(frames * 33, 850, 40) << "fades at 10 every thirtieth of a second";
	EXPECT_EQ(hud.Engine->FindControlByName("flash_overlay")->GetAlpha(), 0);
	hud.AttachCharacter(nullptr);
}

TEST_F(HudLevel, DirectionsFallInTheirSectorAndGrenadesAreListedOnceAndNeverInAMatch)
{
	struct Case
	{
		float degrees;
		int sector;
	} cases[] = {{0, 2}, {22, 2}, {23, 3}, {45, 3}, {180, 6}, {270, 0}, {315, 1}, {337, 1}, {338, 2}, {360, 2},
		{-45, 1}, {NAN, 2}, {INFINITY, 2}};
	for (const Case& c : cases)
		EXPECT_EQ(Hud::SectorOf(c.degrees), c.sector) << c.degrees;
	for (float huge : {1e30f, -1e30f, 3e9f})
	{
		const int sector = Hud::SectorOf(huge);
		EXPECT_TRUE(sector >= 0 && sector < 8) << huge;
	}

	load(false, table());
	Hud& hud = *HudUnderTest;
	hud.DamageDirectionAdd(0);
	EXPECT_EQ(hud.GetDamageDirection(2), 1000);
	hud.RefreshDamageDirection(400);
	EXPECT_EQ(hud.GetDamageDirection(2), 600);
	EXPECT_EQ(hud.GetDamageDirection(9), 0);

	std::vector<GameObject*> grenades;
	for (int i = 0; i < 6; ++i)
		grenades.push_back(new GameObject());
	for (int i = 0; i < 5; ++i)
		EXPECT_TRUE(hud.AddGrenadeInProximity(grenades[i]));
	EXPECT_FALSE(hud.AddGrenadeInProximity(grenades[5])) << "five slots";
	EXPECT_FALSE(hud.AddGrenadeInProximity(grenades[0])) << "listed once";
	EXPECT_EQ(hud.GrenadeCount, 5);
	EXPECT_TRUE(hud.HasGrenadeInProximity());
	EXPECT_TRUE(hud.Engine->FindControlByName("GrenadeThrowback")->IsVisible());
	hud.RemoveGrenadeInProximity(grenades[1]);
	EXPECT_EQ(hud.GrenadeCount, 4);
	EXPECT_EQ(hud.GrenadeSlots[1], nullptr);
	for (int i = 0; i < 5; ++i)
		hud.RemoveGrenadeInProximity(grenades[i]);
	hud.UpdateGrenadesInProximity(33);
	EXPECT_EQ(hud.GrenadeCount, 0);
	EXPECT_FALSE(hud.Engine->FindControlByName("GrenadeThrowback")->IsVisible());
	hud.Multiplayer = true;
	EXPECT_FALSE(hud.AddGrenadeInProximity(grenades[0])) << "no warnings in a match";
	for (GameObject* g : grenades)
		delete g;
}

TEST_F(HudLevel, CountdownShowsMinutesAndSecondsWhileItRunsAndIsVisible)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	Digits* minutes = static_cast<Digits*>(hud.Engine->FindControlByName("TimerMin"));
	Digits* seconds = static_cast<Digits*>(hud.Engine->FindControlByName("TimerSec"));
	ASSERT_TRUE(minutes && seconds);
	hud.StartTimer(90500);
	hud.Render();
	EXPECT_EQ(minutes->value, 1);
	EXPECT_EQ(seconds->value, 30);
	EXPECT_TRUE(minutes->GetParent()->IsVisible());
	hud.TimerVisible = false;
	hud.Render();
	EXPECT_FALSE(minutes->GetParent()->IsVisible());
	hud.TimerVisible = true;
	hud.StopTimer();
	hud.Render();
	EXPECT_FALSE(minutes->GetParent()->IsVisible()) << "no countdown runs";
}

TEST_F(HudLevel, CameraStickTurnsThePlayerAtItsFactorHalvedOverATargetAndPitchRecenters)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	Character player(LevelWorld);
	hud.AttachCharacter(&player);
	Thumbstick* stick = static_cast<Thumbstick*>(hud.Engine->FindControlByName("Thumbstick_camera"));
	ASSERT_NE(stick, nullptr);
	auto step = [&] {
		hud.UpdateControls(33, false);
		hud.Render();
	};
	App->touchBegan(360, 200, 2);
	App->GetTouchScreen()->update(Now += 33);
	step();
	App->touchMoved(390, 200, 2);
	App->GetTouchScreen()->update(Now += 33);
	step();
	const float axis = stick->Get_Thumbstick_AxisValues().X;
	ASSERT_GT(axis, 0);
	float yaw = player.GetRotation().Y;
	step();
	EXPECT_NEAR(player.GetRotation().Y - yaw, 0.1f * axis, 1e-5) << "0.1 of the stick a frame";
	GameObject target;
	hud.TargetUnderReticle = &target;
	yaw = player.GetRotation().Y;
	step();
	EXPECT_NEAR(player.GetRotation().Y - yaw, 0.05f * axis, 1e-5) << "half speed over a target";
	hud.TargetUnderReticle = nullptr;

	// a yaw far out of range comes back into [-pi, pi] in one step
	player.SetRotation(ruv::core::vector3df(0, 1e30f, 0));
	step();
	EXPECT_LE(std::fabs(player.GetRotation().Y), (float)M_PI + 1e-5f);
	App->touchEnded(390, 200, 2);
	App->GetTouchScreen()->update(Now += 33);
	step();
	step();

	// three idle seconds later the pitch drifts to rest by 0.0075 a frame
	hud.Pitch = 0.5f;
	for (int i = 0; i < 95; ++i)
		step();
	EXPECT_EQ(hud.RecenterTimer, 0);
	const float pitch = hud.Pitch;
	step();
	EXPECT_NEAR(pitch - hud.Pitch, 0.0075f, 1e-6);
	for (int i = 0; i < 200; ++i)
		step();
	EXPECT_NEAR(hud.Pitch, -0.105f, 1e-5);
	hud.AttachCharacter(nullptr);
}

TEST_F(HudLevel, HudEventsPauseToggleTheDrawingAndTheStatisticsAndSkipTheCutscene)
{
	load(true, table());
	Hud& hud = *HudUnderTest;
	hud.SetEvent(15);
	hud.SetEvent(26);
	const bool drawing = App->DrawGUI;
	hud.UpdateControls(33, false);
	EXPECT_NE(App->DrawGUI, drawing);
	EXPECT_TRUE(hud.StatisticsRequested);
	EXPECT_FALSE(hud.DetectEvent(26, false)) << "consumed";

	hud.UpdateMPControlsFromDeadState(33);
	EXPECT_TRUE(hud.DeadLayout);
	EXPECT_FALSE(hud.StatisticsRequested);
	EXPECT_FALSE(hud.Engine->FindControlByName("Fire")->IsVisible());
	hud.UpdateControls(33, false);
	EXPECT_FALSE(hud.DeadLayout);
	EXPECT_TRUE(hud.Engine->FindControlByName("Fire")->IsVisible()) << "shown again after the respawn";

	hud.SetEvent(24);
	hud.UpdateControls(33, false);
	EXPECT_TRUE(hud.IsPaused());
	hud.UnPause(true);

	hud.StartCutscene();
	MenuControl* skip = hud.Engine->FindControlByName("SkipCutscene");
	EXPECT_TRUE(skip->IsVisible() && skip->IsActive());
	EXPECT_EQ(hud.Engine->FindControlByName("cutscene_bars")->animIndex, 4) << "the bars come in";
	hud.SetEvent(25);
	hud.UpdateControls(33, true);
	EXPECT_EQ(hud.CutsceneFade, 5);
	EXPECT_FALSE(skip->IsVisible() || skip->IsActive());
	int steps = 1;
	while (hud.CutsceneFade < 255 && steps < 50)
	{
		hud.UpdateControls(33, true);
		++steps;
	}
	EXPECT_EQ(steps, 11) << "from 5 by 25 a frame up to full";
	hud.Render();
	EXPECT_FALSE(hud.ObjectivePage->IsVisible()) << "the fade covers the pages";
	hud.EndCutscene();
	EXPECT_EQ(hud.Engine->FindControlByName("cutscene_bars")->animIndex, 5) << "the bars go out";

	hud.StartActionMeter(100);
	hud.UpdateControls(50, false);
	EXPECT_FLOAT_EQ(hud.GetActionMeterPct(), 0.5f);
	hud.UpdateControls(80, false);
	EXPECT_FLOAT_EQ(hud.GetActionMeterPct(), 1.0f);
}

// The player of a campaign level, a gun in hand (rounds 3 of 10, a reserve of 20) and grenades.
class PlayerControls : public HudLevel
{
protected:
	void SetUp() override
	{
		HudLevel::SetUp();
		load(false, table());
		Player = new Character(LevelWorld);
		Player->PlayerFlag = true;
		Player->Ammo = Reserve;
		Player->Grenades = 2;
		Player->FlashGrenades = 1;
		Gun.Owner = Player;
		Gun.MaxAmmo = 10;
		Gun.Ammo = 3;
		kvtest::PutInHand(*Player, &Gun);
		HudUnderTest->AttachCharacter(Player);
		Settings = GameSettings::GetInstance();
		Settings->AutoAimGrenade = false;
	}

	void TearDown() override
	{
		Settings->AutoAimGrenade = true;
		HudUnderTest->AttachCharacter(nullptr);
		kvtest::PutInHand(*Player, nullptr);
		Gun.Owner = nullptr;
		Player->Ammo = nullptr;
		Player->GrenadeInHand = nullptr;
		delete Player;
		HudLevel::TearDown();
	}

	//! The events raised, then one control step.
	void step(std::initializer_list<int> events = {})
	{
		for (int e : events)
			HudUnderTest->SetEvent(e);
		HudUnderTest->UpdateControls(33, false);
	}

	MenuControl* control(const char* name) const { return HudUnderTest->Engine->FindControlByName(name); }

	int Reserve[Character::AmmoTypes] = {20, 0, 0, 0};
	Weapon Gun;
	Character* Player = nullptr;
	GameSettings* Settings = nullptr;
};

TEST_F(PlayerControls, CrouchActsBesideTheOneMainActionAndFireTakesPrecedenceOverReload)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	step({0, 3});
	EXPECT_TRUE(c.IsPressingTrigger()) << "fire";
	EXPECT_TRUE(c.IsCrouched()) << "and crouch in the same frame";
	EXPECT_TRUE(hud.FiredThisFrame);
	EXPECT_EQ(hud.RecenterTimer, 3000);
	step();
	EXPECT_FALSE(c.IsPressingTrigger()) << "the trigger is held only while the fire event keeps coming";
	EXPECT_FALSE(hud.FiredThisFrame);

	step({0, 12});
	EXPECT_TRUE(c.IsPressingTrigger());
	EXPECT_FALSE(c.IsPerformingAction_Reload()) << "reload waits behind fire";
	EXPECT_TRUE(hud.DetectEvent(12, false));
	step();
	EXPECT_TRUE(c.IsPerformingAction_Reload()) << "and acts in the next frame";
	step({0});
	EXPECT_FALSE(c.IsPerformingAction_Reload()) << "firing with rounds left cuts the reload";

	// a reload of the weapon kind that is never cut: crouch and fire leave it running
	Gun.WeaponId = Hud::UninterruptedReloadWeapon;
	step({12});
	ASSERT_TRUE(c.IsPerformingAction_Reload());
	step({3});
	EXPECT_TRUE(c.IsCrouched()) << "no stand during that reload";
	EXPECT_TRUE(c.IsPerformingAction_Reload());
	c.EndAction();
	step({3});
	EXPECT_FALSE(c.IsCrouched());
	Gun.Ammo = Gun.MaxAmmo;
	step({12});
	EXPECT_FALSE(c.IsPerformingAction()) << "a full magazine is not reloaded";

	// the first generic action raised acts; the others wait
	step({6, 5});
	EXPECT_TRUE(c.IsPerformingAction_Generic(1));
	EXPECT_TRUE(hud.DetectEvent(6, false));
	c.EndAction();
	step();
	EXPECT_TRUE(c.IsPerformingAction_Generic(2));
	c.EndAction();

	step({21});
	EXPECT_EQ(c.GetCurrentGrenadeId(), 1) << "the selected grenade switches";

	// an enemy in reach: the melee button strikes, and nothing else does
	Character enemy(LevelWorld);
	c.EnemyInMelee = &enemy;
	step();
	EXPECT_FALSE(c.IsPerformingAction_Melee());
	step({8});
	EXPECT_TRUE(c.IsPerformingAction_Melee());
	c.EndAction();
	c.EnemyInMelee = nullptr;
	for (int e : {-1, 27, 1000})
	{
		hud.SetEvent(e);
		EXPECT_FALSE(hud.DetectEvent(e, false)) << e;
	}
}

// Every way out of the action step leaves no trigger held behind it: a pause, and a cutscene.
TEST_F(PlayerControls, APauseOrACutsceneReleasesTheTrigger)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	for (bool withMenu : {false, true})
	{
		step({0});
		ASSERT_TRUE(c.IsPressingTrigger());
		hud.Pause(withMenu);
		EXPECT_FALSE(c.IsPressingTrigger()) << withMenu;
		hud.UnPause(withMenu);
	}
	step({0});
	ASSERT_TRUE(c.IsPressingTrigger());
	hud.UpdateControls(33, true);
	EXPECT_FALSE(c.IsPressingTrigger()) << "in a cutscene";
}

// A turret offers the tank shells' button only to a character that can fire them; the foot
// display leaves the button as the turret left it.
TEST_F(PlayerControls, ATurretOffersTankShellsOnlyToACharacterThatCanFireThem)
{
	Hud& hud = *HudUnderTest;
	MenuControl* tank = control("tank_grenade_fire");
	ASSERT_TRUE(tank);
	tank->SetVisible(false);
	hud.ActivateTurretDisplay();
	EXPECT_FALSE(tank->IsVisible());
	hud.ActivateNormalDisplay();
	Player->TankGrenadeFlag = true;
	hud.ActivateTurretDisplay();
	EXPECT_TRUE(tank->IsVisible());
	EXPECT_FALSE(control("grenade_selector")->IsVisible());
	hud.ActivateNormalDisplay();
	EXPECT_TRUE(tank->IsVisible()) << "left as it is";
	EXPECT_TRUE(control("grenade_selector")->IsVisible());
}

// A tree pushed and popped over the HUD's while the player sits on a turret: the HUD takes its
// controls again, and the stick and the reticles it drives stay the turret's.
TEST_F(PlayerControls, OnATurretATreeChangeKeepsTheTurretsStickAndReticles)
{
	Hud& hud = *HudUnderTest;
	Player->OnTurret = true;
	hud.ActivateTurretDisplay();
	ASSERT_EQ(hud.Reticle, control("ReticleTurret"));
	hud.Engine->FindControlByName("Fire")->ProcessScriptInstruction(33, SchemeTrees + 1, nullptr);
	step();
	hud.FireButton->ProcessScriptInstruction(35, 0, nullptr);
	step();
	ASSERT_EQ(hud.Engine->Size(), 1);
	EXPECT_EQ(hud.Reticle, control("ReticleTurret"));
	EXPECT_EQ(hud.ReticleBase, control("ReticleTurretBase"));
	EXPECT_EQ(hud.ReticleTarget, control("ReticleTurretTarget"));
	EXPECT_EQ(hud.ThumbstickCamera, control("Thumbstick_turret"));
	Player->OnTurret = false;
	hud.ActivateNormalDisplay();
	EXPECT_EQ(hud.Reticle, control("Reticle"));
}

// The slot pictures: the slot in use, each slot's weapon with something left to fire or
// not, an empty second slot for a single weapon, none on a turret; and the selected
// grenade kind, two pictures on when none is left.
TEST_F(PlayerControls, WeaponSlotsAndTheSelectedGrenadeShowWhatThePlayerCarries)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	MenuControl* active = control("active_weapon_slot");
	MenuControl* first = control("weapon_slot1");
	MenuControl* second = control("weapon_slot2");
	MenuControl* grenade = control("active_grenade");
	ASSERT_TRUE(active && first && second && grenade);
	c.Health = 100;
	Gun.WeaponId = 3;
	hud.Render();
	EXPECT_EQ(control("weapon_selector")->animIndex, 3) << "the weapon's kind, not its object type";
	EXPECT_TRUE(active->IsVisible() && first->IsVisible() && second->IsVisible());
	EXPECT_EQ(active->animIndex, 0);
	EXPECT_EQ(first->animIndex, 1) << "rounds left";
	EXPECT_EQ(second->animIndex, 0) << "one weapon: the second slot is empty";
	Gun.Ammo = 0;
	Reserve[0] = 0;
	hud.Render();
	EXPECT_EQ(first->animIndex, 2) << "nothing left to fire";

	// two weapons, the second slot in use: slot 1 holds the other (empty), slot 2 the gun in hand
	Weapon other;
	Weapon* carried[2] = {&Gun, &other};
	int unlocked[2] = {1, 1};
	c.Weapons = carried;
	c.UnlockedFlags = unlocked;
	c.WeaponCount = c.AvailableWeaponCount = 2;
	c.CurrentWeaponSlot = 0;
	c.WeaponSlotIndex = 1;
	Gun.Ammo = 3;
	hud.Render();
	EXPECT_EQ(active->animIndex, 1);
	EXPECT_EQ(first->animIndex, 2);
	EXPECT_EQ(second->animIndex, 1);
	c.OnTurret = true;
	hud.Render();
	EXPECT_FALSE(active->IsVisible() || first->IsVisible() || second->IsVisible()) << "none on a turret";
	c.OnTurret = false;
	c.Weapons = nullptr;
	c.UnlockedFlags = nullptr;
	c.WeaponCount = c.AvailableWeaponCount = 0;

	struct Case
	{
		int kind, frags, flashes, picture;
	} cases[] = {{0, 2, 0, 0}, {0, 0, 1, 2}, {1, 0, 1, 1}, {1, 2, 0, 3}};
	for (const Case& k : cases)
	{
		c.GrenadeKind = k.kind;
		c.Grenades = k.frags;
		c.FlashGrenades = k.flashes;
		hud.Render();
		EXPECT_EQ(grenade->animIndex, k.picture) << k.kind << " " << k.frags << " " << k.flashes;
	}
}

TEST_F(PlayerControls, GrenadeButtonsAimReleaseThrowAndThrowBack)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	MenuControl* aim = control("grenadeThrow");
	MenuControl* move = control("Thumbstick_move");
	step({17});
	EXPECT_TRUE(c.IsPerformingAction_GrabGrenade());
	EXPECT_TRUE(aim->IsActive() && aim->IsVisible()) << "the throw control is on";
	EXPECT_FALSE(move->IsActive() || move->touchEnabled) << "the move stick is held";
	EXPECT_TRUE(move->IsVisible()) << "and stays in sight";

	// a reload while aiming puts the grenade away
	step({12});
	EXPECT_TRUE(c.IsPerformingAction_ReleaseGrenade());
	EXPECT_FALSE(aim->IsActive() || aim->IsVisible());
	EXPECT_TRUE(move->IsActive() && move->touchEnabled);
	c.EndAction();

	// the grabbed grenade is thrown at the screen point
	step({17});
	GameObject grenade;
	c.GrenadeInHand = &grenade;
	step({23});
	EXPECT_TRUE(c.IsPerformingAction_ThrowGrenade());
	EXPECT_FALSE(aim->IsVisible());
	EXPECT_TRUE(move->touchEnabled);
	c.EndAction();
	c.GrenadeInHand = nullptr;

	// with the grenade auto-aim option the button throws at once; without grenades nothing
	Settings->AutoAimGrenade = true;
	step({17});
	EXPECT_TRUE(c.IsPerformingAction_ThrowGrenade());
	c.EndAction();
	c.Grenades = 0;
	step({17});
	EXPECT_FALSE(c.IsPerformingAction());

	// two grenades came near, the first is gone: the throw-back takes the other
	GameObject first, second;
	ASSERT_TRUE(hud.AddGrenadeInProximity(&first));
	ASSERT_TRUE(hud.AddGrenadeInProximity(&second));
	hud.RemoveGrenadeInProximity(&first);
	step({19});
	EXPECT_TRUE(c.IsPerformingAction_ThrowGrenade());
	EXPECT_EQ(c.GrenadeInHand, &second);
	EXPECT_EQ(hud.GrenadeCount, 0);
	EXPECT_EQ(hud.GrenadeSlots[1], nullptr);
	c.EndAction();
	step({19});
	EXPECT_FALSE(c.IsPerformingAction()) << "nothing near: nothing thrown";
	c.GrenadeInHand = nullptr;
	second.SetOwner(nullptr);
}

TEST_F(PlayerControls, MoveStickWalksThePlayerSlowedByTheWeaponAndNotOnATurret)
{
	Character& c = *Player;
	App->touchBegan(100, 200, 3);
	App->GetTouchScreen()->update(Now += 33);
	step();
	App->touchMoved(130, 200, 3);
	App->GetTouchScreen()->update(Now += 33);
	step();
	Thumbstick* stick = static_cast<Thumbstick*>(control("Thumbstick_move"));
	const ruv::core::vector2df axes = stick->Get_Thumbstick_AxisValues();
	ASSERT_GT(axes.X, 0);
	step();
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_DIRECT_MOVE);
	EXPECT_NEAR(c.SpeedFactor, axes.getLength(), 1e-5);
	Gun.MovementPenalty = 0.25f;
	step();
	EXPECT_NEAR(c.SpeedFactor, 0.75f * axes.getLength(), 1e-5) << "the weapon's penalty";

	// on a turret the stick neither moves nor stops the character
	c.OnTurret = true;
	c.ActiveCommand = Character::COMMAND_GO_TO;
	App->touchEnded(130, 200, 3);
	App->GetTouchScreen()->update(Now += 33);
	step();
	step();
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_GO_TO);
	c.OnTurret = false;
	step();
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_NONE) << "an idle stick stops the walk";
}

TEST_F(PlayerControls, CoverPushesShowTheRefusalAndPullingBackOrASidestepLeaveTheCoverState)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	// a high cover the player faces, its front right ahead: it cannot be left over the top
	CoverZone zone(nullptr, *LevelWorld);
	c.SetCoverZone(&zone);
	c.SetIsInCoverSpot(true);
	c.CoverState = 1;
	MenuControl* red = control("CoverRed");
	const auto push = [&](int x, int y) {
		App->touchBegan(100, 200, 4);
		App->GetTouchScreen()->update(Now += 33);
		step();
		App->touchMoved((short)x, (short)y, 4);
		App->GetTouchScreen()->update(Now += 33);
		step();
		step();
	};
	const auto lift = [&](int x, int y) {
		App->touchEnded((short)x, (short)y, 4);
		App->GetTouchScreen()->update(Now += 33);
		step();
	};
	push(100, 170);
	EXPECT_TRUE(red->IsVisible()) << "pushing into a cover that cannot be left";
	EXPECT_TRUE(control("CoverHud")->IsVisible());
	EXPECT_TRUE(control("CoverProgressBar")->IsVisible());
	EXPECT_EQ(hud.CoverExitPush, 0);
	EXPECT_EQ(c.CoverState, 1);
	lift(100, 170);

	push(100, 230);
	EXPECT_EQ(c.CoverState, 0) << "pulling back";
	lift(100, 230);

	c.CoverState = 3;
	push(130, 200);
	EXPECT_EQ(c.CoverState, 0) << "a sidestep";
	lift(130, 200);

	// asking to leave over a high cover is refused for half a second
	red->SetVisible(false);
	step({11});
	EXPECT_TRUE(red->IsVisible());
	EXPECT_GT(hud.CoverRedTimer, 0);
	for (int i = 0; i < 16; ++i)
		step();
	EXPECT_FALSE(red->IsVisible()) << "hidden once the refusal ran out";
	c.SetCoverZone(nullptr);
	c.SetIsInCoverSpot(false);
}

TEST_F(PlayerControls, AmmunitionPickupShowsItsKindAndAmountOrTheFullText)
{
	Hud& hud = *HudUnderTest;
	hud.ShowAmmoPickup("shell", "+8");
	EXPECT_EQ(kvtest::labelFrame(clip("mc_ammo"), "shell"),
		static_cast<vqswf::sprite_instance*>(clip("mc_ammo"))->get_current_frame());
	EXPECT_EQ(text("AMMO.text_ammo"), "+8");
	EXPECT_EQ(static_cast<vqswf::sprite_instance*>(clip("AMMO"))->get_current_frame(),
		kvtest::labelFrame(clip("AMMO"), "show"));
	hud.ShowAmmoPickup("rocket", nullptr);
	EXPECT_EQ(text("AMMO.text_ammo"), "l4") << "a full reserve shows localized string 4";
}

// The player's controls where the level gives them something to act on: the gun's sight camera
// to zoom into, a low cover with open ground in front, a turret in hand.
class PlayerInScene : public PlayerControls
{
protected:
	void TearDown() override
	{
		Player->FirstPersonCamera = nullptr;
		Player->OnTurret = false;
		Player->SetCoverZone(nullptr);
		Player->SetIsInCoverSpot(false);
		Gun.SightCamera = nullptr;
		Gun.TheWorld = nullptr;
		LevelWorld->sceneManager = nullptr;
		if (Scene)
			Scene->drop();
		if (Driver)
			Driver->drop();
		PlayerControls::TearDown();
	}

	//! A frame of the level's loop: the scene's clock, the control step, then the drawing, which
	//! takes the frame's turn input.
	void frame(std::initializer_list<int> events = {})
	{
		if (Scene)
			Scene->OnAnimate(Clock += 33);
		step(events);
		HudUnderTest->Render();
	}

	//! A finger put on a stick at (x, y), then moved by (dx, dy): the stick reads it from then on.
	void hold(long id, short x, short y, short dx, short dy)
	{
		App->touchBegan(x, y, id);
		App->GetTouchScreen()->update(Now += 33);
		frame();
		App->touchMoved((short)(x + dx), (short)(y + dy), id);
		App->GetTouchScreen()->update(Now += 33);
		frame();
	}

	void lift(long id, short x, short y)
	{
		App->touchEnded(x, y, id);
		App->GetTouchScreen()->update(Now += 33);
		frame();
		frame();
	}

	ruv::core::vector2df axes(const char* stick) const
	{
		return static_cast<Thumbstick*>(control(stick))->Get_Thumbstick_AxisValues();
	}

	//! The player's eye and the gun's sight camera in a scene over the null driver, the eye active.
	void sightScene()
	{
		Driver = ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(480, 320));
		Scene = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
		Scene->Init(nullptr, nullptr);
		LevelWorld->sceneManager = Scene;
		const ruv::core::vector3df eye(0, 40, 0), ahead(0, 40, 100);
		Player->FirstPersonCamera = Scene->addCameraSceneNode(nullptr, eye, ahead);
		Gun.SightCamera = Scene->addCameraSceneNode(nullptr, eye + ruv::core::vector3df(0, 0, 10), ahead);
		Gun.TheWorld = LevelWorld;
		Scene->setActiveCamera(Player->FirstPersonCamera);
		Scene->OnAnimate(Clock);
	}

	//! One open walk grid of tiles of 50 at height 0 from the origin.
	void openGround(int tiles)
	{
		std::string bytes = kvtest::WalkGridWriter::open(tiles, tiles, 50).build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		World& level = *LevelWorld;
		level.walkGridCount = 1;
		level.walkGrids = new PathFindingGrid*[1];
		level.walkGrids[0] = new PathFindingGrid(stream, nullptr);
		level.pathFinding = new PathFinding(1, level.walkGrids, 65, level);
	}

	// the frame factor of a 33 ms frame
	const float FrameFactor = 33 / 33.333332f;
	ruv::video::IVideoDriver* Driver = nullptr;
	CustomSceneManager* Scene = nullptr;
	unsigned Clock = 1000;
};

// Each attacker of the player lights the arrow of its sector, seen from the view, for a second:
// ahead 2, behind 6, and the sectors between count toward the view's right (4), away from its
// left (0). The view looks along +z, which shows +x on its left (the pixels of it are judged where
// a level is played).
TEST_F(PlayerInScene, AttackersLightTheArrowOfTheirSectorForASecond)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	sightScene();
	GameObject ahead, left, right, behind;
	ahead.SetPosition(ruv::core::vector3df(0, 0, 300));
	left.SetPosition(ruv::core::vector3df(300, 0, 0));
	right.SetPosition(ruv::core::vector3df(-300, 0, 0));
	behind.SetPosition(ruv::core::vector3df(0, 0, -300));
	for (GameObject* a : {&ahead, &left, &behind})
		c.AddAttacker(a);
	hud.RefreshDamageDirection(33);
	for (int sector = 0; sector < 8; ++sector)
		EXPECT_EQ(hud.GetDamageDirection(sector), sector == 2 || sector == 0 || sector == 6 ? 967 : -33) << sector;
	c.ClearAttackers();
	c.AddAttacker(&right);
	hud.RefreshDamageDirection(33);
	EXPECT_EQ(hud.GetDamageDirection(4), 1000 - 33) << "the right's sector";
	EXPECT_EQ(hud.GetDamageDirection(0), 1000 - 66) << "the left's counts down";
	c.ClearAttackers();
	hud.RefreshDamageDirection(500);
	EXPECT_EQ(hud.GetDamageDirection(2), 434) << "counts down once the attack is over";
}

// An enemy attacked from behind and off the screen draws the aim to the screen's edge on his side:
// the view (along +z) shows -x on its right, +x on its left.
TEST_F(PlayerInScene, AMeleeTargetOffTheScreenIsAimedAtTheEdgeOnItsSide)
{
	Hud& hud = *HudUnderTest;
	sightScene();
	ASSERT_NE(hud.Reticle, nullptr);
	GameObject target;
	const struct
	{
		float x, edge;
	} cases[] = {{-300, 480}, {300, 0}};
	for (const auto& c : cases)
	{
		target.SetPosition(ruv::core::vector3df(c.x, 0, -100));
		hud.MeleeTarget = &target;
		hud.UpdateAutoAim();
		EXPECT_EQ(hud.Lock.object, &target) << c.x;
		EXPECT_EQ(hud.Lock.pointCount, 1) << c.x;
		EXPECT_EQ(hud.Lock.aimX[0], c.edge) << c.x;
	}
	hud.MeleeTarget = nullptr;
	hud.Lock = Hud::LockTarget();
	Player->SetShootTarget(nullptr);
}

TEST_F(PlayerInScene, IronSightDriftsTheViewWhileTheZoomRunsAndSlowsBothSticks)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	sightScene();
	// Frames while the zoom runs, checked for the view's drift a frame (pitch, yaw); the count of
	// frames that drifted.
	const auto zoom = [&](float pitchStep, float yawStep) {
		int drifted = 0;
		for (int i = 0; i < 20 && hud.IronSightTransition; ++i)
		{
			const float pitch = hud.Pitch, yaw = c.GetRotation().Y;
			frame();
			if (!hud.IronSightTransition)
			{
				EXPECT_EQ(c.GetRotation().Y, yaw) << "no drift once the zoom is done";
				break;
			}
			++drifted;
			EXPECT_NEAR(hud.Pitch - pitch, pitchStep * FrameFactor, 1e-6) << "frame " << i;
			EXPECT_NEAR(c.GetRotation().Y - yaw, yawStep * FrameFactor, 1e-6) << "frame " << i;
		}
		return drifted;
	};

	frame({22});
	ASSERT_TRUE(c.IsInIronSight()) << "the zoom heads for the gun's sight";
	EXPECT_EQ(hud.IronSightWindow, 750);
	// in: down and right; a zoom of 250 ms is done at the eighth frame of 33 ms
	EXPECT_EQ(zoom(-0.0095f, 0.0095f), 7);
	EXPECT_FALSE(hud.IronSightTransition);
	EXPECT_EQ(Scene->getActiveCamera(), Gun.GetCamera());

	// through the sight the move stick counts 0.4 (the character halves its own sight walk again)
	hold(3, 100, 200, 30, 0);
	const ruv::core::vector2df move = axes("Thumbstick_move");
	ASSERT_GT(move.X, 0);
	frame();
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_DIRECT_MOVE);
	EXPECT_NEAR(c.SpeedFactor, 0.4f * 0.5f * move.getLength(), 1e-5);
	lift(3, 130, 200);
	// and the camera stick turns at 0.03 of the stick instead of 0.1
	hold(2, 360, 200, 30, 0);
	const float turn = axes("Thumbstick_camera").X;
	ASSERT_GT(turn, 0);
	const float yaw = c.GetRotation().Y;
	frame();
	EXPECT_NEAR(c.GetRotation().Y - yaw, 0.03f * turn, 1e-5);
	lift(2, 390, 200);

	// out: up and left while the view zooms back to the eye
	frame({22});
	EXPECT_FALSE(c.IsInIronSight());
	EXPECT_EQ(hud.IronSightWindow, 0);
	EXPECT_EQ(zoom(0.0095f, -0.0095f), 7);
	EXPECT_EQ(Scene->getActiveCamera(), c.GetFirstPersonCamera());
}

TEST_F(PlayerInScene, PushingOutOfALowCoverForMoreThanAQuarterSecondLeavesItOverTheTop)
{
	Hud& hud = *HudUnderTest;
	Character& c = *Player;
	openGround(60);
	// a low cover facing +z, its front 10 ahead of the player: ground 217 ahead to land on
	CoverZone zone(nullptr, *LevelWorld);
	zone.Low = true;
	zone.BoxMin = ruv::core::vector3df(450, -1, 450);
	zone.BoxMax = ruv::core::vector3df(550, 100, 510);
	c.Position = ruv::core::vector3df(500, 0, 500);
	c.SetCoverZone(&zone);
	c.SetIsInCoverSpot(true);
	c.CoverState = 1;
	ASSERT_TRUE(c.IsFacingCoverZone() && c.IsNearFrontCoverZone() && c.CanExitCoverFront());
	MenuControl* bar = control("CoverProgressBar");

	// The stick pushed into the cover; the exit push after each frame until the character leaves
	// or the frames run out.
	const auto push = [&](int frames) {
		std::vector<int> pushes;
		App->touchBegan(100, 200, 4);
		App->GetTouchScreen()->update(Now += 33);
		frame();
		App->touchMoved(100, 170, 4);
		App->GetTouchScreen()->update(Now += 33);
		for (int i = 0; i < frames && c.GetActiveCommand() != Character::COMMAND_EXIT_COVER_FRONT; ++i)
		{
			frame();
			pushes.push_back(hud.CoverExitPush);
			if (c.GetActiveCommand() != Character::COMMAND_EXIT_COVER_FRONT)
			{
				EXPECT_NE(c.GetActiveCommand(), Character::COMMAND_DIRECT_MOVE) << "no walk into the cover";
				EXPECT_TRUE(bar->IsVisible()) << "the bar runs down";
			}
		}
		return pushes;
	};

	// let go before the quarter second: the push starts again from nothing
	EXPECT_EQ(push(4), (std::vector<int>{33, 66, 99, 132}));
	lift(4, 100, 170);
	EXPECT_EQ(hud.CoverExitPush, 0);
	EXPECT_NE(c.GetActiveCommand(), Character::COMMAND_EXIT_COVER_FRONT);

	EXPECT_EQ(push(20), (std::vector<int>{33, 66, 99, 132, 165, 198, 231, 0})) << "over 250 ms at the eighth frame";
	EXPECT_EQ(c.GetActiveCommand(), Character::COMMAND_EXIT_COVER_FRONT);
	EXPECT_TRUE(c.IsInScriptedMode());
	EXPECT_FALSE(bar->IsVisible());
	EXPECT_FALSE(control("CoverHud")->IsVisible());
	lift(4, 100, 170);
}

TEST_F(PlayerInScene, OnATurretTheCameraStickTurnsTheTurretAndNotThePlayer)
{
	Character& c = *Player;
	Turret turret(nullptr, *LevelWorld);
	kvtest::PutInHand(c, &turret);
	c.OnTurret = true;
	const float yaw = c.GetRotation().Y;
	hold(2, 360, 200, 30, -20);
	const ruv::core::vector2df a = axes("Thumbstick_camera");
	ASSERT_GT(a.X, 0);
	ASSERT_NE(a.Y, 0);
	const ruv::core::vector3df before = turret.Inner;
	frame();
	const float pitchInput = (Settings->InvertedYAxis ? -1.0f : 1.0f) * a.Y;
	EXPECT_NEAR(turret.Inner.Y - before.Y, 0.06f * a.X * FrameFactor, 1e-6);
	EXPECT_NEAR(turret.Inner.X - before.X, -0.06f * pitchInput * FrameFactor, 1e-6);
	EXPECT_EQ(c.GetRotation().Y, yaw) << "the player's own view stays";
	lift(2, 390, 180);
	kvtest::PutInHand(c, &Gun);
}

// Heads projected straight onto the screen (x, then height), nothing behind
// the player; sight blocked for characters named in Blocked, models not drawn for those in
// NotDrawn.
class FlatProjection : public HudCharacterQueries
{
public:
	ruv::core::vector2df GetScreenPosition(World*, const ruv::core::vector3df& p) const override
	{
		return p.Z < 0 ? ruv::core::vector2df(-1, -1) : ruv::core::vector2df(p.X + 240, 300 - p.Y);
	}
	bool TestLineOfSight(const Character&, const Character& target, GameObject*& hit) const override
	{
		hit = nullptr;
		return Blocked.find(target.GetName()) == std::string::npos;
	}
	bool IsModelSynchronised(const Character&) const override { return true; }
	bool IsModelDrawn(const Character& c) const override { return NotDrawn.find(c.GetName()) == std::string::npos; }
	float GetHealth(const Character& c) const override { return (float)c.GetHealth(); }
	bool HasHealthBar(const Character&) const override { return true; }
	std::string Blocked;
	std::string NotDrawn;
};

class NameTags : public HudLevel
{
protected:
	void TearDown() override
	{
		HudCharacterQueries::Register(nullptr);
		HudLevel::TearDown();
	}

	Character* character(const char* name, float x, float z, int faction = Character::FACTION_GOOD)
	{
		Character* c = new Character(LevelWorld);
		c->SetName(name);
		c->SetCharacterName(name);
		c->SetPosition(ruv::core::vector3df(x, 0, z));
		c->Faction = faction;
		c->Health = 100;
		c->MaxHealth = 100;
		c->HeadNode = true;
		LevelWorld->objects->Add(c);
		return c;
	}

	//! A level with the player at the origin facing +z and the named characters.
	void level(const std::function<void()>& place, const kvtest::SwfMenuMovie& movie = hudMovie())
	{
		HudCharacterQueries::Register(&Queries);
		load(false, table(), {}, movie);
		Player = character("player", 0, 0);
		place();
		LevelWorld->CacheAllCharacters();
		HudUnderTest->AttachCharacter(Player);
		HudUnderTest->RefreshDisplayNamesBank();
	}

	vqswf::character* tagOf(const Character* c) const
	{
		for (const MenuDisplayName::CharacterTag& t : HudUnderTest->NamePage->GetTags())
			if (t.character == c)
				return t.instance ? t.instance->clip : nullptr;
		return nullptr;
	}

	FlatProjection Queries;
	Character* Player = nullptr;
};

TEST_F(NameTags, CharactersAheadAndInSightGetATagOverTheirHeadAtTheNextDecision)
{
	Character *ahead = nullptr, *aside = nullptr, *hidden = nullptr, *nameless = nullptr, *undrawn = nullptr;
	level([&] {
		ahead = character("Ahead", 100, 500);
		// in sight through the level, in a room drawn only through another way
		undrawn = character("Undrawn", 60, 400);
		// 61 degrees off the facing direction, seen from the player's head
		aside = character("Aside", 500 * std::sin(1.0647f), 500 * std::cos(1.0647f));
		hidden = character("Hidden", -50, 400);
		// an object's name alone is no name to show
		nameless = character("nameless_id", 50, 500);
		nameless->SetCharacterName(nullptr);
	});
	for (const MenuDisplayName::CharacterTag& t : HudUnderTest->NamePage->GetTags())
		EXPECT_NE(t.character, nameless) << "a character without a name has no tag";
	Queries.Blocked = "Hidden";
	Queries.NotDrawn = "Undrawn";
	MenuDisplayName& page = *HudUnderTest->NamePage;
	page.Update(1000);
	EXPECT_EQ(tagOf(ahead), nullptr) << "no decision before a second has passed";
	page.Update(33);
	vqswf::character* tag = tagOf(ahead);
	ASSERT_NE(tag, nullptr);
	EXPECT_TRUE(tag->get_visible());
	EXPECT_EQ(text("ALLIESNAME.allyName1.text_name"), "Ahead") << "the tag clips are lent in order";
	EXPECT_EQ(tagOf(aside), nullptr);
	EXPECT_EQ(tagOf(hidden), nullptr);
	EXPECT_EQ(tagOf(undrawn), nullptr) << "its model not drawn";
	// the head (a character without head bone: 15 up, raised by 24) projected, less the tag's
	// offsets (no video driver here: a viewport of width 0)
	const vqswf::matrix& m = tag->get_matrix();
	EXPECT_EQ(m.m_[0][2], (100 + 240 - 71) * 20.0f);
	EXPECT_EQ(m.m_[1][2], (300 - 39 + 12) * 20.0f);

	ahead->SetPosition(ruv::core::vector3df(0, 0, -300));
	page.Update(33);
	EXPECT_EQ(tagOf(ahead), nullptr) << "behind the camera: hidden at once";
	EXPECT_FALSE(tag->get_visible());
	EXPECT_FALSE(page.GetPoolEntry(0).inUse);
}

TEST_F(NameTags, AFlashHidesEveryTagInItsFrameAndTheClipsAreNeverLentPastTheMovies)
{
	std::vector<Character*> crowd;
	level([&] {
		for (int i = 0; i < 5; ++i)
			crowd.push_back(character(("Ally" + std::to_string(i)).c_str(), (float)(i * 20), 600));
	});
	MenuDisplayName& page = *HudUnderTest->NamePage;
	page.Update(1000);
	page.Update(33);
	int tagged = 0;
	for (Character* c : crowd)
		tagged += tagOf(c) != nullptr;
	EXPECT_EQ(tagged, 3) << "the movie holds three tag clips";
	EXPECT_EQ(tagOf(crowd[3]), nullptr);

	crowd[0]->Health = 50;
	HudUnderTest->UpdateCharaterHealthBar(crowd[0]);
	vqswf::character* bar = clip("ALLIESNAME.allyName1.HealthBar");
	ASSERT_NE(bar, nullptr);
	// the writer's clip has its first frame before the label's 20
	const int frames = bar->get_frame_count();
	EXPECT_GE(frames, 20);
	EXPECT_EQ(static_cast<vqswf::sprite_instance*>(bar)->get_current_frame(), frames / 2 - 1)
		<< "half of the frames, less one";

	HudUnderTest->FlashOverlayAlpha = 255;
	page.Update(33);
	for (Character* c : crowd)
		EXPECT_EQ(tagOf(c), nullptr) << "blinded";
	HudUnderTest->FlashOverlayAlpha = 0;
}

TEST_F(NameTags, ATaggedCharacterDeletedThroughTheManagerLeavesItsTag)
{
	Character *first = nullptr, *second = nullptr;
	level([&] {
		first = character("First", 0, 500);
		second = character("Second", 30, 500);
	});
	MenuDisplayName& page = *HudUnderTest->NamePage;
	page.Update(1000);
	page.Update(33);
	ASSERT_NE(tagOf(first), nullptr);
	vqswf::character* firstClip = tagOf(first);
	first->RequestDelete();
	LevelWorld->objects->DeleteRequestedObjects();
	LevelWorld->CacheAllCharacters();
	EXPECT_EQ(page.GetTags().size(), 2u) << "the player and the second";
	EXPECT_FALSE(firstClip->get_visible());
	for (int i = 0; i < 40; ++i)
		page.Update(100);
	EXPECT_NE(tagOf(second), nullptr);
	EXPECT_EQ(HudUnderTest->GetAttachedCharacter(), Player);
	Player->RequestDelete();
	LevelWorld->objects->DeleteRequestedObjects();
	EXPECT_EQ(HudUnderTest->GetAttachedCharacter(), nullptr);
	page.Update(1000);
	page.Update(33);
	EXPECT_EQ(tagOf(second), nullptr) << "no player, no tags";
}

// The tags drawn by the menus on the GL ES device, read back where the heads project.
class NameTagsGL : public NameTags
{
protected:
	void SetUp() override
	{
		NameTags::SetUp();
		if (startDevice(ruv::video::EDT_OGLES1))
			return;
		if (kvtest::glRequired())
			ADD_FAILURE() << "no OpenGL ES device";
		GTEST_SKIP() << "no OpenGL ES device";
	}
};

TEST_F(NameTagsGL, TagsAreDrawnOverTheProjectedHeads)
{
	const kvtest::RGBA green{0, 200, 0, 255};
	Character *left = nullptr, *right = nullptr;
	// heads 39 above the feet (no head bone: 15 up, the tag raised by 24): feet 13 above the ground
	// put a head at screen y 248
	level(
		[&] {
			left = character("Left", -140, 500);
			right = character("Right", 60, 500);
			left->SetPosition(ruv::core::vector3df(-140, 13, 500));
			right->SetPosition(ruv::core::vector3df(60, -27, 500));
		},
		hudMovie(kvtest::SwfColor{0, 200, 0, 255}));
	MenuDisplayName& page = *HudUnderTest->NamePage;
	page.Update(1000);
	page.Update(33);
	ASSERT_NE(tagOf(left), nullptr);
	ASSERT_NE(tagOf(right), nullptr);
	draw();
	// a tag's 160 by 20 clip stands 71 left of the head and (half the viewport's width less 12) above it
	const int half = (int)App->GetDevice()->getVideoDriver()->getViewPort().getWidth() / 2;
	const int leftX = -140 + 240 - 71, leftY = 248 - (half - 12);
	const int rightX = 60 + 240 - 71, rightY = 288 - (half - 12);
	EXPECT_TRUE(kvtest::near(at(leftX + 10, leftY + 10), green, 8)) << "the left tag at " << leftX << "," << leftY;
	EXPECT_TRUE(kvtest::near(at(rightX + 150, rightY + 10), green, 8)) << "the right tag";
	EXPECT_FALSE(kvtest::near(at(leftX - 4, leftY + 10), green, 8)) << "nothing left of the left tag";
	EXPECT_FALSE(kvtest::near(at(rightX + 10, rightY + 24), green, 8)) << "nothing below the right tag";

	// the character walks 50 to the right: its tag follows at the next frame
	right->SetPosition(ruv::core::vector3df(110, -27, 500));
	page.Update(33);
	draw();
	EXPECT_TRUE(kvtest::near(at(rightX + 50 + 150, rightY + 10), green, 8));
	EXPECT_FALSE(kvtest::near(at(rightX + 10, rightY + 10), green, 8)) << "the old place is empty";
}

} // namespace

// Detection zones are ellipses around the box, at least the minimum size of their type.
TEST_F(HudLevel, DetectionZonesAreEllipsesAroundTheBoxAtLeastTheirMinimum)
{
	load(false, table());
	Hud& hud = *HudUnderTest;
	Hud::LockTarget box;
	box.x0 = box.y0 = 100;
	box.x1 = box.y1 = 120;
	struct Case
	{
		float x, y;
		int type, scale;
		bool inside;
	} cases[] = {
		{149, 110, 0, 100, true}, {151, 110, 0, 100, false}, // 80 wide at least
		{110, 169, 0, 100, true}, {110, 171, 0, 100, false}, // 120 high at least
		{119, 110, 2, 100, true}, {121, 110, 2, 100, false}, // the box itself
		{121, 110, 2, 300, true}, {121, 110, 7, 300, false}, // other types ignore the scale
		{-1, 110, 2, 10000, false},                          // off the viewport
	};
	for (const Case& c : cases)
		EXPECT_EQ(hud.IsPointInHUDDetectionZone(box, c.x, c.y, c.type, c.scale), c.inside)
			<< c.x << "," << c.y << " type " << c.type;
	Hud::LockTarget dot;
	dot.x0 = dot.x1 = dot.y0 = dot.y1 = 50;
	EXPECT_FALSE(hud.IsPointInHUDDetectionZone(dot, 50, 50, 2, 100)) << "an empty zone holds nothing";
	EXPECT_FALSE(hud.CompareGameObjectDistanceFromMainCharacter(&dot, nullptr));
}
