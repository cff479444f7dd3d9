// The game's content pack as a whole: its program writes the same bytes run
// after run (and tells its size and time), the build put the same beside
// kelvara, the game's resource manager finds in it everything the game asks
// for, its sounds decode alike in the game's decoder and in SDL's, and its
// menu movie, read by the real SWF player, has the pages, labels, string
// keys and button commands the menus drive.

#include "community/CVido.h"
#include "community/graphics/CVidoResFile.h"
#include "game/app/Application.h"
#include "engine/device/VezirariDevice.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/app/CustomRuvFactory.h"
#include "game/objects/Character.h"
#include "game/objects/CharacterWeaponState.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectStateAnimId.h"
#include "game/objects/MoveState.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/io/ResStream.h"
#include "game/menu/SwfFileFunctions.h"
#include "game/net/DeviceDetails.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/Gameplay.h"
#include "game/sound/CSoundDecoderMSWAV.h"
#include "game/sprites/AnimObject.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "game/touch_controls/Digits.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "swf/io/vq_file.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/shape_character_def.h"
#include "swf/script/as_function.h"
#include "swf/script/as_value.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "tests/e2e/PackFolder.h"
#include "tests/game/support/NetTest.h"
#include "tests/support/ChildProcess.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/HudArt.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MatchPages.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MenuStrings.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/OnlineContent.h"
#include "tools/content/OptionsPage.h"
#include "tools/content/PackLevels.h"
#include "tools/content/PixelFont.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/MpDatagramWriter.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using kvcontent::ContentPack;

//! Every file below folder by its path from there, with its bytes.
void listFiles(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& out)
{
	DIR* dir = opendir((folder + "/" + prefix).c_str());
	if (!dir)
		return;
	while (dirent* e = readdir(dir))
	{
		const std::string name = e->d_name;
		if (name == "." || name == "..")
			continue;
		const std::string path = prefix.empty() ? name : prefix + "/" + name;
		struct stat info;
		if (stat((folder + "/" + path).c_str(), &info) != 0)
			continue;
		if (S_ISDIR(info.st_mode))
			listFiles(folder, path, out);
		else
			out[path] = kvtest::readFileBytes(folder + "/" + path);
	}
	closedir(dir);
}

TEST(ContentPack, ItsProgramWritesTheSameBytesEveryRunAndTellsItsSizeAndTime)
{
	const std::string dir = kvtest::makeTempDir();
	std::map<std::string, std::string> runs[2];
	for (int i = 0; i < 2; ++i)
	{
		const std::string out = dir + "/pack" + std::to_string(i);
		kvtest::ChildProcess program;
		ASSERT_TRUE(program.start(KV_CONTENT_PROGRAM, {}, dir + "/out.txt", dir + "/err.txt", {out}));
		ASSERT_TRUE(program.finish(120000));
		ASSERT_TRUE(WIFEXITED(program.status()) && WEXITSTATUS(program.status()) == 0) << program.errors();
		size_t files = 0, bytes = 0;
		long long ms = -1;
		ASSERT_EQ(std::sscanf(program.output().c_str(), "kelvara-content: %zu files, %zu bytes in %lld ms", &files,
					  &bytes, &ms),
			3)
			<< program.output();
		std::printf("content pack: %zu files, %zu bytes, written in %lld ms\n", files, bytes, ms);
		::testing::Test::RecordProperty("pack_files", (int)files);
		::testing::Test::RecordProperty("pack_bytes", (int)bytes);
		::testing::Test::RecordProperty("pack_ms_run" + std::to_string(i), (int)ms);
		listFiles(out, "", runs[i]);
		EXPECT_EQ(runs[i].size(), files);
	}
	ASSERT_FALSE(runs[0].empty());
	EXPECT_TRUE(runs[0] == runs[1]) << "two runs wrote different files";
	// the build's pack, which the other tests copy, is what the program writes now
	const std::string built = kvtest::builtPackFolder();
	if (!built.empty())
	{
		std::map<std::string, std::string> there;
		listFiles(built, "", there);
		std::string stale;
		for (const auto& f : runs[0])
			if (!there.count(f.first) || there[f.first] != f.second)
				stale += " " + f.first;
		for (const auto& f : there)
			if (!runs[0].count(f.first))
				stale += " " + f.first;
		EXPECT_EQ(stale, "") << "the build's pack in " << built << " differs from what the program writes";
	}

	// the program writes what the library makes
	const ContentPack pack;
	EXPECT_EQ(runs[0].size(), pack.files().size());
	for (const ContentPack::File& f : pack.files())
		EXPECT_TRUE(runs[0].count(f.path) && runs[0][f.path] == f.bytes) << f.path;
	kvtest::removeTree(dir);
}

TEST(ContentPack, TheBuildPutItBesideKelvara)
{
	std::string folder = KV_KELVARA_PROGRAM;
	folder = folder.substr(0, folder.rfind('/')) + "/content/";
	const ContentPack pack;
	for (const ContentPack::File& f : pack.files())
	{
		const std::string there = kvtest::readFileBytes(folder + f.path);
		// the game may have saved its own progress there since
		if (f.path == kvcontent::SaveFilePath)
			EXPECT_FALSE(there.empty()) << folder + f.path;
		else
			EXPECT_TRUE(there == f.bytes) << folder + f.path << " is not what the generator writes";
	}
}

//! Every level the pack has, by its descriptor's resource id.
struct PackLevel
{
	const char* name;
	int descriptor;
	const kvcontent::plan::Plan* shape;
};

std::vector<PackLevel> packLevels()
{
	namespace camp = kvcontent::campaign;
	return {{"training", kvcontent::FirstLevelIds().descriptor, &kvcontent::levels::training()},
		{"first", camp::levelIds(0).descriptor, &camp::levelPlan(0)},
		{"second", camp::levelIds(1).descriptor, &camp::levelPlan(1)},
		{"match", kvcontent::multiplayer::MapIds().descriptor, &kvcontent::levels::matchMap()}};
}

// The content folder as the game's working folder, with its file system, and the game on a
// null device for the tests that load a level.
class PackOnDisk : public PackFolder
{
protected:
	void TearDown() override
	{
		if (Factory)
		{
			SceneAnimationSet::ClearAnimationSets();
			ParticleSystemManager::Destroy();
			ruv::CRuvFactory::s_instance = nullptr;
			delete Factory;
		}
		PackFolder::TearDown();
	}

	//! The game on a null device, as a level needs it; false without a device.
	bool startGame()
	{
		Factory = new CustomRuvFactory();
		ruv::VezirariDevice* device = ruv::createDevice(
			ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(64, 64), 16, false, false, false, nullptr);
		if (!device)
			return false;
		App->Init(device);
		return true;
	}

	//! One frame of a level as the program runs it: the update, the models of the rooms in view
	//! placed, the scene's clock, and the scene drawn (nothing, on the null driver), whose walk
	//! through the rooms wakes those it draws. Nothing else wakes a room.
	static void programFrame(World& level, int ms)
	{
		level.Update(ms);
		level.PrepareRender();
		ruv::scene::ISceneManager* scene = level.GetSceneManager();
		scene->update((float)ms, false);
		scene->drawAll();
	}

	//! The player of the first level steps from where it puts him into the door zone, a step in
	//! his own room; frames of ms until the zone has lifted the gate (false when it does not).
	static bool intoTheDoorZone(World& level, int ms)
	{
		namespace camp = kvcontent::campaign;
		Character* player = level.GetMainCharacter();
		GameObject* gate = level.GetObjects()->GetGameObjectByName("gate");
		if (!player || !gate || !gate->Automat)
			return false;
		const ruv::core::vector3df home = player->GetPosition();
		player->SetPosition(ruv::core::vector3df((float)camp::DoorZoneX, home.Y, (float)camp::DoorZoneZ));
		player->UpdateFloor(true);
		player->UpdateRoom(false);
		const auto shut = [&] {
			return gate->Automat->GetCurrentState() == gate->Automat->GetState(kvtest::levelfiles::GateShut);
		};
		for (int i = 0; i < 10 && shut(); ++i)
			programFrame(level, ms);
		return !shut();
	}

	CustomRuvFactory* Factory = nullptr;
};

TEST_F(PackOnDisk, TheGameFindsEveryResourceItAsksForByIdAndByName)
{
	FileManager* files = FileManager::s_mgr;
	ASSERT_NE(files, nullptr);
	struct Fixed
	{
		int id;
		const char* path;
	};
	for (const Fixed f : {Fixed{kvcontent::IntroMovieId, kvcontent::IntroMoviePath},
			 Fixed{kvcontent::DefaultFontId, "data/fonts/font_menu.fnt"},
			 Fixed{kvcontent::AsianFontId, "data/fonts/font_menu_asian.fnt"},
			 Fixed{kvcontent::FlowId, kvcontent::FlowPath}, Fixed{kvcontent::TrophiesId, "data/trophies.bin"},
			 Fixed{kvcontent::MenuMusicId, "data/audio/sfx/mus_menu.wav"},
			 Fixed{kvcontent::MenuMovieId, kvcontent::MenuMoviePath}})
		EXPECT_STREQ(files->_GetDvdName(f.id), f.path);
	for (const char* name : {"corvane_tga", "text_en_lang", "text_fr_lang", "sfx_click_wav", "sfx_select_wav"})
		EXPECT_GE(files->_GetId(name), 0) << name;

	// the sounds, played by id from the folder's first, have consecutive ids
	std::vector<int> sounds(files->_GetResIdsFromDvdFolder("data/audio/sfx", nullptr, 0));
	ASSERT_EQ(files->_GetResIdsFromDvdFolder("data/audio/sfx", sounds.data(), (int)sounds.size()), 3);
	std::sort(sounds.begin(), sounds.end());
	EXPECT_EQ(sounds, (std::vector<int>{kvcontent::MenuMusicId, kvcontent::ClickSoundId, kvcontent::SelectSoundId}));

	// every listed file but the fillers is in the pack, loaded through the game's streams
	const std::map<std::string, std::string> pack = kvtest::contentPackFiles();
	for (int id = 0; id < files->_GetNumMappings(); ++id)
	{
		const std::string path = files->_GetDvdName(id);
		if (path.compare(0, 12, "data/filler/") == 0)
			continue;
		int size = -1;
		void* block = files->_Load(id, &size);
		EXPECT_NE(block, nullptr) << path;
		const auto bytes = pack.find(path);
		ASSERT_NE(bytes, pack.end()) << path;
		EXPECT_EQ(size, (int)bytes->second.size()) << path;
		files->_Unload(block);
	}
}

// The game asks for its own texts by fixed id in both tables, and neither the
// menus' keyed texts nor the campaign's may lie under them.
TEST_F(PackOnDisk, EveryFixedTextIdGivesAShortDrawableTextInBothLanguages)
{
	namespace camp = kvcontent::campaign;
	struct Fixed
	{
		int id;
		//! the conversions the game formats the text with, in its order
		const char* args;
		//! the text may use fewer of them (the invitation names its sender at most twice)
		bool fewer;
	};
	// the ids the game's screens, HUD, match and online pages ask for
	const Fixed fixed[] = {{4, "", false}, {6, "sddd", false}, {7, "dsd", false}, {8, "dd", false}, {9, "", false},
		{65540, "", false}, {65543, "", false}, {65620, "ss", true}, {65621, "", false}, {65633, "s", false},
		{65635, "", false}, {65663, "", false}, {65664, "", false}, {65665, "", false}, {65666, "", false},
		{65667, "", false}, {65673, "s", false}, {65674, "s", false}, {65703, "", false}, {65704, "", false},
		{65764, "", false}, {65765, "s", false}, {65767, "", false}, {65788, "", false}};
	for (const TypeLanguage language : {LANGUAGE_EN, LANGUAGE_FR})
	{
		StringMgr strings(0);
		strings.SetLanguage(language);
		ASSERT_EQ(strings.GetTableCount(), 2) << language;
		for (const Fixed& f : fixed)
		{
			const std::string text = strings.GetString(f.id);
			EXPECT_FALSE(text.empty()) << f.id << " in " << language;
			EXPECT_LE(text.size(), 32u) << text;
			EXPECT_TRUE(kvcontent::inPixelFont(text)) << text;
			std::string args;
			for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
				args += at + 1 < text.size() ? text[at + 1] : '%';
			if (f.fewer)
				EXPECT_EQ(std::string(f.args).compare(0, args.size(), args), 0) << text;
			else
				EXPECT_EQ(args, f.args) << text;
		}
		// the menus find their texts by key wherever they lie
		for (int i = 0; i < kvcontent::MenuStringCount; ++i)
		{
			const kvcontent::MenuString& m = kvcontent::MenuStrings[i];
			EXPECT_STREQ(strings.GetString(kvcontent::MenuTable, m.key), language == LANGUAGE_FR ? m.french : m.english);
			const int id = strings.GetStringId(kvcontent::MenuTable, m.key);
			for (const Fixed& f : fixed)
				EXPECT_NE(id, f.id) << m.key;
		}
		// the campaign's texts keep their ids and their keys
		for (int i = 0; i < camp::CampaignTextCount; ++i)
		{
			const camp::Text& t = camp::Texts[i];
			const char* expected = language == LANGUAGE_FR ? t.french : t.english;
			EXPECT_STREQ(strings.GetString(camp::textId((camp::CampaignText)i)), expected);
			EXPECT_STREQ(strings.GetString(camp::CampaignTable, t.key), expected);
			for (const Fixed& f : fixed)
				EXPECT_NE(camp::textId((camp::CampaignText)i), f.id) << t.key;
		}
	}
}

// The trophy page shows an earned trophy's name by the text id of its record: each
// trophy has a text of its own, which no menu text shares.
TEST_F(PackOnDisk, EachTrophyIsNamedByATextOfItsOwnInBothLanguages)
{
	GameSettings settings;
	settings.LoadTrophiesData();
	ASSERT_EQ(settings.GetTrophyCount(), 2);
	const char* const names[2][2] = {{"100 KILLS", "100 VICTIMES"}, {"200 KILLS", "200 VICTIMES"}};
	for (const TypeLanguage language : {LANGUAGE_EN, LANGUAGE_FR})
	{
		StringMgr strings(0);
		strings.SetLanguage(language);
		for (int i = 0; i < settings.GetTrophyCount(); ++i)
		{
			const int id = settings.GetTrophy(i)->textId;
			const std::string text = strings.GetString(id);
			EXPECT_EQ(text, names[i][language == LANGUAGE_FR]) << "trophy " << i << " in " << language;
			EXPECT_TRUE(kvcontent::inPixelFont(text)) << text;
			for (int m = 0; m < kvcontent::MenuStringCount; ++m)
				EXPECT_NE(strings.GetStringId(kvcontent::MenuTable, kvcontent::MenuStrings[m].key), id)
					<< kvcontent::MenuStrings[m].key;
		}
	}
}

TEST_F(PackOnDisk, TheHudsControlSchemesLoadWithTheirSpritesAndStates)
{
	ResStream file(kvcontent::ControlSchemesId);
	ASSERT_TRUE(file.IsValid());
	DataStream in(file, DataStream::ENDIAN_BIG);
	std::vector<int> ids;
	for (int list = 0; list < 2; ++list)
		for (int n = in.ReadInt(), i = 0; i < n; ++i)
			ids.push_back(in.ReadInt());
	// the look pad's scheme and the look stick's, then their left-handed variants
	EXPECT_EQ(ids, (std::vector<int>{kvcontent::HudControlsId, kvcontent::HudStickControlsId, kvcontent::HudControlsLeftId,
					   kvcontent::HudStickControlsLeftId}));
	EXPECT_GE(FileManager::s_mgr->_GetId("btn_tga"), 0);
	EXPECT_EQ(FileManager::s_mgr->_GetId("btn_sprite"), kvcontent::ButtonSpriteId);
	for (int id : ids)
	{
		MenuEngine engine;
		engine.Push(id, 0);
		ASSERT_EQ(engine.Size(), 1) << id;
		MenuControl* fire = engine.FindControlByName("Fire");
		ASSERT_NE(fire, nullptr);
		ASSERT_NE(fire->automat, nullptr);
		EXPECT_TRUE(fire->automat->IsEntered());
		ASSERT_NE(fire->GetAnimObject(), nullptr);
		EXPECT_TRUE(fire->GetAnimObject()->Sprite.IsValid());
		EXPECT_EQ(fire->GetAnimObject()->GetAnim(), kvcontent::hudart::Fire) << "at rest";
		EXPECT_NE(engine.FindControlByName("reticle_right"), nullptr);
		// the HUD finds these by name; without them the view never turns, no shot finds its
		// target, the rounds are never shown and the fire button stays on a dead player's screen
		for (const char* name : {"Thumbstick_camera", "ReticleTargetter", "Reticle"})
			EXPECT_NE(engine.FindControlByName(name), nullptr) << name;
		// the pictures the HUD sets every frame: the weapon slots, the selected grenade and the
		// damage arrows (one animation a sector)
		for (const char* name : {"active_weapon_slot", "weapon_slot1", "weapon_slot2", "active_grenade", "damage_direction"})
		{
			MenuControl* picture = engine.FindControlByName(name);
			ASSERT_NE(picture, nullptr) << name;
			ASSERT_NE(picture->GetAnimObject(), nullptr) << name;
			EXPECT_TRUE(picture->GetAnimObject()->Sprite.IsValid()) << name;
		}
		EXPECT_EQ(engine.FindControlByName("damage_direction")->GetAnimObject()->GetNumAnims(), 8);
		EXPECT_NE(dynamic_cast<Digits*>(engine.FindControlByName("active_gun_ammo")), nullptr) << "the rounds";
		for (const kvcontent::touch::ActionButton& b : kvcontent::touch::ActionButtons)
		{
			MenuControl* button = engine.FindControlByName(b.name);
			ASSERT_NE(button, nullptr) << b.name;
			ASSERT_NE(button->automat, nullptr) << b.name;
			EXPECT_TRUE(button->automat->IsEntered()) << b.name;
			ASSERT_NE(button->GetAnimObject(), nullptr) << b.name;
			EXPECT_TRUE(button->GetAnimObject()->Sprite.IsValid()) << b.name;
		}
		const bool lookStick = id == kvcontent::HudStickControlsId || id == kvcontent::HudStickControlsLeftId;
		EXPECT_EQ(engine.FindControlByType(5) != nullptr, !lookStick) << "the look pad";
		EXPECT_EQ(engine.FindControlByName("Thumbstick_camera_base") != nullptr, lookStick) << "the look stick";
		engine.Update(33);
		EXPECT_EQ(engine.Size(), 1);
	}
}

// The first level's player wears the pack's first-person arms: the arms model holds the camera
// under "FPSCamCutscene" that the player sees through, and its idle animation is found by name.
TEST_F(PackOnDisk, TheFirstLevelsPlayerSeesThroughThePacksArmsCamera)
{
	ASSERT_TRUE(startGame());
	{
		WorldDescriptor descriptor(kvcontent::FirstLevelIds().descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded());
		level.Start();
		Character* player = level.GetMainCharacter();
		ASSERT_NE(player, nullptr);
		FPArms* arms = player->GetFPArms();
		ASSERT_NE(arms, nullptr);
		ASSERT_NE(arms->GetModel(), nullptr) << "the arms metatype wears a model";
		EXPECT_EQ(arms->GetModel()->resourceId, kvcontent::PlayerArmsModelId);
		ASSERT_NE(arms->GetCamera(), nullptr);
		EXPECT_EQ(player->GetFirstPersonCamera(), arms->GetCamera()) << "no stand-in eye";
		const ruv::scene::ISceneNode* holder = arms->GetCamera()->getParent();
		while (holder && std::string(holder->getName()) != "FPSCamCutscene")
			holder = holder->getParent();
		EXPECT_NE(holder, nullptr) << "the camera hangs under \"FPSCamCutscene\"";
		EXPECT_NE(arms->UpVectorNode, nullptr);
		EXPECT_NE(arms->Spine, nullptr);
		EXPECT_GT(arms->GetModel()->FindAnim("us_idle_fp_bdae"), 0);
		for (int i = 0; i < 3; ++i)
			level.Update(33);
		EXPECT_EQ(player->GetFirstPersonCamera(), arms->GetCamera());
	}
}

// Each campaign level is found by its descriptor's name and loads with its zones, pickups,
// script objects and three armed enemies, whose death animation is found by their prefix.
TEST_F(PackOnDisk, BothCampaignLevelsLoadWithTheirObjects)
{
	namespace camp = kvcontent::campaign;
	ASSERT_TRUE(startGame());
	for (int index = 0; index < camp::LevelCount; ++index)
	{
		const int id = camp::levelIds(index).descriptor;
		EXPECT_EQ(FileManager::s_mgr->_GetId(camp::DescriptorName(index).c_str()), id);
		WorldDescriptor descriptor(id);
		ASSERT_TRUE(descriptor.IsValid()) << index;
		EXPECT_EQ(descriptor.checkpointCount, 2);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded()) << index;
		level.Start();
		GameObjectManager* objects = level.GetObjects();
		for (const char* name : {"zone_door", "zone_checkpoint", camp::ExitZoneName})
		{
			GameObject* zone = objects->GetGameObjectByName(name);
			ASSERT_NE(zone, nullptr) << name;
			EXPECT_EQ(zone->GetType(), GameObject::TYPE_TRIGGER_ZONE) << name;
		}
		for (const char* name : {"gate", "checkpoint", "level_end"})
		{
			GameObject* o = objects->GetGameObjectByName(name);
			ASSERT_NE(o, nullptr) << name;
			EXPECT_NE(o->Automat, nullptr) << name << " runs its states";
		}
		int pickups = 0;
		for (GameObject* o = objects->GetHead(); o; o = o->Next)
			pickups += o->GetType() == GameObject::TYPE_PICKABLE;
		EXPECT_EQ(pickups, 2);
		for (const char* name : {camp::PatrolName, camp::CoverName, camp::TurretName})
		{
			GameObject* o = objects->GetGameObjectByName(name);
			ASSERT_NE(o, nullptr) << name;
			ASSERT_EQ(o->GetType(), GameObject::TYPE_CHARACTER) << name;
			Character* enemy = static_cast<Character*>(o);
			EXPECT_EQ(enemy->Faction, 2) << name;
			EXPECT_NE(enemy->GetCurrentWeapon(), nullptr) << name;
			ASSERT_NE(enemy->GetModel(), nullptr) << name;
			EXPECT_GT(enemy->GetModel()->FindAndLoadAnim("soldier_die_bdae"), 0) << name;
		}
		EXPECT_NE(static_cast<Character*>(objects->GetGameObjectByName(camp::TurretName))->MountedWeapon, nullptr);
		for (int i = 0; i < 3; ++i)
			level.Update(33);
	}
}

// Every animation that a state of a character or of his arms names, in every level of the pack,
// loads as the game resolves it: the object's prefix before the name, found in its model's
// animation set. A weapon state's own names count as the weapons held pick them (by their
// suffixes), and the weapon's as its model finds them. The crouched names are left out: the game
// tries them only while the object is crouched and plays the standing ones when they give none.
TEST_F(PackOnDisk, EveryAnimationTheStatesOfItsCharactersNameLoads)
{
	ASSERT_TRUE(startGame());
	for (const PackLevel& lv : packLevels())
	{
		WorldDescriptor descriptor(lv.descriptor);
		ASSERT_TRUE(descriptor.IsValid()) << lv.name;
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded()) << lv.name;
		level.Start();
		int objects = 0, names = 0;
		for (GameObject* o = level.GetObjects()->GetHead(); o; o = o->Next)
		{
			if ((o->GetType() != GameObject::TYPE_CHARACTER && o->GetType() != GameObject::TYPE_FP_ARMS) ||
				!o->Automat || !o->GetModel())
				continue;
			++objects;
			const std::string who = std::string(lv.name) + ": " + (o->GetName() ? o->GetName() : "(unnamed)");
			// each name of the text, found in the model
			const auto expectLoads = [&](const char* text, GameObject& owner, SceneObject& model, int state,
										 const char* field) {
				if (!text || !*text)
					return;
				GameObjectStateAnimId::AnimNames resolved;
				EXPECT_TRUE(GameObjectStateAnimId::ResolveAnimNames(text, owner, resolved))
					<< who << ", state " << state << ": its " << field << " \"" << text << "\" name none";
				for (int i = 0; i < resolved.count; ++i, ++names)
					EXPECT_TRUE(!std::strcmp(resolved.names[i], "self") || model.FindAnim(resolved.names[i]) > 0)
						<< who << ", state " << state << ": its " << field << " \"" << resolved.names[i]
						<< "\" is no animation of its model";
			};
			for (int i = 0; i < o->Automat->GetStateCount(); ++i)
			{
				const Structs::SA_State* record = o->Automat->GetState(i)->Record;
				const int type = record ? record->type : -1;
				if (type == 13 || type == 20 || (type >= 17 && type <= 19))
					expectLoads(static_cast<const Structs::GameObjectState*>(record)->animNames, *o, *o->GetModel(), i,
						"animation");
				if (type >= 17 && type <= 19)
				{
					const Structs::MoveState& move = *static_cast<const Structs::MoveState*>(record);
					expectLoads(move.backwardNames, *o, *o->GetModel(), i, "backward walk");
					expectLoads(move.leftNames, *o, *o->GetModel(), i, "left walk");
					expectLoads(move.rightNames, *o, *o->GetModel(), i, "right walk");
				}
				if (type != 21)
					continue;
				const Structs::CharacterWeaponState& armed = *static_cast<const Structs::CharacterWeaponState*>(record);
				GameObject* holder = CharacterWeaponState::GetCharacter(*o);
				Weapon* weapons[CharacterWeaponState::MaxWeapons + 1];
				const int count = holder ? CharacterWeaponState::GetCharacterWeapons(*holder, weapons,
											   CharacterWeaponState::MaxWeapons + 1)
										 : 0;
				GameObjectStateAnimId::AnimNames resolved, picked;
				if (GameObjectStateAnimId::ResolveAnimNames(armed.animNames, *o, resolved))
				{
					CharacterWeaponState::SortByWeaponIds(resolved, weapons, count, picked);
					for (int k = 0; k < picked.count; ++k)
						if (picked.names[k][0])
						{
							++names;
							EXPECT_GT(o->GetModel()->FindAnim(picked.names[k]), 0) << who << ", state " << i << ": \""
																				 << picked.names[k]
																				 << "\" is no animation of its model";
						}
				}
				for (int k = 0; k < count; ++k)
					if (weapons[k]->GetModel())
						expectLoads(
							armed.weaponAnimNames, *weapons[k], *weapons[k]->GetModel(), i, "weapon's animation");
			}
		}
		std::printf("%s: %d characters and arms with states, %d animation names\n", lv.name, objects, names);
		EXPECT_GT(objects, 0) << lv.name;
	}
}

// Every zone of the pack's levels (the training level, the campaign's two and the match map)
// notices the player standing in it whichever way he looks: he backs into it from each side,
// looking back the way he came, stops just inside its edge, then turns round to look into it; he is
// counted in from his second frame inside. The training level's weapon-swap zone stands across the
// doorway between two rooms and is listed in one of them: backing into it from the other, looking
// away, the player's eye lies in that doorway's box, through which the eye draws the zone's room
// whatever its direction. Each frame runs as the program runs it; the player steps 5 units a frame.
TEST_F(PackOnDisk, EveryZoneNoticesThePlayerStandingInItWhicheverWayHeLooks)
{
	namespace camp = kvcontent::campaign;
	using ruv::core::vector3df;
	ASSERT_TRUE(startGame());
	const std::vector<PackLevel> levels = packLevels();
	// the four ways walked in, and the heading that looks along each (0 looks along +z)
	const float HalfPi = 1.5707963f;
	const struct
	{
		float dx, dz, heading;
	} ways[] = {{1, 0, -HalfPi}, {-1, 0, HalfPi}, {0, 1, 0}, {0, -1, 2 * HalfPi}};
	for (const auto& lv : levels)
	{
		std::vector<std::string> zones;
		{
			WorldDescriptor descriptor(lv.descriptor);
			World level(descriptor, -1);
			ASSERT_TRUE(level.IsLoaded()) << lv.name;
			for (GameObject* o = level.GetObjects()->GetHead(); o; o = o->Next)
				if (o->GetType() == GameObject::TYPE_TRIGGER_ZONE || o->GetType() == GameObject::TYPE_PICKABLE)
					zones.push_back(o->GetName());
		}
		EXPECT_GE(zones.size(), 2u) << lv.name;
		for (const std::string& name : zones)
			for (const auto& way : ways)
			{
				SCOPED_TRACE(std::string(lv.name) + " " + name + " walked into along " + std::to_string((int)way.dx) +
					", " + std::to_string((int)way.dz));
				WorldDescriptor descriptor(lv.descriptor);
				World level(descriptor, -1);
				ASSERT_TRUE(level.IsLoaded());
				level.Start();
				Character* player = level.GetMainCharacter();
				GameObject* o = level.GetObjects()->GetGameObjectByName(name.c_str());
				ASSERT_TRUE(player && o);
				TriggerZone* zone = static_cast<TriggerZone*>(o);
				ASSERT_FALSE(zone->IsUnspawned());
				ASSERT_TRUE(zone->IsActive());
				const ruv::core::aabbox3df box = zone->GetZone(0);
				const vector3df centre = box.getCenter();
				const float half = std::fabs(way.dx) * (box.maxCorner.X - box.minCorner.X) / 2 +
					std::fabs(way.dz) * (box.maxCorner.Z - box.minCorner.Z) / 2;
				player->SetRotation(vector3df(0, way.heading + 2 * HalfPi, 0));
				vector3df at = player->GetPosition();
				int inside = 0, counted = 0;
				const auto frame = [&]() {
					programFrame(level, 33);
					const vector3df p = player->GetPosition();
					// inside as the zone tests it: strictly within its box
					const bool in = p.X > box.minCorner.X && p.X < box.maxCorner.X && p.Y > box.minCorner.Y &&
						p.Y < box.maxCorner.Y && p.Z > box.minCorner.Z && p.Z < box.maxCorner.Z;
					inside = in ? inside + 1 : 0;
					// a pickup leaves play once taken, on its first frame
					if (inside < 2 || zone->IsUnspawned())
						return;
					++counted;
					EXPECT_EQ(zone->GetNumObjectsInZone(), 1)
						<< "at " << p.X << ", " << p.Z << " looking " << player->GetRotation().Y;
				};
				const auto walkTo = [&](const vector3df& to) {
					for (vector3df d = to - at; d.getLength() > 0.01f; d = to - at)
					{
						const float step = std::min(5.0f, d.getLength());
						at = vector3df(at.X + d.X / d.getLength() * step, at.Y, at.Z + d.Z / d.getLength() * step);
						player->SetPosition(vector3df(at.X, player->GetPosition().Y, at.Z));
						player->UpdateFloor(true);
						player->SnapOnFloor();
						player->UpdateRoom(false);
						frame();
					}
				};
				// put 30 short of the edge, or as far as the zone's room lets him, as a checkpoint
				// puts him (the level's walls stand between there and where he starts), he walks in
				// by to 5 inside it
				const kvcontent::plan::Room& room = lv.shape->rooms[(size_t)lv.shape->roomAt(centre.X, centre.Z)];
				const float m = kvcontent::plan::WalkMargin + 1;
				at = vector3df(std::max(room.x0 + m, std::min(room.x1 - m, centre.X - way.dx * (half + 30))), at.Y,
					std::max(room.z0 + m, std::min(room.z1 - m, centre.Z - way.dz * (half + 30))));
				player->SetPosition(vector3df(at.X, player->GetPosition().Y, at.Z));
				player->UpdateFloor(true);
				player->SnapOnFloor();
				player->UpdateRoom(false);
				level.GetSceneManager()->ResetCameraRoom();
				frame();
				walkTo(vector3df(centre.X - way.dx * (half - 5), at.Y, centre.Z - way.dz * (half - 5)));
				for (int i = 0; i < 5; ++i)
					frame();
				player->SetRotation(vector3df(0, way.heading, 0));
				for (int i = 0; i < 5; ++i)
					frame();
				EXPECT_TRUE(counted >= 8 || zone->IsUnspawned()) << "frames counted in the zone: " << counted;
			}
	}
}

// The player walks across every doorway of the training level and the campaign's two, each way
// (from either room, forwards, backwards and sideways both ways), with every doorway shut and
// again open, by the move stick's orders as the HUD gives them and each frame run as the program
// runs it. The view is his eye in every frame: the first-person arms, which carry the camera, live
// each frame right after him wherever they are listed, so they never stay behind in the room he
// left, which the update pass no longer reaches once it is shut off and undrawn; and he is listed
// in the room his view is drawn from. The shut gate bars its doorway: he walks up to it and stays
// on his side.
TEST_F(PackOnDisk, ThePlayersEyeFollowsHimAcrossEveryDoorwayAndAShutGateStopsHim)
{
	namespace lf = kvtest::levelfiles;
	using ruv::core::vector3df;
	ASSERT_TRUE(startGame());
	const struct
	{
		const char* name;
		int descriptor;
		const kvcontent::plan::Plan& shape;
	} levels[] = {{"training", kvcontent::FirstLevelIds().descriptor, kvcontent::levels::training()},
		{"first", kvcontent::campaign::levelIds(0).descriptor, kvcontent::campaign::levelPlan(0)},
		{"second", kvcontent::campaign::levelIds(1).descriptor, kvcontent::campaign::levelPlan(1)}};
	// a doorway's walk starts this far short of its plane and ends this far past it
	const float Before = 30, Past = 20;
	for (const auto& lv : levels)
	{
		SCOPED_TRACE(lv.name);
		WorldDescriptor descriptor(lv.descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded());
		level.Start();
		Character* player = level.GetMainCharacter();
		ASSERT_NE(player, nullptr);
		CustomSceneManager* scene = level.GetSceneManager();
		GameObject* gate = level.GetObjects()->GetGameObjectByName("gate");
		ASSERT_TRUE(gate && gate->Automat && gate->Portal) << "the gate in its doorway";
		GameObject* zone = level.GetObjects()->GetGameObjectByName("zone_door");
		ASSERT_TRUE(zone && zone->GetType() == GameObject::TYPE_TRIGGER_ZONE);
		const auto gateIn = [&](int state) {
			return gate->Automat->GetCurrentState() == gate->Automat->GetState(state);
		};

		// the level's enemies fall to his first shots: none of theirs ends a walk
		for (GameObject* o = level.GetObjects()->GetHead(); o; o = o->Next)
			if (o->IsEnemyCharacter())
				o->DamageAllHealth(player);
		// each doorway once: its portal from the room of lower index
		std::vector<ScenePortal*> doorways;
		for (int r = 0; r < scene->GetNumRooms(); ++r)
		{
			SceneRoom* room = scene->GetRooms()[r];
			for (int k = 0; k < room->GetNumPortals(); ++k)
			{
				ScenePortal* p = room->GetPortals()[k];
				const SceneRoom* other = p->GetRoom();
				const SceneRoom* const* rooms = scene->GetRooms();
				if (p->GetType() == 0 && p->GetLinked() && other && std::find(rooms, rooms + r, other) == rooms + r)
					doorways.push_back(p);
			}
		}
		// a portal in every doorway of the level's plan
		EXPECT_EQ(doorways.size(), lv.shape.doors.size());

		const auto roomName = [](const GameObject* o) { return o && o->GetRoom() ? o->GetRoom()->GetName() : "none"; };
		int frames = 0;
		// the room the view was drawn from the frame before
		const SceneRoom* lastView = nullptr;
		const auto expectEye = [&](const char* what) {
			++frames;
			// the frame's update put him in the room the frame before drew from
			const SceneRoom* view = scene->GetCameraRoom();
			if (view && view == lastView)
			{
				EXPECT_EQ(player->GetRoom(), view) << what << ": in " << roomName(player) << ", seen from "
												   << view->GetName();
			}
			lastView = view;
			const vector3df p = player->GetPosition();
			const vector3df eye = scene->getActiveCamera()->getAbsolutePosition();
			const bool there = std::fabs(eye.X - p.X) < 0.5f && std::fabs(eye.Z - p.Z) < 0.5f &&
				std::fabs(eye.Y - (p.Y + kvcontent::PlayerEyeY)) < 0.5f;
			EXPECT_TRUE(there) << what << ": the eye at " << eye.X << ", " << eye.Y << ", " << eye.Z
							   << ", the player at " << p.X << ", " << p.Y << ", " << p.Z << " in " << roomName(player)
							   << ", the arms in " << roomName(player->GetFPArms());
			return there;
		};
		//! Puts him where a spawn would, on the highest floor there, looking along heading.
		const auto place = [&](const vector3df& at, float heading) {
			player->StopMove();
			// from just above the floor
			player->SetPosition(vector3df(at.X, 10, at.Z));
			player->SetRotation(vector3df(0, heading, 0));
			player->InitFloor();
			player->SetPosition(vector3df(at.X, player->GetFloor().position.Y, at.Z));
			player->UpdateRoom(false);
			scene->ResetCameraRoom();
			lastView = nullptr;
			return player->GetPosition().Y;
		};

		for (const bool open : {false, true})
		{
			SCOPED_TRACE(open ? "doorways open" : "doorways shut");
			if (open)
			{
				// the door zone lifts the gate; every other doorway opens with it
				const vector3df c = static_cast<TriggerZone*>(zone)->GetZone(0).getCenter();
				place(c, 0);
				for (int i = 0; i < 90 && !gateIn(lf::GateOpen); ++i)
				{
					programFrame(level, 33);
					expectEye("in the door zone");
				}
				ASSERT_TRUE(gateIn(lf::GateOpen)) << "the zone lifts the gate";
			}
			for (ScenePortal* d : doorways)
				open ? d->Open() : d->Close();
			for (ScenePortal* d : doorways)
			{
				const vector3df n = d->GetNormal();
				const vector3df centre = d->GetCenter();
				// from room to room along the plane's normal, a quarter along the doorway: clear of
				// the zone before the gate, whose lift must not come while it is shut
				const vector3df* c = d->GetCorners();
				const vector3df lane = centre + (c[0] - c[3]) * 0.25f;
				for (const float side : {1.0f, -1.0f})
				{
					const vector3df ahead = n * side;
					const float forward = std::atan2(-ahead.X, ahead.Z);
					// the heading and stick of each way: forwards, backwards, sideways looking left and right
					const struct
					{
						const char* name;
						float heading;
						vector3df stick;
					} ways[] = {{"forwards", forward, vector3df(0, 0, 1)},
						{"backwards", forward + 3.1415927f, vector3df(0, 0, -1)},
						{"sideways", forward + 1.5707964f, vector3df(0, 0, 0)},
						{"sideways", forward - 1.5707964f, vector3df(0, 0, 0)}};
					for (auto way : ways)
					{
						if (way.stick.getLength() == 0)
						{
							// the stick to the side that walks him along ahead
							const float a = way.heading;
							way.stick.X = -std::cos(a) * ahead.X - std::sin(a) * ahead.Z > 0 ? 1.0f : -1.0f;
						}
						const std::string what = std::string(way.name) + " through " + d->GetName() + " along " +
							std::to_string((int)ahead.X) + ", " + std::to_string((int)ahead.Z);
						SCOPED_TRACE(what);
						const float farY = place(lane + ahead * Past, way.heading);
						const float startY = place(lane - ahead * Before, way.heading);
						const bool shutGate = !open && (d == gate->Portal || d->GetLinked() == gate->Portal);
						const bool crosses = !shutGate && farY == startY;
						const auto past = [&] { return (player->GetPosition() - centre).dotProduct(ahead); };
						bool eye = true;
						for (int i = 0; i < 3 && eye; ++i)
						{
							programFrame(level, 33);
							eye = expectEye("standing");
						}
						float furthest = past();
						for (int i = 0; i < 60 && eye && past() < Past; ++i)
						{
							player->Move(way.stick);
							programFrame(level, 33);
							eye = expectEye("walking");
							furthest = std::max(furthest, past());
						}
						player->StopMove();
						if (crosses)
							EXPECT_GE(past(), Past) << "he walks through";
						else if (shutGate)
						{
							EXPECT_LT(furthest, 0) << "he stays on his side";
							EXPECT_GT(furthest, -25) << "he walks up to the gate";
						}
						if (!open)
						{
							ASSERT_TRUE(gateIn(lf::GateShut)) << "the walk kept clear of the door zone";
						}
					}
				}
			}
		}
		std::printf("%s: %zu doorways, %d frames\n", lv.name, doorways.size(), frames);
	}
}

// The first level's patrol walks its route's two points in turn while it sees no enemy: behind the
// shut gate too, where no frame draws its room, while the player waits where the level puts him.
// Once the door zone has lifted the gate and he is seen through the doorway, it stops to fight him:
// it takes him as its target and shoots him. Each frame runs as the program runs it: the update,
// the models placed, the scene's clock and the scene drawn (on the null driver), whose walk through
// the rooms wakes those it draws; nothing else wakes a room.
// Each level the game loads is its plan: its rooms are the plan's (their boxes the rooms' floors up
// to their ceilings or walls' tops), the room map picks at every tile the room whose floor holds it,
// a portal stands in every doorway and nowhere else, the walk grid lets walkers stand exactly where
// the plan does, and the rays of sight and shots stop at every wall between two rooms and pass
// every doorway.
TEST_F(PackOnDisk, EveryLevelIsItsPlanWallsStopRaysAndDoorwaysLetThemThrough)
{
	namespace plan = kvcontent::plan;
	using ruv::core::vector3df;
	ASSERT_TRUE(startGame());
	const struct
	{
		const char* name;
		int descriptor;
		const plan::Plan& shape;
	} levels[] = {{"training", kvcontent::FirstLevelIds().descriptor, kvcontent::levels::training()},
		{"depot", kvcontent::campaign::levelIds(0).descriptor, kvcontent::campaign::levelPlan(0)},
		{"yard", kvcontent::campaign::levelIds(1).descriptor, kvcontent::campaign::levelPlan(1)},
		{"match", kvcontent::multiplayer::MapIds().descriptor, kvcontent::levels::matchMap()}};
	for (const auto& lv : levels)
	{
		SCOPED_TRACE(lv.name);
		std::string error;
		ASSERT_TRUE(lv.shape.check(error)) << error;
		WorldDescriptor descriptor(lv.descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded());
		level.Start();
		CustomSceneManager* scene = level.GetSceneManager();
		ASSERT_EQ(scene->GetNumRooms(), (int)lv.shape.rooms.size());
		// the plan's room of each of the game's, by its box
		std::map<const SceneRoom*, int> planned;
		for (int r = 0; r < scene->GetNumRooms(); ++r)
		{
			const SceneRoom* room = scene->GetRooms()[r];
			const ruv::core::aabbox3df& b = room->GetBox();
			const int k = lv.shape.roomAt((b.minCorner.X + b.maxCorner.X) / 2, (b.minCorner.Z + b.maxCorner.Z) / 2);
			ASSERT_GE(k, 0);
			const plan::Room& want = lv.shape.rooms[(size_t)k];
			EXPECT_EQ(b.minCorner, vector3df((float)want.x0, 0, (float)want.z0)) << r;
			EXPECT_EQ(b.maxCorner, vector3df((float)want.x1, (float)plan::roomHeight(want), (float)want.z1)) << r;
			planned[room] = k;
		}
		PathFindingGrid* ground = level.walkGrids[0];
		ASSERT_NE(ground, nullptr);
		int mismatches = 0;
		for (int z = 0; z < lv.shape.depth() / plan::Tile; ++z)
			for (int x = 0; x < lv.shape.width() / plan::Tile; ++x)
			{
				const vector3df centre(x * plan::Tile + plan::Tile / 2.0f, 0, z * plan::Tile + plan::Tile / 2.0f);
				const SceneRoom* picked = scene->PickRoom(centre);
				const auto known = planned.find(picked);
				const bool roomRight =
					known != planned.end() && known->second == lv.shape.roomAt(centre.X, centre.Z);
				// the shut gate's bar is the gate's, not the plan's
				int c, r;
				ground->WorldToTilePosition((int)centre.X, (int)centre.Z, c, r);
				const PathFindingGrid::Tile* t = ground->GetRawTile(c, r);
				const bool walkRight = t && t->IsWalkable() == lv.shape.walkable(x, z);
				if ((!roomRight || !walkRight) && ++mismatches <= 4)
					ADD_FAILURE() << "tile " << x << ", " << z << (roomRight ? "" : ": room") << (walkRight ? "" : ": walk");
			}
		EXPECT_EQ(mismatches, 0);
		// the doorways: each a portal, each portal a doorway
		std::set<std::pair<int, int>> portals, doors;
		for (const plan::Door& d : lv.shape.doors)
			doors.insert({d.a, d.b});
		for (int r = 0; r < scene->GetNumRooms(); ++r)
		{
			SceneRoom* room = scene->GetRooms()[r];
			for (int k = 0; k < room->GetNumPortals(); ++k)
			{
				const ScenePortal* p = room->GetPortals()[k];
				if (p->GetType() != 0 || !p->GetRoom())
					continue;
				const int a = planned[room], b = planned[p->GetRoom()];
				portals.insert({std::min(a, b), std::max(a, b)});
				const plan::Door* d = lv.shape.door(a, b);
				ASSERT_NE(d, nullptr) << a << " to " << b;
				const plan::Point m = lv.shape.middle(*d);
				EXPECT_NEAR(p->GetCenter().X, m.x, 0.01f);
				EXPECT_NEAR(p->GetCenter().Z, m.z, 0.01f);
			}
		}
		EXPECT_EQ(portals, doors);
		// sight and shots at eye height, from well inside a room to well inside its neighbour, every
		// 10 units along their shared side, both ways: stopped by the room's own wall, passing a
		// doorway clear of its jambs
		Character* player = level.GetMainCharacter();
		ASSERT_NE(player, nullptr);
		int walls = 0, doorways = 0;
		for (size_t a = 0; a < lv.shape.rooms.size(); ++a)
			for (size_t b = 0; b < lv.shape.rooms.size(); ++b)
			{
				const plan::Room& ra = lv.shape.rooms[a];
				const plan::Room& rb = lv.shape.rooms[b];
				// b beside a across x (sense 1: beyond a's x1, -1: before its x0) or across z
				const int acrossX = ra.x1 == rb.x0 ? 1 : ra.x0 == rb.x1 ? -1 : 0;
				const int acrossZ = ra.z1 == rb.z0 ? 1 : ra.z0 == rb.z1 ? -1 : 0;
				if (!acrossX && !acrossZ)
					continue;
				const bool x = acrossX != 0;
				const float sense = (float)(x ? acrossX : acrossZ);
				const int lo = x ? std::max(ra.z0, rb.z0) : std::max(ra.x0, rb.x0);
				const int hi = x ? std::min(ra.z1, rb.z1) : std::min(ra.x1, rb.x1);
				if (hi <= lo)
					continue;
				for (int along = lo + 15; along <= hi - 15; along += 10)
				{
					const float side = (float)(x ? (acrossX > 0 ? ra.x1 : ra.x0) : (acrossZ > 0 ? ra.z1 : ra.z0));
					const vector3df from = x ? vector3df(side - 20 * sense, 50, (float)along)
											 : vector3df((float)along, 50, side - 20 * sense);
					const vector3df to = x ? vector3df(side + 20 * sense, 50, (float)along)
										   : vector3df((float)along, 50, side + 20 * sense);
					const plan::Door* d = lv.shape.door((int)a, (int)b);
					const bool open = d && along > d->from + 4 && along < d->to - 4;
					const bool jamb = d && !open && along >= d->from - 4 && along <= d->to + 4;
					if (jamb)
						continue;
					// the ray starts in the room of its start (the player's own is his view's)
					SceneRoom* start = scene->PickRoom(from);
					ASSERT_NE(start, nullptr);
					ASSERT_EQ(planned[start], (int)a);
					start->AddObject(player);
					const PhysicalMap::CollisionResult hit = level.CollideRay(player, from, to - from, nullptr);
					// by the room's own wall, before the side the two rooms share
					const bool stopped = hit.distance >= 0 && hit.distance < 20;
					// the shut gate stops rays through its doorway too: the gates are lifted here
					// by the door zones only, not at this level's start
					const bool gateShut = hit.portal != nullptr && !hit.portal->IsOpen();
					if (open && !gateShut)
					{
						++doorways;
						EXPECT_FALSE(stopped) << a << " to " << b << " at " << along << ": through the doorway";
					}
					else if (!open)
					{
						++walls;
						EXPECT_TRUE(stopped) << a << " to " << b << " at " << along << ": into the wall";
					}
				}
			}
		EXPECT_GT(walls, 10);
		EXPECT_GE(doorways, (int)lv.shape.doors.size() - 1);
	}
}

// The colours of every level's rooms: walls, floors and ceilings of each room apart from one
// another, each room's walls apart from its neighbours', and none of them near the gate's red, the
// damage overlay's and marks' reds, the sky or the soldiers' brown, nor reddish at all.
// A plan that is no level (rooms off the grid or overlapping, a doorway in no side its two rooms
// share or too narrow to walk through) lays nothing: the level's files stay as they were and the
// pack's build is told why, keeping a reason it was given before.
TEST(PackLevels, APlanThatIsNoLevelLaysNothingAndSaysWhy)
{
	namespace plan = kvcontent::plan;
	const plan::Room room{0, 0, 100, 100, false, {}, {}, {}};
	const auto shifted = [&](int dx, int dz) {
		plan::Room r = room;
		r.x0 += dx;
		r.x1 += dx;
		r.z0 += dz;
		r.z1 += dz;
		return r;
	};
	const struct
	{
		const char* what;
		plan::Plan shape;
		const char* says;
	} cases[] = {
		{"a room off the grid", {{room, shifted(105, 0)}, {}}, "room_1 does not lie on the grid"},
		{"two rooms overlapping", {{room, shifted(50, 0)}, {}}, "room_1 overlaps room_0"},
		{"a doorway between rooms apart", {{room, shifted(200, 0)}, {{0, 1, 30, 70}}},
			"portal_0_1 is no doorway in a side the two rooms share"},
		{"a doorway too narrow", {{room, shifted(100, 0)}, {{0, 1, 40, 60}}},
			"portal_0_1 is no doorway in a side the two rooms share"},
		{"a doorway past the shared side's end", {{room, shifted(100, 50)}, {{0, 1, 20, 80}}},
			"portal_0_1 is no doorway in a side the two rooms share"},
	};
	const kvtest::levelfiles::LevelIds ids = kvcontent::campaign::levelIds(0);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::string error;
		EXPECT_FALSE(c.shape.check(error));
		EXPECT_EQ(error, c.says);
		std::vector<kvtest::levelfiles::LevelFile> files = {{ids.level, "level.bdae", "before"}};
		std::string problem;
		kvcontent::campaign::layLevel(files, ids, c.shape, problem);
		EXPECT_EQ(problem, "the plan of the level at " + std::to_string(ids.level) + ": " + c.says);
		ASSERT_EQ(files.size(), 1u);
		EXPECT_EQ(files[0].bytes, "before");
		std::string earlier = "an earlier reason";
		kvcontent::campaign::layLevel(files, ids, c.shape, earlier);
		EXPECT_EQ(earlier, "an earlier reason");
	}
	// the same rooms side by side with a doorway in their shared side are a level
	const plan::Plan two{{room, shifted(100, 0)}, {{0, 1, 30, 70}}};
	std::string error;
	EXPECT_TRUE(two.check(error)) << error;
	std::vector<kvtest::levelfiles::LevelFile> files = {{ids.level, "level.bdae", "before"}};
	std::string problem;
	kvcontent::campaign::layLevel(files, ids, two, problem);
	EXPECT_EQ(problem, "");
	EXPECT_NE(files[0].bytes, "before");
}

TEST(PackLevels, TheirColoursSetRoomsApartAndStayClearOfTheReds)
{
	namespace plan = kvcontent::plan;
	using kvcontent::Rgb;
	const auto rgb = [](uint32_t w) { return Rgb{(uint8_t)(w & 0xFF), (uint8_t)(w >> 8 & 0xFF), (uint8_t)(w >> 16 & 0xFF)}; };
	const auto apart = [](const Rgb& a, const Rgb& b) {
		return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
	};
	const Rgb avoided[] = {rgb(kvtest::levelfiles::GateColor), rgb(kvtest::levelfiles::SoldierColor),
		{kvcontent::hudart::DamageRed[0], kvcontent::hudart::DamageRed[1], kvcontent::hudart::DamageRed[2]},
		{kvcontent::hudart::MarkFill[0], kvcontent::hudart::MarkFill[1], kvcontent::hudart::MarkFill[2]},
		kvcontent::levels::SkyHorizon, kvcontent::levels::SkyZenith};
	for (const plan::Plan* shape : {&kvcontent::levels::training(), &kvcontent::levels::depot(),
			 &kvcontent::levels::yard(), &kvcontent::levels::matchMap()})
		for (size_t k = 0; k < shape->rooms.size(); ++k)
		{
			SCOPED_TRACE(k);
			const plan::Room& r = shape->rooms[k];
			std::vector<Rgb> own = {r.walls, r.floor};
			if (!r.open)
				own.push_back(r.ceiling);
			for (const Rgb& c : own)
			{
				EXPECT_FALSE(c.r > c.g + 30 && c.r > c.b + 30) << "reddish " << (int)c.r << " " << (int)c.g << " " << (int)c.b;
				for (const Rgb& a : avoided)
					EXPECT_GE(apart(c, a), 40) << (int)c.r << " " << (int)c.g << " " << (int)c.b;
			}
			EXPECT_GE(apart(r.walls, r.floor), 40);
			if (!r.open)
			{
				EXPECT_GE(apart(r.walls, r.ceiling), 20);
				EXPECT_GE(apart(r.floor, r.ceiling), 40);
			}
			for (const plan::Door& d : shape->doors)
				if (d.a == (int)k || d.b == (int)k)
				{
					const plan::Room& o = shape->rooms[(size_t)(d.a == (int)k ? d.b : d.a)];
					EXPECT_GE(apart(r.walls, o.walls), 12) << "beside room " << (d.a == (int)k ? d.b : d.a);
				}
		}
}

TEST_F(PackOnDisk, ThePatrolWalksItsRouteUntilItSeesThePlayer)
{
	namespace camp = kvcontent::campaign;
	namespace lf = kvtest::levelfiles;
	ASSERT_TRUE(startGame());
	{
		WorldDescriptor descriptor(camp::levelIds(0).descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded());
		level.Start();
		GameObject* o = level.GetObjects()->GetGameObjectByName(camp::PatrolName);
		ASSERT_NE(o, nullptr);
		Character* patrol = static_cast<Character*>(o);
		Character* player = level.GetMainCharacter();
		ASSERT_NE(player, nullptr);
		GameObject* gate = level.GetObjects()->GetGameObjectByName("gate");
		ASSERT_NE(gate, nullptr);
		ASSERT_NE(gate->Portal, nullptr) << "the gate stands in its doorway";
		CustomSceneManager* scene = level.GetSceneManager();
		ASSERT_NE(scene, nullptr);
		ASSERT_NE(scene->getActiveCamera(), nullptr) << "the player's eye";
		SceneRoom* patrolRoom = patrol->GetRoom();
		ASSERT_NE(patrolRoom, nullptr);
		// whether the frame drew the patrol's room
		bool drawn = false;
		const auto step = [&]() {
			programFrame(level, 33);
			drawn = patrolRoom->WasRendered((int)scene->GetFrameId());
		};
		const auto shut = [&]() {
			return gate->Automat && gate->Automat->GetCurrentState() == gate->Automat->GetState(lf::GateShut);
		};
		const ruv::core::vector3df start = patrol->GetPosition();
		EXPECT_NEAR(start.X, camp::PatrolX, 1);
		EXPECT_NEAR(start.Z, camp::PatrolZ, 1);
		// out to the route's end, then back toward its start: z falls, then rises; its room is never
		// drawn, and neither sees the other
		float nearest = start.Z;
		bool reachedEnd = false, cameBack = false;
		int framesDrawn = 0;
		for (int i = 0; i < 30 * 12 && !cameBack; ++i)
		{
			step();
			ASSERT_TRUE(shut()) << "frame " << i;
			framesDrawn += drawn;
			const ruv::core::vector3df p = patrol->GetPosition();
			EXPECT_NEAR(p.X, camp::PatrolX, 20) << "along the route, frame " << i;
			nearest = std::min(nearest, p.Z);
			reachedEnd |= std::fabs(p.Z - camp::RouteEndZ) < 16;
			cameBack = reachedEnd && p.Z > nearest + 15;
			EXPECT_FALSE(patrol->IsInVisibles(player) || player->IsInVisibles(patrol)) << "frame " << i;
		}
		EXPECT_TRUE(reachedEnd) << "nearest the route's end: z " << nearest;
		EXPECT_TRUE(cameBack) << "z now " << patrol->GetPosition().Z;
		EXPECT_GT(nearest, camp::RouteEndZ - 16) << "no further than its end";
		EXPECT_EQ(framesDrawn, 0) << "frames that drew the patrol's room behind the shut gate";
		EXPECT_EQ(patrol->GetRoom(), patrolRoom);

		// the player steps into the door zone: the gate lifts, its room is drawn through the
		// doorway, and the patrol, seen there, stops, takes him as its target and shoots him
		const float health = player->GetHealth();
		ASSERT_TRUE(intoTheDoorZone(level, 33)) << "the door zone lifts the gate";
		EXPECT_TRUE(gate->Portal->IsOpen());
		for (int i = 0; i < 30 * 10 && player->GetHealth() == health; ++i)
		{
			step();
			framesDrawn += drawn;
		}
		EXPECT_GT(framesDrawn, 0) << "the patrol's room drawn through the doorway";
		EXPECT_EQ(patrol->EnemyTarget, player);
		EXPECT_LT(player->GetHealth(), health) << "the patrol's shots";
		const ruv::core::vector3df stopped = patrol->GetPosition();
		for (int i = 0; i < 30; ++i)
			step();
		EXPECT_LT((patrol->GetPosition() - stopped).getLength(), 1) << "it stands to fight";
	}
}

// An enemy killed in the player's sight sinks into the floor and stays down, at ten frames a second
// too, where keys are sampled without interpolating and a death played once stops a millisecond
// short of its end.
TEST_F(PackOnDisk, AKilledSoldierSinksAndStaysDownAtTenFramesASecond)
{
	namespace camp = kvcontent::campaign;
	ASSERT_TRUE(startGame());
	{
		WorldDescriptor descriptor(camp::levelIds(0).descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded());
		level.Start();
		GameObject* o = level.GetObjects()->GetGameObjectByName(camp::PatrolName);
		ASSERT_NE(o, nullptr);
		Character* enemy = static_cast<Character*>(o);
		ASSERT_NE(enemy->GetModel(), nullptr);
		ruv::scene::ISceneNode* body = enemy->GetModel()->root->getSceneNodeFromName("mesh_soldier");
		ASSERT_NE(body, nullptr);
		// the patrol in view through the doorway: the frames bring its model up to date
		const auto frame = [&]() { programFrame(level, 100); };
		ASSERT_TRUE(intoTheDoorZone(level, 100));
		frame();
		EXPECT_EQ(body->getPosition().Y, 0);
		enemy->DamageAllHealth(nullptr);
		std::vector<float> heights;
		for (int i = 0; i < 20; ++i)
		{
			frame();
			heights.push_back(body->getPosition().Y);
		}
		// half way down within the death's time, all the way at its end, and there for good
		const int half = camp::DeathMs / 100 / 2;
		EXPECT_LT(heights[(size_t)half], -camp::DeathDrop / 4.0f);
		EXPECT_GT(heights[(size_t)half], -camp::DeathDrop * 0.9f);
		for (size_t i = camp::DeathMs / 100; i < heights.size(); ++i)
			EXPECT_NEAR(heights[i], -camp::DeathDrop, 0.5f) << "frame " << i;
	}
}

// The community UI opens its packs by name in the content folder, and its saved
// files go to the folder "Vido_Data" there.
TEST_F(PackOnDisk, TheCommunityUiFindsItsPacksAndItsDataFolder)
{
	struct Wanted
	{
		const char* pack;
		const char* record;
	} const wanted[] = {{"kvo_font.pak", "font1.bsprite"}, {"kvo_font.pak", "font14.bsprite"},
		{"kvo_font.pak", "font.gtx"}, {"kvo_res.pak", "menu.bsprite"}, {"kvo_res.pak", "flag.gtx"},
		{"kvo_str.pak", "EN.off"}, {"kvo_str.pak", "SP.bin"}};
	for (const Wanted& w : wanted)
	{
		vido::CVidoResFile pack;
		ASSERT_TRUE(pack.Open(w.pack)) << w.pack;
		EXPECT_NE(pack.FindRecord(w.record), nullptr) << w.pack << " " << w.record;
	}
	EXPECT_TRUE(CVido::NotifyTrophy(0));
	EXPECT_EQ(CVido::ReadTrophyAccount(), -1);
}

// The multiplayer map is where the match set-up's first map is looked for: a
// match level without a mission.
TEST_F(PackOnDisk, TheMultiplayerMapIsTheMatchSetUpsFirstMap)
{
	const kvtest::levelfiles::LevelIds ids = kvcontent::multiplayer::MapIds();
	EXPECT_EQ(FileManager::s_mgr->_GetId(kvcontent::multiplayer::MapName), ids.descriptor);
	EXPECT_EQ(WorldSynchronizer::MapIndexToWorldId(0), ids.descriptor);
	WorldDescriptor map(ids.descriptor);
	ASSERT_TRUE(map.IsValid());
	EXPECT_NE(map.multiplayer, 0);
	EXPECT_EQ(map.objectives, 0);
	ASSERT_EQ(map.objectCount, 1);
	EXPECT_EQ(map.objects[0], ids.objects);
}

// Whatever model each other player of a match of four drew when it chose none (0 to 7), the match
// map has a character of that model for it, carrying that player's name for its name tag: three
// players of one model get three characters. Whatever class the match drew for the map's own
// player, who chose none, it holds a loaded gun of it and a second one.
TEST_F(PackOnDisk, TheMatchMapPlacesEachPlayerWhateverModelAndClassItDrew)
{
	namespace mp = kvcontent::multiplayer;
	ASSERT_TRUE(startGame());
	WorldDescriptor descriptor(mp::MapIds().descriptor);
	World level(descriptor, -1);
	ASSERT_TRUE(level.IsLoaded());
	for (int model = 0; model < mp::ModelIdCount; ++model)
	{
		std::vector<Character*> placed;
		for (int i = 0; i < 3; ++i)
		{
			const std::string name = "player " + std::to_string(model) + std::to_string(i);
			Character* c = level.MP_SpawnNetworkObject(model, name.c_str(), false, false);
			ASSERT_NE(c, nullptr) << "model " << model << ", player " << i;
			EXPECT_EQ(c->GetMetatype(), World::NetworkCharacter + model);
			EXPECT_EQ(std::count(placed.begin(), placed.end(), c), 0) << "model " << model;
			EXPECT_NE(c->GetModel(), nullptr) << "a body to be seen and hit";
			EXPECT_STREQ(c->GetCharacterName(), name.c_str());
			placed.push_back(c);
		}
	}
	Character* player = level.GetMainCharacter();
	ASSERT_NE(player, nullptr);
	for (int klass = 0; klass < 4; ++klass)
	{
		player->SetMultiPlayerWeaponsAvailable(klass, true);
		ASSERT_NE(player->GetCurrentWeapon(), nullptr) << "class " << klass;
		EXPECT_FALSE(player->GetCurrentWeapon()->IsUnspawned()) << "class " << klass;
		EXPECT_GT(player->GetWeaponAmmo(), 0) << "class " << klass;
		int unlocked = 0;
		for (int slot = 0; slot < player->WeaponCount; ++slot)
			unlocked += player->IsIdWeaponUnlocked(slot) && player->Weapons[slot];
		EXPECT_EQ(unlocked, 2) << "class " << klass;
	}
}

// Whatever class the map's player holds, the HUD's weapon change takes its class's other weapon,
// loaded, after the change's time, and the next change brings back the first with the rounds it
// had: a player's states without the change kept it on its first weapon for the whole match. On
// another device the player's character, whatever model it drew, holds the weapon the match's
// record of the player names by its slot.
TEST_F(PackOnDisk, TheMatchPlayerChangesBetweenTheTwoWeaponsOfItsClassAndOtherDevicesFollow)
{
	namespace mp = kvcontent::multiplayer;
	ASSERT_TRUE(startGame());
	WorldDescriptor descriptor(mp::MapIds().descriptor);
	World level(descriptor, -1);
	ASSERT_TRUE(level.IsLoaded());
	level.Start();
	Character* player = level.GetMainCharacter();
	ASSERT_NE(player, nullptr);
	// the player's character as another device has it: a copy of the other model the record drives
	Character* elsewhere = level.MP_SpawnNetworkObject(mp::ModelIdCount - 1, "player", false, false);
	ASSERT_NE(elsewhere, nullptr);
	int size = 0;
	ASSERT_NE(player->MP_CreateSyncState(size), nullptr);
	ASSERT_NE(elsewhere->MP_CreateSyncState(size), nullptr);
	elsewhere->Flags |= GameObject::FLAG_REMOTE;
	const auto sent = [&]() {
		std::vector<unsigned char> record((size_t)size, 0);
		player->MP_SyncStateTo(record.data());
		elsewhere->MP_SyncStateFrom(record.data());
		Weapon* there = elsewhere->GetCurrentWeapon();
		return there && !there->IsUnspawned() ? there->GetWeaponId() : -1;
	};
	// the change's time and a few frames more, at 30 frames a second
	const auto change = [&]() {
		EXPECT_TRUE(player->StartAction_SwitchWeapon());
		for (int i = 0; i < 30 && player->IsPerformingAction_SwitchWeapon(); ++i)
			level.Update(33);
		EXPECT_FALSE(player->IsPerformingAction_SwitchWeapon()) << "the change ends";
	};
	for (int klass = 0; klass < 4; ++klass)
	{
		player->SetMultiPlayerWeaponsAvailable(klass, true);
		const int first = player->CurrentWeaponSlot;
		ASSERT_GE(first, 0) << "class " << klass;
		Weapon* held = player->GetCurrentWeapon();
		ASSERT_NE(held, nullptr) << "class " << klass;
		held->SetAmmo(held->GetMaxAmmo() - 3);

		change();
		const int second = player->CurrentWeaponSlot;
		EXPECT_NE(second, first) << "class " << klass;
		EXPECT_TRUE(player->IsIdWeaponUnlocked(second)) << "class " << klass << ", slot " << second;
		Weapon* other = player->GetCurrentWeapon();
		ASSERT_NE(other, nullptr) << "class " << klass;
		EXPECT_FALSE(other->IsUnspawned()) << "class " << klass;
		EXPECT_TRUE(held->IsUnspawned()) << "class " << klass << ": the first is put away";
		EXPECT_EQ(player->GetWeaponAmmo(), other->GetMaxAmmo()) << "class " << klass;
		EXPECT_EQ(sent(), other->GetWeaponId()) << "class " << klass << ": held on the other device";
		EXPECT_EQ(elsewhere->CurrentWeaponSlot, second) << "class " << klass;

		change();
		EXPECT_EQ(player->CurrentWeaponSlot, first) << "class " << klass << ": two weapons, back to the first";
		EXPECT_EQ(player->GetWeaponAmmo(), held->GetMaxAmmo() - 3) << "class " << klass;
		EXPECT_EQ(sent(), held->GetWeaponId()) << "class " << klass << ": held on the other device";
		EXPECT_EQ(elsewhere->CurrentWeaponSlot, first) << "class " << klass;
	}
}

// Every level whose player throws grenades, the match's map too, holds its grenades and their
// blasts out of play from its start: a grenade bursting puts a pooled blast where it is, and no
// object is made (and its effect loaded) in the middle of play.
TEST_F(PackOnDisk, EveryLevelPoolsTheGrenadesAndTheBlastsItsPlayerThrows)
{
	namespace camp = kvcontent::campaign;
	ASSERT_TRUE(startGame());
	const std::vector<PackLevel> levels = packLevels();
	for (const auto& lv : levels)
	{
		WorldDescriptor descriptor(lv.descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded()) << lv.name;
		level.Start();
		EXPECT_EQ(level.CountAvailableObject(camp::GrenadeMetatype), camp::GrenadesInPool) << lv.name;
		EXPECT_EQ(level.CountAvailableObject(camp::BlastMetatype), camp::BlastsInPool) << lv.name;
		GameObject* grenade = level.GetAvailableObject(camp::GrenadeMetatype);
		ASSERT_NE(grenade, nullptr) << lv.name;
		const auto listed = [&] {
			int n = 0;
			for (GameObject* o = level.GetObjects()->GetHead(); o; o = o->Next)
				++n;
			return n;
		};
		const int before = listed();
		// the grenade's burst: its state puts its blast where it is
		grenade->ProcessScriptInstruction(84, camp::BlastMetatype);
		EXPECT_EQ(listed(), before) << lv.name << ": no object made";
		EXPECT_EQ(level.CountAvailableObject(camp::BlastMetatype), camp::BlastsInPool - 1) << lv.name;
	}
}

// Another phone's player killed lies down here until his respawn, and only then stands again,
// whatever model he drew: on a client, which learns the death from the host's record of his
// health (sent again every frame while he is dead), and on the host, whose own shot killed him
// and which grants his respawn. Before the death he stands, from the record that brought him
// into play: a character entering the match has no health until its first respawn.
TEST_F(PackOnDisk, AnotherPhonesPlayerKilledLiesDownUntilHisRespawnWhateverModelHeDrew)
{
	namespace mp = kvcontent::multiplayer;
	namespace camp = kvcontent::campaign;
	namespace lf = kvtest::levelfiles;
	using kvtest::MpDatagramWriter;
	ASSERT_TRUE(startGame());
	GameSettings::GetInstance()->MatchSettings = MultiplayerMatchSettings();
	for (const bool host : {false, true})
	{
		SCOPED_TRACE(host ? "on the host" : "on a client");
		WorldDescriptor descriptor(mp::MapIds().descriptor);
		World level(descriptor, -1);
		ASSERT_TRUE(level.IsLoaded());
		level.Start();
		kvtest::RecordingComms comms;
		comms.m_isServer = host;
		comms.m_connectionId = host ? 0 : 1;
		comms.AddDevice(DeviceDetails::Create(), 0, false);
		comms.Connected(0);
		WorldSynchronizer sync(level, &comms);
		// the running level state through which characters reach the synchroniser
		struct Running
		{
			explicit Running(WorldSynchronizer& sync)
			{
				record.subAutomat = -1;
				state = new Gameplay(machine, record);
				state->m_hud = new Hud();
				state->m_sync = &sync;
			}
			~Running()
			{
				state->m_sync = nullptr;
				delete state;
			}
			StateAutomat::Interface owner;
			StateAutomat machine{owner, nullptr};
			Structs::Gameplay record{};
			Gameplay* state;
		} running(sync);
		const int id = host ? 1 : 0;
		const auto receive = [&](std::string payload) {
			comms.RequeueCustomMessage(reinterpret_cast<unsigned char*>(&payload[0]), (unsigned)payload.size(), 0);
		};
		// his phone's record of him, in the middle room ahead of the map's player (on a client the
		// host's, with his health)
		const auto told = [&](int health) {
			receive(std::string{'\x04', (char)id} + MpDatagramWriter::characterRecord(50, 150, 180, 0,
														(int16_t)(health * 10), 0, 0));
		};
		const auto frame = [&]() {
			sync.UpdateIncoming(100);
			programFrame(level, 100);
		};
		for (int model = 0; model < mp::ModelIdCount; ++model)
		{
			SCOPED_TRACE("model " + std::to_string(model));
			receive(std::string(1, '\x02') + MpDatagramWriter::playerInfoPair((int8_t)id, "other", model));
			frame();
			// the host keeps a new player out of play until his phone asks to come in
			if (host)
			{
				receive(MpDatagramWriter::matchRequestRespawn((int8_t)id));
				receive(MpDatagramWriter::matchConfirmRespawn((int8_t)id));
			}
			Character* other = static_cast<Character*>(sync.GetNetworkGameObject(id));
			ASSERT_NE(other, nullptr);
			ASSERT_TRUE(other->IsRemote());
			ASSERT_NE(other->GetModel(), nullptr);
			ruv::scene::ISceneNode* root = other->GetModel()->root;
			ruv::scene::ISceneNode* body = root->getSceneNodeFromName("mesh_soldier");
			ruv::scene::ISceneNode* head = root->getSceneNodeFromName("Bip01_Head");
			ASSERT_NE(body, nullptr);
			ASSERT_NE(head, nullptr);
			// where his body's box lies now, above the floor he stands on (the whole tree's places
			// as the frame drew them), and whether his head lies inside it
			struct Pose
			{
				float bottom, top, width;
				bool headInside;
			};
			const auto pose = [&]() {
				root->updateAbsolutePosition(true);
				ruv::core::aabbox3df box;
				const float w = (float)lf::SoldierHalfWidth;
				for (int k = 0; k < 8; ++k)
				{
					ruv::core::vector3df p(k & 1 ? w : -w, k & 2 ? (float)lf::SoldierHeight : 0, k & 4 ? w : -w);
					body->getAbsoluteTransformation().transformVect(p);
					if (k == 0)
						box.reset(p);
					else
						box.addInternalPoint(p);
				}
				const float floor = other->GetPosition().Y;
				ruv::core::aabbox3df around = box;
				around.minCorner -= ruv::core::vector3df(0.5f, 0.5f, 0.5f);
				around.maxCorner += ruv::core::vector3df(0.5f, 0.5f, 0.5f);
				return Pose{box.minCorner.Y - floor, box.maxCorner.Y - floor,
					std::max(box.maxCorner.X - box.minCorner.X, box.maxCorner.Z - box.minCorner.Z),
					around.isPointInside(head->getAbsolutePosition())};
			};
			// in play a while, standing
			for (int i = 0; i < 15; ++i)
			{
				told(100);
				frame();
			}
			ASSERT_GT(other->GetHealth(), 0);
			ASSERT_TRUE(other->IsVisible());
			const Pose standing = pose();
			EXPECT_NEAR(standing.bottom, 0, 0.5f);
			EXPECT_NEAR(standing.top, lf::SoldierHeight, 0.5f);
			EXPECT_TRUE(standing.headInside);

			if (host)
			{
				EXPECT_TRUE(other->DamageHealth(level.GetMainCharacter(), 1000, false, false));
			}
			// fallen within the death's time, and lying on the floor, his head with his body, every
			// frame of the class countdown after it; falling, he never dips into the floor
			std::vector<Pose> poses;
			for (int i = 0; i < mp::RespawnCountdownSeconds * 10; ++i)
			{
				told(0);
				frame();
				poses.push_back(pose());
			}
			EXPECT_LE(other->GetHealth(), 0);
			EXPECT_TRUE(other->IsVisible());
			for (size_t i = 0; i < poses.size(); ++i)
			{
				const Pose& p = poses[i];
				EXPECT_GT(p.bottom, -0.5f) << "frame " << i << " after the death: " << p.bottom << " into the floor";
				EXPECT_TRUE(p.headInside) << "frame " << i << " after the death: his head off his body";
				if (i < camp::DeathMs / 100)
					continue;
				EXPECT_LT(p.bottom, 0.5f) << "frame " << i << " after the death: off the floor";
				EXPECT_NEAR(p.top, 2 * lf::SoldierHalfWidth, 0.5f) << "frame " << i << " after the death";
				EXPECT_NEAR(p.width, lf::SoldierHeight, 0.5f) << "frame " << i << " after the death";
			}

			// his respawn: the host's word, or on the host his phone's request
			if (host)
				receive(MpDatagramWriter::matchRequestRespawn((int8_t)id));
			else
				receive(MpDatagramWriter::matchRespawn((int8_t)id, 50, 0, 150, 0));
			frame();
			for (int i = 0; i < 5; ++i)
			{
				told(100);
				frame();
				EXPECT_GT(other->GetHealth(), 0) << "frame " << i << " after the respawn";
				const Pose p = pose();
				EXPECT_NEAR(p.top, lf::SoldierHeight, 0.5f) << "frame " << i << " after the respawn";
				EXPECT_TRUE(p.headInside) << "frame " << i << " after the respawn";
			}
			sync.UnspawnNetworkObject(id);
			frame();
		}
	}
}

TEST_F(PackOnDisk, ItsSoundsDecodeAlikeInTheGamesDecoderAndInSdl)
{
	struct Sound
	{
		const char* path;
		int format;
	};
	// 1 PCM, 0x11 IMA ADPCM
	for (const Sound sound : {Sound{"data/audio/sfx/mus_menu.wav", 1}, Sound{"data/audio/sfx/sfx_click.wav", 1},
			 Sound{"data/audio/sfx/sfx_select.wav", 0x11}})
	{
		const char* path = sound.path;
		SCOPED_TRACE(path);
		const std::string file = kvtest::readFileBytes(path);
		ASSERT_GT(file.size(), 22u);
		EXPECT_EQ((unsigned char)file[20] | (unsigned char)file[21] << 8, sound.format);
		SDL_AudioSpec spec;
		Uint8* buffer = nullptr;
		Uint32 length = 0;
		ASSERT_NE(SDL_LoadWAV(path, &spec, &buffer, &length), nullptr) << SDL_GetError();
		EXPECT_EQ(spec.format, AUDIO_S16LSB);
		EXPECT_EQ(spec.channels, 1);
		const short* sdl = reinterpret_cast<const short*>(buffer);

		CSoundDecoderMSWAV decoder(path);
		ASSERT_TRUE(decoder.HasDecoder());
		std::vector<short> game;
		const int perCall = decoder.GetNumSamplesPerDecode(4096);
		std::vector<short> chunk((size_t)perCall);
		for (int n; (n = decoder.Decode(chunk.data(), perCall, false)) > 0;)
			game.insert(game.end(), chunk.begin(), chunk.begin() + n);
		// SDL decodes the padding of an ADPCM file's last block too
		ASSERT_GE(length / 2, game.size());
		EXPECT_EQ(decoder.GetNbEffectiveSamples(), (int)game.size());
		EXPECT_TRUE(std::equal(game.begin(), game.end(), sdl));
		SDL_FreeWAV(buffer);
	}
}

// A language change empties every text field; the game sets again those that carry a key of
// the menus' table. Every fixed text of the pack's movies has one, in both languages, and
// shows its English words until the game sets it.
TEST(ContentPack, EveryFixedTextOfTheMenuMoviesHasAKeyInBothLanguages)
{
	for (kvtest::SwfMenuMovie m : {kvcontent::menu::movie(), kvcontent::menu::hudMovie()})
		kvcontent::menu::forEachText(m, [](const std::string& path, kvtest::SwfMenuText& t) {
			if (t.text.empty() && t.id.empty())
				return;
			EXPECT_FALSE(t.id.empty()) << path << " \"" << t.text << "\" has no key";
			if (t.id.empty())
				return;
			EXPECT_EQ(t.text, kvcontent::menuText(t.id, 0)) << path;
			EXPECT_FALSE(kvcontent::menuText(t.id, 1).empty()) << path << " " << t.id << " has no French words";
		});
}

// The menu movie of the pack in the real SWF player, its script commands recorded.
class MenuMovie : public PackOnDisk
{
protected:
	void SetUp() override
	{
		PackOnDisk::SetUp();
		Commands().clear();
		RegisterSwfFileFunctions();
		vqswf::register_file_opener_callback([](const char* path) { return new vqswf::vq_file(path, "rb"); });
		vqswf::register_fscommand_callback(
			[](vqswf::character*, const char* command, const char* arg) { Commands().push_back({command, arg}); });
		vqswf::standard_method_map_init();
		Player = new vqswf::player(nullptr);
		Root = Player->load_file(kvcontent::MenuMoviePath);
		ASSERT_TRUE(Root);
		// the first frame's actions run at the first advance
		Root->advance(FramePeriod, false);
	}

	void TearDown() override
	{
		vqswf::register_fscommand_callback(nullptr);
		Root = nullptr;
		Player = nullptr;
		PackOnDisk::TearDown();
	}

	typedef std::vector<std::pair<std::string, std::string>> CommandList;
	static CommandList& Commands()
	{
		static CommandList list;
		return list;
	}

	static vqswf::sprite_instance* sprite(vqswf::character* c) { return dynamic_cast<vqswf::sprite_instance*>(c); }

	//! A named child of a clip, or of the main timeline.
	vqswf::character* child(const char* name, vqswf::character* parent = nullptr) const
	{
		vqswf::sprite_instance* s = sprite(parent ? parent : Root->get_root_movie());
		return s ? s->get_display_list().get_character_by_name(name) : nullptr;
	}

	CommandList click(vqswf::character* button)
	{
		Commands().clear();
		vqswf::call_method(button->get_environment(), button, "on_clicked", nullptr, 0);
		return Commands();
	}

	static std::string member(vqswf::character* c, const char* name)
	{
		vqswf::as_value v;
		return c && c->get_member(vqswf::vq_stringi(name), &v) ? v.to_string() : std::string("(none)");
	}

	static constexpr float FramePeriod = 1.0f / 30;
	vqswf::smart_ptr<vqswf::player> Player;
	vqswf::smart_ptr<vqswf::root> Root;
};

TEST_F(MenuMovie, HasThePagesAndLabelsTheMenusDrive)
{
	namespace menu = kvcontent::menu;
	for (const char* name : {menu::BackgroundPage, menu::LogoPage, menu::StartPage, menu::OptionsPage,
			 menu::LanguagePage, menu::LanguageInitPage, menu::CreditPage, "SOUNDS", "keyboard", "flush_text"})
		EXPECT_NE(child(name), nullptr) << name;
	for (const char* name : {menu::LogoPage, menu::StartPage, menu::OptionsPage, menu::LanguagePage,
			 menu::LanguageInitPage, menu::CreditPage})
	{
		vqswf::sprite_instance* page = sprite(child(name));
		ASSERT_NE(page, nullptr) << name;
		EXPECT_EQ(page->get_play_state(), vqswf::STOPPED) << name;
		for (const char* label : {"show", "hide", "focus_in", "focus_out"})
			EXPECT_TRUE(page->goto_labeled_frame(label)) << name << " " << label;
	}
	// played by the front end when it comes back from a level
	for (const char* label : {"Show", "GoFullScreen"})
		EXPECT_TRUE(child(menu::BackgroundPage)->goto_labeled_frame(label)) << label;

	vqswf::character* start = child(menu::StartPage);
	for (const menu::Button* b : {&menu::Play, &menu::Options, &menu::Language})
	{
		vqswf::character* button = child(b->name, start);
		ASSERT_NE(button, nullptr) << b->name;
		for (const char* label : {"focus_in", "focus_out", "pressed", "released", "clicked", "activated", "disabled"})
			EXPECT_TRUE(button->goto_labeled_frame(label)) << b->name << " " << label;
		EXPECT_EQ(member(child("label", button), "ID"), b->labelKey);
	}
	vqswf::character* area = child("keyboard", child("keyboard"));
	EXPECT_EQ(member(area, "textControl"), "inputRiruPre");
	EXPECT_EQ(member(area, "largeur"), "480");
}

TEST_F(MenuMovie, ButtonsSendTheirCommands)
{
	namespace menu = kvcontent::menu;
	vqswf::character* start = child(menu::StartPage);
	EXPECT_EQ(click(child(menu::Play.name, start)),
		(CommandList{{"PlaySound", "sfx_click_wav"}, {"StartGame", "NewGame"}}));
	EXPECT_EQ(click(child(menu::Options.name, start)),
		(CommandList{{"PlaySound", "sfx_click_wav"}, {"PushMenu", menu::OptionsPage}}));

	EXPECT_EQ(click(child(menu::Language.name, start)),
		(CommandList{{"PlaySound", "sfx_select_wav"}, {"PushMenu", menu::LanguagePage}}));
	EXPECT_EQ(click(child("btn_french", child(menu::LanguagePage))),
		(CommandList{{"PlaySound", "sfx_select_wav"}, {"ChangeLanguage", "French"}, {"PopMenu", ""}}));
}

// The start menu leads to the local match page (host or search) and to the
// online login; the local page keeps the map's name for the match settings,
// and the page of the hosts found asks for them every frame.
TEST_F(MenuMovie, TheMatchPagesAreReachedFromTheStartMenuAndSendTheMatchCommands)
{
	namespace mp = kvcontent::multiplayer;
	const std::string sound = "sfx_click_wav";
	vqswf::character* start = child(kvcontent::menu::StartPage);
	EXPECT_EQ(click(child(mp::Multiplayer.name, start)), (CommandList{{"PlaySound", sound}, {"MPLocalWiFi", ""}}));
	EXPECT_EQ(click(child(mp::Online.name, start)), (CommandList{{"PlaySound", sound}, {"MPKVOP2P", ""}}));

	vqswf::character* local = child(mp::LocalPage);
	ASSERT_NE(local, nullptr);
	EXPECT_EQ(click(child(mp::Host.name, local)),
		(CommandList{{"PlaySound", sound}, {"MPLoadSettings", ""}, {"MPSaveSettings", ""}, {"MPWFHost", ""}}));
	EXPECT_EQ(click(child(mp::Search.name, local)),
		(CommandList{{"PlaySound", sound}, {"MPWFSearch", ""}, {"PushMenu", mp::JoinPage}}));
	EXPECT_EQ(member(Root->get_root_movie(), "_multiplayerLevel"), mp::MapName);

	vqswf::character* join = child(mp::JoinPage);
	ASSERT_NE(join, nullptr);
	EXPECT_EQ(click(child(mp::JoinFirst.name, join)), (CommandList{{"PlaySound", sound}, {"MPWFJoin", "srv01"}}));
	for (const char* entry : {"srv01", "srv04"})
		EXPECT_NE(child("lbl", child(entry, join)), nullptr) << entry;
	// the search polls only while the page is pushed
	const std::pair<std::string, std::string> poll{"MPWFFindServer", std::string(mp::JoinPage) + ".srv"};
	for (const char* event : {"", "onPush", "onPop"})
	{
		if (event[0])
			vqswf::call_method(join->get_environment(), join, event, nullptr, 0);
		Commands().clear();
		Root->advance(FramePeriod, false);
		EXPECT_EQ(std::count(Commands().begin(), Commands().end(), poll), event == std::string("onPush") ? 1 : 0)
			<< "after " << event;
	}

	vqswf::character* login = child(mp::OnlineLoginPage);
	ASSERT_NE(login, nullptr);
	EXPECT_EQ(click(child(mp::Login.name, login)), (CommandList{{"PlaySound", sound}, {"MPKVOLogin", ""}}));
	// the waiting and error pages the match commands drive
	for (const char* name : {"menu_multiplayerwaiting", "menu_multiplayererrormessagebox"})
		EXPECT_NE(child(name), nullptr) << name;
}

// The online pages: the login leads to the lobby page once the lobby server took
// it, the lobby list searches when pushed and polls while it stays, the room
// starts and watches for an unanswered request, the error box lies over them all.
TEST_F(MenuMovie, TheOnlinePagesLeadFromTheLoginToTheRoomAndSendTheOnlineCommands)
{
	namespace mp = kvcontent::multiplayer;
	namespace on = kvcontent::online;
	const std::string sound = "sfx_click_wav";
	typedef std::pair<std::string, std::string> Command;
	// what the page sends at its push, then in each of two frames, then after its pop
	auto pushed = [&](vqswf::character* page, const std::function<void()>& between = nullptr) {
		std::vector<CommandList> seen;
		Commands().clear();
		vqswf::call_method(page->get_environment(), page, "onPush", nullptr, 0);
		seen.push_back(Commands());
		for (int i = 0; i < 2; ++i)
		{
			Commands().clear();
			Root->advance(FramePeriod, false);
			seen.push_back(Commands());
			if (between)
				between();
		}
		vqswf::call_method(page->get_environment(), page, "onPop", nullptr, 0);
		Commands().clear();
		Root->advance(FramePeriod, false);
		seen.push_back(Commands());
		return seen;
	};

	vqswf::character* login = child(mp::OnlineLoginPage);
	ASSERT_NE(login, nullptr);
	EXPECT_NE(child(on::NameField, login), nullptr);
	EXPECT_EQ(member(login, "connectionStatus"), "0") << "a number, which the bridge sets";
	// the lobby login succeeds between the two frames: the page leads on once
	const std::vector<CommandList> leads = pushed(login, [&] { login->set_member("connectionStatus", vqswf::as_value(1)); });
	EXPECT_EQ(leads, (std::vector<CommandList>{{{"MPKVOSetUsernameField", ""}}, {}, {{"PushMenu", on::LobbyPage}}, {}}));

	vqswf::character* lobby = child(on::LobbyPage);
	ASSERT_NE(lobby, nullptr);
	EXPECT_EQ(click(child(on::Create.name, lobby)), (CommandList{{"PlaySound", sound}, {"MPLoadSettings", ""},
													{"MPSaveSettings", ""}, {"MPKVOHost", ""}, {"PushMenu", on::RoomPage}}));
	EXPECT_EQ(click(child(on::Find.name, lobby)), (CommandList{{"PlaySound", sound}, {"PushMenu", on::SearchPage}}));
	EXPECT_EQ(click(child(on::LobbyBack.name, lobby)),
		(CommandList{{"PlaySound", sound}, {"MPKVOLogout", ""}, {"PopMenu", ""}}));

	vqswf::character* search = child(on::SearchPage);
	ASSERT_NE(search, nullptr);
	const Command poll{"MPKVOFindServer", std::string(on::SearchPage) + ".srv"};
	EXPECT_EQ(pushed(search), (std::vector<CommandList>{{{"MPKVOSearch", "0"}}, {poll}, {poll}, {}}));
	for (const char* entry : {"srv01", "srv04"})
		EXPECT_NE(child("mc_serverInfos", child(entry, search)), nullptr) << entry;
	EXPECT_TRUE(search->goto_labeled_frame("ClientFailed"));
	EXPECT_EQ(click(child(on::JoinFirst.name, search)),
		(CommandList{{"PlaySound", sound}, {"MPKVOJoin", "srv01"}, {"PushMenu", on::RoomPage}}));

	vqswf::character* room = child(on::RoomPage);
	ASSERT_NE(room, nullptr);
	const Command check{"MPKVOCheckForError", ""};
	EXPECT_EQ(pushed(room), (std::vector<CommandList>{{}, {check}, {check}, {}}));
	EXPECT_EQ(click(child(on::Start.name, room)), (CommandList{{"PlaySound", sound}, {"MPKVOStartGame", ""}}));

	vqswf::character* error = child(on::ErrorPage);
	ASSERT_NE(error, nullptr);
	EXPECT_NE(child("lbl_error", child("lbl_message", error)), nullptr);
	for (const char* name : {mp::OnlineLoginPage, on::LobbyPage, on::SearchPage, on::RoomPage})
		EXPECT_GT(error->get_depth(), child(name)->get_depth()) << "the error box lies over " << name;
	EXPECT_EQ(click(child(on::ErrorOk.name, error)),
		(CommandList{{"PlaySound", sound}, {"MPKVOHideError", ""}, {"PopMenu", ""}}));
}

// The result page holds every field the match's end fills, the animations the
// HUD and the online bridge play on it, and its way back to the menus.
TEST_F(MenuMovie, TheResultPageHasTheFieldsAMatchFillsAndQuitsToTheMenus)
{
	namespace match = kvcontent::match;
	vqswf::sprite_instance* stats = sprite(child(match::StatsPage));
	ASSERT_NE(stats, nullptr);
	EXPECT_NE(child("lbl", child("mc_titre", stats)), nullptr);
	for (int row = 1; row <= match::StatRows; ++row)
		for (const char* field : {"Name", "Kill", "Killed", "Points"})
		{
			const std::string name = "lbl_player" + std::to_string(row) + field;
			vqswf::character* text = child(name.c_str(), stats);
			ASSERT_NE(text, nullptr) << name;
			EXPECT_TRUE(text->is(30)) << name << " is a text field";
		}
	EXPECT_EQ(child("lbl_player7Name", stats), nullptr);
	for (const char* name : {"lbl_team1label", "lbl_team1score", "lbl_team2label", "lbl_team2score"})
		EXPECT_NE(child(name, stats), nullptr) << name;
	for (const char* label : {"show", "Display"})
		EXPECT_TRUE(stats->goto_labeled_frame(label)) << label;
	EXPECT_EQ(click(child(match::StatsQuit.name, stats)), (CommandList{{"PlaySound", "sfx_click_wav"}, {"QuitToMenu", ""}}));
}

// Every page that waits on something the player does not control has a way out a player sees: the
// lost connection's box and the campaign's ending back to the menus, the joining client's page
// back to the hosts found (watching its connection meanwhile), the online notice box back to the
// page under it.
TEST_F(MenuMovie, ThePagesThatWaitOnOthersHaveAButtonOut)
{
	namespace menu = kvcontent::menu;
	namespace mp = kvcontent::multiplayer;
	namespace on = kvcontent::online;
	const std::string sound = "sfx_click_wav";
	const struct
	{
		const menu::Button* button;
		CommandList sent;
	} ways[] = {
		{&menu::MessageBoxOk, {{"PlaySound", sound}, {"QuitToMenu", ""}}},
		{&menu::EndingQuit, {{"PlaySound", sound}, {"QuitToMenu", ""}}},
		{&mp::WaitingBack, {{"PlaySound", sound}, {"MPWFStopJoining", ""}, {"PopMenu", ""}}},
		{&on::NoticeOk, {{"PlaySound", sound}, {"MPKVOHideError", ""}, {"PopMenu", ""}}},
	};
	for (const auto& w : ways)
	{
		vqswf::character* page = child(w.button->page);
		ASSERT_NE(page, nullptr) << w.button->page;
		vqswf::character* button = child(w.button->name, page);
		ASSERT_NE(button, nullptr) << w.button->page << "." << w.button->name;
		EXPECT_TRUE(button->get_visible()) << w.button->page;
		EXPECT_EQ(click(button), w.sent) << w.button->page;
	}
	// the joining client's page watches its connection while it is pushed
	vqswf::character* waiting = child(mp::WaitingPage);
	const std::pair<std::string, std::string> poll{"MPWFClientWaiting", ""};
	for (const char* event : {"onPush", "onPop"})
	{
		vqswf::call_method(waiting->get_environment(), waiting, event, nullptr, 0);
		Commands().clear();
		Root->advance(FramePeriod, false);
		EXPECT_EQ(std::count(Commands().begin(), Commands().end(), poll), event == std::string("onPush") ? 1 : 0)
			<< "after " << event;
	}
}

// Both HUD movies draw the screens a level shows (results, loading, class choice, message
// box, the in-game menu) over the HUD's own pages, or the match feed's lines would show over
// the result page.
TEST_F(MenuMovie, TheHudMoviesScreensLieOverTheHudsOwnPages)
{
	for (const char* path : {"data/menus/hud.swf", "data/menus/hud_match.swf"})
	{
		vqswf::smart_ptr<vqswf::root> hud = Player->load_file(path);
		ASSERT_TRUE(hud) << path;
		vqswf::sprite_instance* main = sprite(hud->get_root_movie());
		ASSERT_NE(main, nullptr) << path;
		for (const char* screen : {kvcontent::match::StatsPage, "menu_LOADING", "menu_multiClassSelection",
				 "menu_messageBox", "menu_IGM"})
			for (const char* own : {"HUD", "DIALOG", "ACHIEVEMENTS", "KILLER", "ALLIESNAME"})
			{
				vqswf::character* over = main->get_display_list().get_character_by_name(screen);
				vqswf::character* under = main->get_display_list().get_character_by_name(own);
				ASSERT_TRUE(over && under) << path << ": " << screen << ", " << own;
				EXPECT_GT(over->get_depth(), under->get_depth()) << path << ": " << screen << " over " << own;
			}
	}
}

// The match feed's lines in both HUD movies: "hide" fades a line out and leaves it invisible, or
// old lines would stay over the play view, and "show" brings it back at full opacity, also after
// a jump back from the end of "hide".
TEST_F(MenuMovie, TheFeedLinesAreGoneAfterTheirHideAndBackAfterTheirShow)
{
	for (const char* path : {"data/menus/hud.swf", "data/menus/hud_match.swf"})
	{
		vqswf::smart_ptr<vqswf::root> hud = Player->load_file(path);
		ASSERT_TRUE(hud) << path;
		hud->advance(FramePeriod, false);
		vqswf::character* feed = child("KILLER", hud->get_root_movie());
		ASSERT_NE(feed, nullptr) << path;
		for (int i = 1; i <= 3; ++i)
		{
			const std::string name = "mc_kill0" + std::to_string(i);
			vqswf::sprite_instance* line = sprite(child(name.c_str(), feed));
			// the game plays the line and the part it shows
			vqswf::sprite_instance* part = sprite(child("lbl_killer", line));
			ASSERT_TRUE(line && part) << path << " " << name;
			auto play = [&](const char* label, int frames) {
				for (vqswf::sprite_instance* c : {line, part})
				{
					EXPECT_TRUE(c->goto_labeled_frame(label)) << label;
					c->set_play_state(vqswf::PLAYING);
				}
				for (int f = 0; f < frames; ++f)
					hud->advance(FramePeriod, false);
			};
			auto drawn = [&]() {
				return line->get_visible() && part->get_visible() && line->get_cxform().m_[3][0] == 1.0f &&
				       part->get_cxform().m_[3][0] == 1.0f;
			};
			play("show", 3);
			EXPECT_TRUE(drawn()) << path << " " << name;
			play("hide", 3);
			EXPECT_FALSE(line->get_visible()) << path << " " << name;
			EXPECT_FALSE(part->get_visible()) << path << " " << name;
			EXPECT_EQ(line->get_cxform().m_[3][0], 0.0f) << path << " " << name;
			play("show", 1);
			EXPECT_TRUE(drawn()) << path << " " << name << " shown again";
		}
	}
}

// Whether a glyph's paths hold (x, y) of its units, by the even-odd rule its drawing follows (its
// rectangles have straight edges only).
bool inGlyph(const vqswf::shape_character_def* glyph, float x, float y)
{
	int crossings = 0;
	for (const vqswf::path& p : glyph->get_paths())
	{
		if (p.m_fill0 == p.m_fill1)
			continue;
		float x0 = p.m_ax, y0 = p.m_ay;
		for (const vqswf::edge& e : p.m_edges)
		{
			if ((y0 <= y) != (e.m_ay <= y) && x0 + (e.m_ax - x0) * (y - y0) / (e.m_ay - y0) > x)
				++crossings;
			x0 = e.m_ax;
			y0 = e.m_ay;
		}
	}
	return crossings & 1;
}

// The words the game writes on the HUD's own pages of both HUD movies (the objective lines or the
// match's standing, the dialog and trophy lines, the feed's names and messages, the name tags)
// read on any colour: set as the game sets them, each field's text shows the next frame in the
// black field of its outline, under it at its place, whose letters cover what eight copies of the
// field's letters a pixel around it would cover, and no more.
TEST_F(MenuMovie, TheHudsWordsAreOutlinedInBlackWithTheirOwnText)
{
	const char* const fields[][4] = {{"HUD", "text_objective", nullptr, nullptr},
		{"HUD", "text_obj_dialog", nullptr, nullptr}, {"DIALOG", "text_dialog", nullptr, nullptr},
		{"ACHIEVEMENTS", "text_achievments", nullptr, nullptr}, {"KILLER", "mc_kill02", "lbl_killer", "lbl_killed"},
		{"KILLER", "mc_kill03", "lbl_message", nullptr}, {"ALLIESNAME", "allyName4", "text_name", nullptr}};
	for (const char* path : {"data/menus/hud.swf", "data/menus/hud_match.swf"})
	{
		vqswf::smart_ptr<vqswf::root> hud = Player->load_file(path);
		ASSERT_TRUE(hud) << path;
		hud->advance(FramePeriod, false);
		for (const auto& f : fields)
		{
			std::string where = std::string(path) + " " + f[0];
			// down the clips to the field; a labelled clip holds its text "lbl"
			vqswf::character* at = child(f[0], hud->get_root_movie());
			for (int i = 1; i < 4 && f[i] && at; ++i)
			{
				where += std::string(".") + f[i];
				at = child(f[i], at);
			}
			if (at && !at->is(30))
			{
				where += ".lbl";
				at = child("lbl", at);
			}
			ASSERT_TRUE(at && at->is(30)) << where;
			auto* field = static_cast<vqswf::edit_text_character*>(at);
			field->set_text_value(vqswf::vq_string("Read me"), false);
			hud->advance(FramePeriod, false);
			vqswf::sprite_instance* clip = sprite(field->get_parent());
			ASSERT_NE(clip, nullptr) << where;
			const float x = field->get_matrix().m_[0][2], y = field->get_matrix().m_[1][2];
			std::vector<vqswf::edit_text_character*> edges;
			for (int i = 0; i < clip->get_display_list().size(); ++i)
			{
				vqswf::character* c = clip->get_display_list().get_character(i);
				if (!c || c == field || !c->is(30))
					continue;
				auto* edge = static_cast<vqswf::edit_text_character*>(c);
				const vqswf::rgba colour = edge->m_color;
				if (std::string(edge->to_string()) == "Read me" && colour.r == 0 && colour.g == 0 && colour.b == 0 &&
					edge->get_depth() < field->get_depth())
					edges.push_back(edge);
			}
			ASSERT_EQ(edges.size(), 1u) << where << ": its outline's fields";
			vqswf::edit_text_character* edge = edges[0];
			EXPECT_FLOAT_EQ(edge->get_matrix().m_[0][2], x) << where;
			EXPECT_FLOAT_EQ(edge->get_matrix().m_[1][2], y) << where;
			EXPECT_EQ(edge->m_text_height, field->m_text_height) << where;
			ASSERT_TRUE(field->m_font && edge->m_font) << where;
			// laid out alike, letter over letter
			EXPECT_EQ(edge->get_text_bounds().x_min, field->get_text_bounds().x_min) << where;
			EXPECT_EQ(edge->get_text_bounds().x_max, field->get_text_bounds().x_max) << where;
			EXPECT_EQ(edge->get_text_bounds().y_min, field->get_text_bounds().y_min) << where;
			// one pixel of the field's text, in its glyphs' units (1024 to the em); the glyphs are
			// sampled off the edges of their squares and of those grown by a pixel
			const float pixel = 1024.0f / (field->m_text_height / 20.0f);
			for (const char letter : std::string("Read me"))
			{
				const int word = field->m_font->get_code_index((uint16_t)letter);
				const int outline = edge->m_font->get_code_index((uint16_t)letter);
				ASSERT_GE(word, 0) << where << " " << letter;
				ASSERT_GE(outline, 0) << where << " " << letter;
				const vqswf::shape_character_def* wordGlyph = field->m_font->get_glyph_by_index(word);
				const vqswf::shape_character_def* outlineGlyph = edge->m_font->get_glyph_by_index(outline);
				ASSERT_TRUE(wordGlyph && outlineGlyph) << where << " " << letter;
				int wrong = 0, inked = 0;
				for (int gy = -1280 + 8; gy < 384; gy += 32)
					for (int gx = -384 + 8; gx < 1024; gx += 32)
					{
						bool around = false;
						for (int dy = -1; dy <= 1; ++dy)
							for (int dx = -1; dx <= 1; ++dx)
								around = around || inGlyph(wordGlyph, gx - dx * pixel, gy - dy * pixel);
						const bool drawn = inGlyph(outlineGlyph, (float)gx, (float)gy);
						wrong += drawn != around;
						inked += drawn;
					}
				EXPECT_EQ(wrong, 0) << where << " " << letter << ": points the outline's letter misses or adds";
				if (letter != ' ')
				{
					EXPECT_GT(inked, 0) << where << " " << letter;
				}
			}
		}
	}
}

// The online lobby page opens the leaderboard page; it asks for the leaders
// when pushed, shows the reply every frame while it stays, and switches between
// the leaders and the player's own ranks.
TEST_F(MenuMovie, TheLobbyPageOpensTheLeaderboardThatAsksForTheRanksAndShowsThemWhilePushed)
{
	namespace match = kvcontent::match;
	const std::string sound = "sfx_click_wav";
	EXPECT_EQ(click(child(match::OpenLeaderboard.name, child(kvcontent::online::LobbyPage))),
		(CommandList{{"PlaySound", sound}, {"PushMenu", match::LeaderboardPage}}));

	vqswf::character* board = child(match::LeaderboardPage);
	ASSERT_NE(board, nullptr);
	vqswf::character* list = child("mc_leaderboard", board);
	ASSERT_NE(list, nullptr);
	for (int i = 1; i <= 10; ++i)
	{
		const std::string name = (i < 10 ? "entry0" : "entry") + std::to_string(i);
		vqswf::character* entry = child(name.c_str(), list);
		ASSERT_NE(entry, nullptr) << name;
		for (const char* label : {"normal", "highlighted"})
			EXPECT_TRUE(entry->goto_labeled_frame(label)) << name << " " << label;
		for (const char* field : {"lbl_position", "lbl_name", "lbl_matches", "lbl_kills", "lbl_deaths", "lbl_headshots",
				 "lbl_efficiency", "lbl_points", "lbl_rankvariation"})
			EXPECT_NE(child(field, entry), nullptr) << name << " " << field;
	}

	// pushed, two frames, popped, a frame
	std::vector<CommandList> seen;
	Commands().clear();
	vqswf::call_method(board->get_environment(), board, "onPush", nullptr, 0);
	seen.push_back(Commands());
	for (int frame = 0; frame < 3; ++frame)
	{
		if (frame == 2)
			vqswf::call_method(board->get_environment(), board, "onPop", nullptr, 0);
		Commands().clear();
		Root->advance(FramePeriod, false);
		seen.push_back(Commands());
	}
	const CommandList refresh{{"MPKVOLeaderboardRefresh", ""}};
	EXPECT_EQ(seen, (std::vector<CommandList>{{{"MPKVOLeaderboard", ""}}, refresh, refresh, {}}));

	EXPECT_EQ(click(child(match::ShowLeaders.name, board)), (CommandList{{"PlaySound", sound}, {"MPKVOLeaderboard", ""}}));
	EXPECT_EQ(click(child(match::ShowMyRanking.name, board)),
		(CommandList{{"PlaySound", sound}, {"MPKVOLeaderboard", "MyRanking"}}));
	EXPECT_EQ(click(child(match::LeaderboardBack.name, board)), (CommandList{{"PlaySound", sound}, {"PopMenu", ""}}));
	EXPECT_GT(child(kvcontent::online::ErrorPage)->get_depth(), board->get_depth()) << "the error box lies over it";
}

TEST_F(MenuMovie, TheCampaignButtonOpensTheLevelChoiceThatLoadsEachLevelByName)
{
	namespace camp = kvcontent::campaign;
	const std::string sound = "sfx_click_wav";
	EXPECT_EQ(click(child(camp::Campaign.name, child(kvcontent::menu::StartPage))),
		(CommandList{{"PlaySound", sound}, {"PushMenu", camp::LevelChoicePage}}));
	vqswf::character* choice = child(camp::LevelChoicePage);
	ASSERT_NE(choice, nullptr);
	for (int level = 0; level < camp::LevelCount; ++level)
		EXPECT_EQ(click(child(camp::LevelButtons[level].name, choice)),
			(CommandList{{"PlaySound", sound}, {"LoadLevel", camp::DescriptorName(level)}}))
			<< level;
	EXPECT_EQ(click(child(camp::LevelChoiceBack.name, choice)), (CommandList{{"PlaySound", sound}, {"PopMenu", ""}}));
}

TEST_F(MenuMovie, TheLogoPageSwitchesToTheStartMenuWhenItsShowEnds)
{
	vqswf::character* logo = child(kvcontent::menu::LogoPage);
	ASSERT_TRUE(logo->goto_labeled_frame("show"));
	logo->set_play_state(vqswf::PLAYING);
	Commands().clear();
	for (int i = 0; i < kvcontent::menu::LogoFrames - 2; ++i)
		Root->advance(FramePeriod, false);
	EXPECT_TRUE(Commands().empty());
	for (int i = 0; i < 3; ++i)
		Root->advance(FramePeriod, false);
	EXPECT_EQ(Commands(), (CommandList{{"SwitchMenu", kvcontent::menu::StartPage}}));
	EXPECT_EQ(logo->get_play_state(), vqswf::STOPPED);
}

} // namespace

// The options page's widgets as the options commands find them, and its buttons' scripts: a tap
// steps a slider's value a tenth (kept to 0..1, on the middle of its percentage) and sends the
// slider's command; the scheme and difficulty buttons send theirs.
TEST_F(MenuMovie, TheOptionsPageStepsItsSlidersAndSendsTheOptionsCommands)
{
	namespace opt = kvcontent::options;
	const std::string sound = kvcontent::menu::ClickSound;
	vqswf::character* page = child(kvcontent::menu::OptionsPage);
	ASSERT_NE(page, nullptr);
	for (const opt::Slider& s : opt::Sliders)
	{
		vqswf::character* bar = child("sliderBar", child(s.name, page));
		ASSERT_NE(bar, nullptr) << s.name;
		EXPECT_EQ(member(bar, "ajustBarValue"), "0.5") << s.name;
		const CommandList sent{{"PlaySound", sound}, {s.command, ""}};
		EXPECT_EQ(click(child(s.up.name, page)), sent);
		EXPECT_EQ(member(bar, "ajustBarValue"), "0.605") << s.name;
		for (int i = 0; i < 12; ++i)
			EXPECT_EQ(click(child(s.down.name, page)), sent);
		EXPECT_EQ(member(bar, "ajustBarValue"), "0.005") << "kept to 0: " << s.name;
		for (int i = 0; i < 12; ++i)
			click(child(s.up.name, page));
		EXPECT_EQ(member(bar, "ajustBarValue"), "1.005") << "kept to 1: " << s.name;
	}
	vqswf::character* schemes = child(opt::SchemesMenu, page);
	EXPECT_EQ(member(schemes, "currentPos"), "1");
	vqswf::character* content = child("mc_content", schemes);
	ASSERT_NE(content, nullptr);
	for (const char* label : {"Pos1", "Pos2"})
		EXPECT_TRUE(content->goto_labeled_frame(label)) << label;
	for (int i = 0; i < 2; ++i)
		EXPECT_EQ(click(child(opt::Schemes[i].name, page)),
			(CommandList{{"PlaySound", sound}, {"SwitchControl", std::to_string(i + 1)}, {"SetControlsDisplay", ""}}));
	// a difficulty's button asks the game to show the choice it then holds: the page shows no mark
	// of its own, and under the difficulty whose number from 1 the game sets, the mark
	vqswf::character* difficulties = child(opt::DifficultyMenu, page);
	vqswf::character* mark = child("mark", difficulties);
	ASSERT_NE(mark, nullptr);
	EXPECT_EQ(member(difficulties, "currentPos"), "0");
	EXPECT_FALSE(mark->get_visible()) << "no mark until the game says which";
	const char* const names[4] = {"Easy", "Normal", "Hard", "Extreme"};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(click(child(opt::Difficulties[i].name, page)),
			(CommandList{{"PlaySound", sound}, {"SetDifficulty", names[i]}, {"SetDifficultyDisplay", ""}}));
		EXPECT_EQ(member(difficulties, "currentPos"), "0") << "the tap moves no mark: " << names[i];
	}
	for (int i : {1, 3, 0})
	{
		difficulties->set_member("currentPos", vqswf::as_value(i + 1));
		Root->advance(FramePeriod, false);
		EXPECT_TRUE(mark->get_visible()) << names[i];
		EXPECT_EQ(std::stoi(member(difficulties, "_x")) + std::stoi(member(mark, "_x")), opt::Difficulties[i].x)
			<< names[i];
	}
	difficulties->set_member("currentPos", vqswf::as_value(0));
	Root->advance(FramePeriod, false);
	EXPECT_FALSE(mark->get_visible()) << "none";
	// the left-handed switch: its tap asks the game to switch and to show what it then holds; its
	// mark shows nothing of its own until the game says the switch is on
	EXPECT_EQ(click(child(opt::LeftHanded.name, page)),
		(CommandList{{"PlaySound", sound}, {"ToggleLeftHandedMode", ""}, {"SetAdvancedDisplay", ""}}));
	vqswf::character* lefty = child(opt::LeftHandedOption, page);
	vqswf::character* onOff = child("onOff", lefty);
	ASSERT_NE(onOff, nullptr);
	EXPECT_EQ(member(lefty, "isOn"), "false");
	EXPECT_FALSE(onOff->get_visible()) << "no mark until the game says the switch is on";
	for (const char* label : {"On", "Off"})
	{
		ASSERT_TRUE(onOff->goto_labeled_frame(label)) << label;
		Root->advance(FramePeriod, false);
		EXPECT_EQ(onOff->get_visible(), label[1] == 'n') << label;
	}
	EXPECT_STREQ(opt::Difficulties[3].name, "btn_extreme");
	EXPECT_EQ(click(child(opt::Back.name, page)), (CommandList{{"PlaySound", sound}, {"PopMenu", ""}}));
}

