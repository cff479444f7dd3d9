// Animation scripts read from written dope resources against the character model's animation
// set (null driver): events run once per frame passed, sounds through the sound manager on
// SDL_mixer's disk driver, shots, grenades and rockets for the acting character, instructions
// with a named target; cut, oversized and unknown records end the reading cleanly.
#include "engine/device/VezirariDevice.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/AnimScript.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/sound/CSound.h"
#include "game/sound/SoundManagerOpenAL.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/AnimScriptWriter.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ModelFixtures.h"
#include "tools/writers/ObjectRecordWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using kvtest::AnimScriptWriter;

const int ModelId = 0;
const int DopeId = 3;
// effects play on the mixer channel of their id past the first sound id, 2647
const int ShotSound = 2647;
const int HumSound = 2648;

//! An object that records the instructions its scripts run.
class Scripted : public GameObject
{
public:
	explicit Scripted(World* world, int type = TYPE_OBJECT) : GameObject(type, world) {}
	void ProcessScriptInstruction(int code, int arg) override
	{
		Calls.push_back({code, arg});
		Targets.push_back(GetTarget());
		if (Hook)
			Hook(code);
	}
	std::vector<std::pair<int, int>> Calls;
	std::vector<GameObject*> Targets;
	std::function<void(int)> Hook;
};

class AnimScriptTest : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", (Dir + "/mix.raw").c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", "5", 1);
	}

	void TearDown() override
	{
		Sound.reset();
		SoundManager::s_instance = nullptr;
		Model.reset();
		Level.reset();
		SceneAnimationSet::ClearAnimationSets();
		// the application drops the device it was given
		GameContent::TearDown();
	}

	//! The character model with its walk and run animations, the dope resource and two sounds;
	//! a null-driver device, the sound manager and an empty level.
	void start(const std::string& dope)
	{
		kvtest::models::ModelFiles files;
		kvtest::ResourceTableWriter table;
		table.at(ModelId, files.model);
		const std::vector<std::vector<uint8_t>> anims = kvtest::models::animationFiles();
		for (int i = 0; i < 2; ++i)
		{
			table.add(files.animations[(size_t)i]);
			write(files.animations[(size_t)i], std::string(anims[(size_t)i].begin(), anims[(size_t)i].end()));
		}
		table.at(DopeId, "data/scripts/char_dope.bin");
		table.at(ShotSound, "data/audio/sfx/sfx_shot.wav");
		table.at(HumSound, "data/audio/sfx/sfx_hum.wav");
		const std::vector<uint8_t> model = kvtest::models::character().build();
		write(files.model, std::string(model.begin(), model.end()));
		write("data/scripts/char_dope.bin", dope);
		std::vector<int16_t> tone(22050);
		for (size_t i = 0; i < tone.size(); ++i)
			tone[i] = (int16_t)((i % 40) * 400 - 8000);
		write("data/audio/sfx/sfx_shot.wav", kvtest::wavFile(22050, 2, tone));
		write("data/audio/sfx/sfx_hum.wav", kvtest::wavFile(22050, 2, tone));
		startTable(table);
		Device = ruv::createDevice(ruv::video::EDT_NULL, ruv::core::dimension2d<ruv::s32>(64, 64), 16, false, false,
			false, nullptr);
		ASSERT_NE(Device, nullptr);
		App->Init(Device);
		Sound.reset(new SoundManagerOpenAL());
		SoundManager::s_instance = Sound.get();
		Level.reset(new World(None, -1));
		Level->objects = new GameObjectManager(*Level);
		Model.reset(new SceneObject(ModelId));
		ASSERT_NE(Model->root, nullptr);
		// the set of the model's folder, in its own order
		WalkAnim = Model->FindAnim("char_walk_bdae");
		RunAnim = Model->FindAnim("char_run_bdae");
		ASSERT_GT(WalkAnim, 0);
		ASSERT_GT(RunAnim, 0);
	}

	//! An object of the level (which owns it) wearing the model, listed so that names find it.
	template <typename T, typename... A> T* make(const char* name, A... args)
	{
		T* o = new T(args...);
		o->TheWorld = Level.get();
		o->SetName(name);
		o->Model = Model.get();
		Level->GetObjects()->Add(o);
		return o;
	}

	//! The next script built reads these bytes.
	void rewrite(const std::string& dope) { write("data/scripts/char_dope.bin", dope); }

	int soundState(int id) const
	{
		const std::vector<SoundManagerOpenAL::SoundInstance>& list = Sound->Instances(Sound->GetSoundId(id));
		return list.empty() || !list[0].sound ? -1 : list[0].sound->GetState();
	}

	WorldDescriptor None;
	ruv::VezirariDevice* Device = nullptr;
	std::unique_ptr<SoundManagerOpenAL> Sound;
	std::unique_ptr<World> Level;
	std::unique_ptr<SceneObject> Model;
	int WalkAnim = -1, RunAnim = -1;
};

TEST_F(AnimScriptTest, RunsEachEventOnceWhenItsFrameIsPassed)
{
	AnimScriptWriter w;
	w.anim("CHAR_WALK").instruction(0, "", 1, 0).instruction(5, "", 2, 0).instruction(5, "", 3, 0);
	w.instruction(12, "", 4, 0).instruction(40, "", 5, 0);
	w.anim("char_run").instruction(0, "", 9, 0);
	start(w.build());
	Scripted* o = make<Scripted>("prop", Level.get());
	AnimScript script(DopeId, *o);
	ASSERT_EQ(script.GetEventCount(WalkAnim), 5) << "the name is lower-cased and found with its suffix";
	ASSERT_EQ(script.GetEventCount(RunAnim), 1);

	struct Step
	{
		int anim, frame;
		bool restart;
		std::vector<int> ran;
	};
	const Step steps[] = {
		{WalkAnim, 0, false, {1}},
		{WalkAnim, 5, false, {2, 3}},
		{WalkAnim, 5, false, {}},
		{WalkAnim, 2, false, {1}}, // looped: from the start up to frame 2
		{WalkAnim, 40, false, {2, 3, 4, 5}},
		{WalkAnim, 40, true, {1, 2, 3, 4, 5}},
		{RunAnim, 3, false, {9}},
		{-1, 50, false, {}},
		{WalkAnim, -1, false, {}}, // a switch only resets
		{WalkAnim, 12, false, {1, 2, 3, 4}},
		{99, 12, false, {}}, // outside the tables
	};
	for (const Step& s : steps)
	{
		o->Calls.clear();
		script.AdvanceTo(s.anim, s.frame, s.restart);
		std::vector<int> ran;
		for (const auto& c : o->Calls)
			ran.push_back(c.first);
		EXPECT_EQ(ran, s.ran) << "to " << s.anim << " frame " << s.frame;
		EXPECT_EQ(script.GetCurrentAnim(), s.anim);
	}

	// a restored cursor goes on from the event after it
	script.ResetTo(WalkAnim, 5, 3);
	o->Calls.clear();
	script.AdvanceTo(WalkAnim, 40, false);
	ASSERT_EQ(o->Calls.size(), 2u);
	EXPECT_EQ(o->Calls[0].first, 4);
}

TEST_F(AnimScriptTest, InstructionsRunOnTheirNamedTargetWhichIsThenGivenBack)
{
	AnimScriptWriter w;
	w.anim("char_walk").instruction(1, "door", 55, 7).instruction(2, "", 56, 8).instruction(3, "crate", 57, 9);
	start(w.build());
	Scripted* o = make<Scripted>("prop", Level.get());
	GameObject* door = make<GameObject>("door", 0, Level.get());
	GameObject* crate = make<GameObject>("crate", 0, Level.get());
	GameObject* before = make<GameObject>("before", 0, Level.get());
	o->SetTarget(before);
	// the third instruction sends the deletion notice of the object targeted before it
	o->Hook = [&](int code) {
		if (code == 57)
			before->RequestDelete();
	};
	AnimScript script(DopeId, *o);
	script.AdvanceTo(WalkAnim, 3, false);
	ASSERT_EQ(o->Calls.size(), 3u);
	EXPECT_EQ(o->Calls[0], std::make_pair(55, 7));
	EXPECT_EQ(o->Targets[0], door);
	EXPECT_EQ(o->Targets[1], before) << "an empty name keeps the target";
	EXPECT_EQ(o->Targets[2], crate);
	EXPECT_EQ(o->GetTarget(), nullptr) << "an object on its way out is not taken back as the target";
}

TEST_F(AnimScriptTest, AnEventSwitchingTheAnimationEndsTheAdvance)
{
	AnimScriptWriter w;
	w.anim("char_walk").instruction(1, "", 1, 0).instruction(2, "", 2, 0).instruction(3, "", 3, 0);
	w.anim("char_run").instruction(0, "", 10, 0).instruction(4, "", 11, 0);
	start(w.build());
	Scripted* o = make<Scripted>("prop", Level.get());
	AnimScript script(DopeId, *o);
	o->Hook = [&](int code) {
		if (code == 2)
			script.AdvanceTo(RunAnim, -1, false);
	};
	script.AdvanceTo(WalkAnim, 10, false);
	std::vector<int> ran;
	for (const auto& c : o->Calls)
		ran.push_back(c.first);
	EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "the walk's third event belongs to an animation no longer played";
	EXPECT_EQ(script.GetCurrentAnim(), RunAnim);
	EXPECT_EQ(script.GetLastFrame(), -1);
	o->Calls.clear();
	script.AdvanceTo(RunAnim, 4, false);
	EXPECT_EQ(o->Calls.size(), 2u);
}

TEST_F(AnimScriptTest, SoundEventsPlayAndStopThroughTheSoundManager)
{
	AnimScriptWriter w;
	w.anim("char_walk").sound(1, "sfx_hum_wav", true).sound(10, "sfx_hum_wav", false, false);
	w.sound(11, "sfx_shot_wav").sound(12, "sfx_missing");
	start(w.build());
	GameObject* o = make<GameObject>("radio", 0, Level.get());
	o->Flags |= GameObject::FLAG_SOUND_2D;
	AnimScript script(DopeId, *o);
	script.AdvanceTo(WalkAnim, 1, false);
	EXPECT_EQ(soundState(HumSound), CSound::STATE_PLAYING);
	EXPECT_EQ(o->LoopSound, HumSound);
	script.AdvanceTo(WalkAnim, 10, false);
	EXPECT_EQ(soundState(HumSound), CSound::STATE_STOPPED);
	EXPECT_EQ(o->LoopSound, -1);
	script.AdvanceTo(WalkAnim, 12, false);
	EXPECT_EQ(soundState(ShotSound), CSound::STATE_PLAYING);
	EXPECT_EQ(o->LoopSound, -1) << "a sound played once is not the looping one";
}

TEST_F(AnimScriptTest, CheckpointRestartPlaysTheLoopingSoundOfTheCheckpoint)
{
	start(AnimScriptWriter().build());
	// the newest instance of a sound
	const auto last = [&](int id) {
		const std::vector<SoundManagerOpenAL::SoundInstance>& list = Sound->Instances(Sound->GetSoundId(id));
		return list.empty() || !list.back().sound ? -1 : list.back().sound->GetState();
	};
	GameObject* o = make<GameObject>("radio", 0, Level.get());
	o->DataFlags = GameObject::FLAG_CHECKPOINT_RESTORED;
	o->Flags = GameObject::FLAG_SOUND_2D;
	o->ProcessScriptInstruction(88, HumSound);
	o->SaveStateOnCheckPoint();
	o->ProcessScriptInstruction(90, HumSound);
	o->ProcessScriptInstruction(88, ShotSound);
	ASSERT_EQ(last(HumSound), CSound::STATE_STOPPED);
	ASSERT_EQ(last(ShotSound), CSound::STATE_PLAYING);
	o->OnMCRespawn();
	EXPECT_EQ(last(HumSound), CSound::STATE_PLAYING) << "the checkpoint's loop plays again";
	EXPECT_EQ(last(ShotSound), CSound::STATE_STOPPED) << "the later loop stops";
	EXPECT_EQ(o->LoopSound, HumSound);
	// skipping a cutscene restarts no sound
	o->SaveStateOnCheckPoint();
	Level->cutsceneSkip = true;
	o->OnMCRespawn();
	EXPECT_EQ(last(HumSound), CSound::STATE_STOPPED);
	EXPECT_EQ(o->LoopSound, -1);
}

TEST_F(AnimScriptTest, CombatEventsActThroughTheActingCharacter)
{
	AnimScriptWriter w;
	w.anim("char_walk").event(1, AnimScriptWriter::SHOOT).event(2, AnimScriptWriter::THROW_GRENADE);
	w.event(3, AnimScriptWriter::TAKE_GRENADE).event(4, AnimScriptWriter::ROCKET).event(5, AnimScriptWriter::ROCKET);
	w.texts(6, "left", "right").event(7, AnimScriptWriter::FOOTSTEP);
	start(w.build());

	struct Case
	{
		const char* owner;
		int ammo;
		// shoot animations, shots, blood, thrown, grabbed, rockets taken, loaded
		int shootAnims, shots, blood, thrown, grabbed, taken, loaded;
	};
	const Case cases[] = {
		{"character", 3, 1, 0, 1, 1, 1, 1, 1},
		{"character", 0, 0, 0, 0, 1, 1, 1, 1},
		{"arms", 3, 1, 0, 1, 1, 1, 1, 1},
		{"weapon", 3, 0, 1, 0, 0, 0, 0, 0},
		{"weapon", 0, 0, 0, 0, 0, 0, 0, 0},
		{"prop", 3, 0, 0, 0, 0, 0, 0, 0},
	};
	// the level's metatypes the events spawn from: blood on the camera (a plain object), frag grenades,
	// rockets
	{
		kvtest::MetatypeTableWriter table =
			kvtest::MetatypeTableWriter::numbered(Character::OtherRocket + 1, {});
		table.entries[Character::FragGrenade] = kvtest::objectrecords::grenade("frag", 10, 3000, -980, 50);
		table.entries[Character::OtherRocket] = kvtest::objectrecords::rocket("rocket", -1, 2000);
		std::string bytes = table.build();
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		Level->GetObjects()->LoadMetatypes(in);
	}
	int n = 0;
	for (const Case& c : cases)
	{
		const std::string suffix = std::to_string(n++);
		Character* hero = make<Character>(("hero" + suffix).c_str(), Level.get());
		Character* enemy = make<Character>(("enemy" + suffix).c_str(), Level.get());
		// the pools the events draw from: blood on the camera, frag grenades, rockets
		auto pooled = [&](int metatype) {
			GameObject* o = Level->GetObjects()->SpawnGameObject(metatype, nullptr);
			o->Unspawn();
			return o;
		};
		pooled(13);
		GameObject* thrown = pooled(Character::FragGrenade);
		GameObject* grabbed = pooled(Character::FragGrenade);
		pooled(Character::OtherRocket);
		auto bloodInPlay = [&] {
			int count = 0;
			for (GameObject* o = Level->GetObjects()->GetHead(); o; o = o->Next)
				count += o->Metatype == 13 && !o->IsUnspawned();
			return count;
		};
		const int bloodBefore = bloodInPlay();
		Weapon gun;
		gun.Ammo = c.ammo;
		// the mounted weapon is the weapon in hand
		hero->MountedWeapon = &gun;
		hero->Mounted = true;
		// in hand as TakeGrenade leaves it: in play, owned by the hero
		thrown->Respawn();
		thrown->SetOwner(hero);
		hero->GrenadeInHand = thrown;
		hero->Grenades = 5;
		GameObject* owner = hero;
		const std::string kind = c.owner;
		if (kind == "arms" || kind == "weapon" || kind == "prop")
		{
			const int type = kind == "arms" ? GameObject::TYPE_FP_ARMS
											: kind == "weapon" ? GameObject::TYPE_WEAPON : GameObject::TYPE_OBJECT;
			owner = make<GameObject>((kind + suffix).c_str(), type, Level.get());
			owner->SetOwner(hero);
		}
		owner->SetTarget(enemy);
		AnimScript script(DopeId, *owner);
		script.AdvanceTo(WalkAnim, 4, false);
		EXPECT_EQ(hero->HasRocketInHand(), c.taken == 1) << kind << ": the first rocket event takes one";
		script.AdvanceTo(WalkAnim, 7, false);
		EXPECT_EQ(gun.ShootAnimsStarted, c.shootAnims) << kind << " " << c.ammo;
		EXPECT_EQ(c.ammo - gun.Ammo, c.shots) << kind << " " << c.ammo << ": each shot takes a round";
		EXPECT_EQ(bloodInPlay() - bloodBefore, c.blood) << kind << " " << c.ammo;
		EXPECT_EQ(hero->Grenades, 5 - c.thrown) << kind;
		EXPECT_EQ(hero->GrenadeInHand == grabbed, c.grabbed == 1) << kind;
		// the gun has no "HoldRocket" dummy: the second event's loading puts the rocket back
		EXPECT_EQ(!hero->HasRocketInHand(), c.loaded == 1 || c.taken == 0) << kind;
		hero->MountedWeapon = nullptr;
		hero->Mounted = false;
		hero->GrenadeInHand = nullptr;
	}
}

TEST_F(AnimScriptTest, DamagedScriptsKeepWhatWasReadBeforeTheDamage)
{
	AnimScriptWriter good;
	good.anim("char_walk").sound(1, "sfx_hum_wav").instruction(2, "door", 3, 4).texts(3, "a", "b");
	good.anim("char_run").event(1, AnimScriptWriter::FOOTSTEP);
	const std::string whole = good.build();

	AnimScriptWriter oversized = good;
	oversized.entries[1].countOverride = 0x7fffffff;
	AnimScriptWriter negative = good;
	negative.entries[1].countOverride = -1 - 0x7fffffff;
	AnimScriptWriter unknown = good;
	unknown.entries[0].events[1].type = 8;
	AnimScriptWriter absent;
	absent.anim("char_swim").event(1, AnimScriptWriter::FOOTSTEP);
	absent.anim("char_run").event(1, AnimScriptWriter::FOOTSTEP);
	AnimScriptWriter repeated = good;
	repeated.anim("char_walk").event(9, AnimScriptWriter::FOOTSTEP);
	AnimScriptWriter longName;
	longName.anim(std::string(300, 'x')).event(1, AnimScriptWriter::FOOTSTEP);
	longName.anim("char_run").event(1, AnimScriptWriter::FOOTSTEP);
	std::string hugeName = whole.substr(0, 4) + std::string("\x7f\xff\xff\xff", 4) + whole.substr(8);

	struct Case
	{
		const char* what;
		std::string bytes;
		int walk, run;
	};
	const Case cases[] = {
		{"whole", whole, 3, 1},
		{"count past the data", oversized.build(), 3, 0},
		{"negative count", negative.build(), 3, 0},
		{"unknown type", unknown.build(), 1, 0},
		{"animation the model lacks", absent.build(), 0, 1},
		{"name given twice", repeated.build(), 1, 1},
		{"name longer than any animation's", longName.build(), 0, 1},
		{"name length past the data", hugeName, 0, 0},
		{"cut in the second animation's name", whole.substr(0, whole.size() - 16), 3, 0},
		{"cut inside a sound's name", whole.substr(0, 30), 0, 0},
		{"empty", "", 0, 0},
	};
	start(whole);
	Scripted* o = make<Scripted>("prop", Level.get());
	for (const Case& c : cases)
	{
		rewrite(c.bytes);
		AnimScript script(DopeId, *o);
		EXPECT_EQ(script.GetEventCount(WalkAnim), c.walk) << c.what;
		EXPECT_EQ(script.GetEventCount(RunAnim), c.run) << c.what;
		// whatever was kept runs without reading past it
		script.AdvanceTo(WalkAnim, 100, false);
		script.AdvanceTo(RunAnim, 100, false);
	}
	// every cut of the whole script reads cleanly, keeping at most what it holds
	for (size_t cut = 0; cut < whole.size(); ++cut)
	{
		rewrite(whole.substr(0, cut));
		AnimScript script(DopeId, *o);
		EXPECT_LE(script.GetEventCount(WalkAnim), 3) << cut;
		EXPECT_EQ(script.GetEventCount(RunAnim), 0) << cut;
		script.AdvanceTo(WalkAnim, 100, false);
	}
}

} // namespace
