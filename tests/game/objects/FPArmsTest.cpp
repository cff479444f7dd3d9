// The player's first-person arms: their place beside and behind the character (or the character's
// at them in scripted mode), the shake table, the rotation check, the script instructions that
// lead scripted sequences and mount objects, and, over the real OpenGL ES driver headless, frames
// seen through the arms' camera: where the model-view puts the eye, a shake in iron sight and the
// camera's up vector.
#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/state/StateAutomat.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tests/game/support/LevelContent.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ModelFixtures.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using ruv::core::vector3df;

namespace
{

namespace records = kvtest::objectrecords;

constexpr float Deg = 0.017453292f;

//! A level without scene holding the player and its arms (no model).
struct ArmsLevel
{
	ArmsLevel()
	{
		Hero = static_cast<Character*>(Level.add("hero", GameObject::TYPE_CHARACTER));
		Hero->PlayerFlag = true;
		kvtest::BasicObjectRecord r;
		r.type = GameObject::TYPE_FP_ARMS;
		r.name = "arms";
		r.attachDummyName = "seat";
		Arms = static_cast<FPArms*>(Level.load(r, Hero));
		Hero->Arms = Arms;
	}
	kvtest::ObjectLevel Level;
	Character* Hero = nullptr;
	FPArms* Arms = nullptr;
};

//! A running level state holding a HUD.
struct HudPlay
{
	HudPlay()
	{
		record.subAutomat = -1;
		State.reset(new Gameplay(Machine, record));
		State->m_hud = new Hud();
	}
	StateAutomat::Interface Owner;
	StateAutomat Machine{Owner, nullptr};
	Structs::Gameplay record{};
	std::unique_ptr<Gameplay> State;
};

TEST(FPArms, RigStandsBesideAndBehindItsCharacterOrLeadsItInScriptedMode)
{
	ArmsLevel l;
	ASSERT_NE(l.Arms, nullptr);
	EXPECT_EQ(l.Arms->GetOwnerCharacter(), l.Hero);
	EXPECT_EQ(l.Arms->GetCamera(), nullptr) << "no model, no camera";
	EXPECT_FALSE(l.Arms->HasCameraFocus());
	const float pitch = 0.5f;
	const float f = 61.8f * std::sin(pitch) - 23.9f * std::cos(pitch);
	struct Case
	{
		float heading, pitch;
		vector3df offset;
	} cases[] = {
		{0, 0, vector3df(4.7f, 0, -23.9f)},
		{90 * Deg, 0, vector3df(23.9f, 0, 4.7f)},
		{180 * Deg, 0, vector3df(-4.7f, 0, 23.9f)},
		{0, pitch, vector3df(4.7f, 0, f)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.heading);
		l.Hero->SetPosition(vector3df(100, 20, 200));
		l.Hero->SetRotation(vector3df(0, c.heading, 0));
		l.Arms->Pitch = c.pitch;
		l.Arms->Update(33);
		const vector3df d = l.Arms->GetPosition() - l.Hero->GetPosition();
		EXPECT_NEAR(d.X, c.offset.X, 1e-3);
		EXPECT_NEAR(d.Y, 0, 1e-3);
		EXPECT_NEAR(d.Z, c.offset.Z, 1e-3);
		EXPECT_FLOAT_EQ(l.Arms->GetRotation().Y, c.heading);
		EXPECT_NEAR(l.Arms->GetRotation().X, std::cos(c.heading) * c.pitch, 1e-6);
		EXPECT_NEAR(l.Arms->GetRotation().Z, std::sin(c.heading) * c.pitch, 1e-6);
	}
	// in scripted mode the rig leads: the character takes its place and heading
	l.Hero->ScriptedMode = true;
	l.Arms->SetPosition(vector3df(5, 6, 7));
	l.Arms->SetRotation(vector3df(0, 1.25f, 0));
	l.Arms->Update(33);
	EXPECT_EQ(l.Hero->GetPosition(), vector3df(5, 6, 7));
	EXPECT_FLOAT_EQ(l.Hero->GetRotation().Y, 1.25f);
	// attached to an object, the rig takes that object's place first
	GameObject* seat = l.Level.add("seat");
	seat->SetPosition(vector3df(-40, 0, 40));
	l.Arms->AttachedTo = seat;
	l.Arms->Update(33);
	EXPECT_EQ(l.Arms->GetPosition(), vector3df(-40, 0, 40));
	EXPECT_EQ(l.Hero->GetPosition(), vector3df(-40, 0, 40));
	l.Arms->AttachedTo = nullptr;

	// a rig whose owner was cleared keeps to itself
	l.Hero->ScriptedMode = false;
	l.Arms->SetOwner(nullptr);
	l.Arms->SetPosition(vector3df(1, 2, 3));
	l.Arms->StartShake(2);
	l.Arms->Update(33);
	EXPECT_EQ(l.Arms->GetPosition(), vector3df(1, 2, 3));
	EXPECT_EQ(l.Arms->ShakeTimeLeft, 500 - 33) << "its shake still runs";
	EXPECT_EQ(l.Arms->GetOwnerCharacter(), nullptr);
	EXPECT_EQ(l.Arms->GetCurrentWeapon(), nullptr);
}

TEST(FPArms, ShakesFollowTheirTableAndAnotherWaitsForTheRunningOne)
{
	ArmsLevel l;
	FPArms& a = *l.Arms;
	struct Case
	{
		int kind, duration;
		float amplitude;
	} cases[] = {{1, 30, 150}, {2, 500, 300}, {3, 200, 70}, {4, 100, 150}, {7, 0, 0}, {-1, 0, 0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.kind);
		a.StopShake();
		a.ShakeAmplitude = -1;
		l.Level.Level.time = 1234;
		a.Shake(c.kind);
		EXPECT_EQ(a.ShakeDuration, c.duration);
		EXPECT_EQ(a.ShakeTimeLeft, c.duration);
		if (c.duration)
		{
			EXPECT_EQ(a.ShakeAmplitude, c.amplitude);
			EXPECT_EQ(a.ShakeStartTime, 1234);
		}
	}
	// kind 0 takes its amplitude on half the rolls
	for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u})
	{
		a.StopShake();
		a.ShakeAmplitude = -1;
		std::srand(seed);
		const bool taken = std::rand() % 100 < 50;
		std::srand(seed);
		a.Shake(0);
		EXPECT_EQ(a.ShakeTimeLeft, 30);
		EXPECT_EQ(a.ShakeAmplitude, taken ? 20.0f : -1.0f) << seed;
	}

	// a shake asked for while one runs is ignored; StartShake still makes the running one continuous
	a.StopShake();
	a.Shake(3);
	a.Shake(2);
	EXPECT_EQ(a.ShakeDuration, 200);
	a.StartShake(2);
	EXPECT_EQ(a.ShakeDuration, 200);
	EXPECT_TRUE(a.ContinuousShake);
	int steps = 0;
	while (a.ShakeTimeLeft > 0 && steps < 100)
	{
		a.UpdateShake(50);
		++steps;
	}
	EXPECT_EQ(steps, 4);
	a.UpdateShake(50);
	EXPECT_EQ(a.ShakeTimeLeft, 200) << "a continuous shake restarts";
	a.StopShake();
	EXPECT_FALSE(a.ContinuousShake);
	EXPECT_EQ(a.ShakeTimeLeft, 0);
	a.UpdateShake(50);
	EXPECT_EQ(a.ShakeTimeLeft, 0) << "a stopped shake stays stopped";
}

TEST(FPArms, RotationCheckTotalsEachStepWrapped)
{
	ArmsLevel l;
	FPArms& a = *l.Arms;
	l.Hero->SetRotation(vector3df(0, 170 * Deg, 0));
	a.Update(33);
	a.RotationCheck(true);
	// +350 degrees in steps of 10, the heading kept inside (-180, 180] as it crosses the back
	float heading = 170;
	for (int i = 0; i < 35; ++i)
	{
		heading += 10;
		if (heading > 180)
			heading -= 360;
		l.Hero->SetRotation(vector3df(0, heading * Deg, 0));
		a.Update(33);
	}
	EXPECT_EQ(a.GetTotalYRotation(), 350);
	EXPECT_EQ(a.GetTotalXRotation(), 0);
	a.Pitch = -0.5f;
	a.Update(33);
	EXPECT_EQ(a.GetTotalXRotation(), -28) << "truncated toward 0";

	a.RotationCheck(false);
	EXPECT_EQ(a.GetTotalYRotation(), 0);
	// while off the previous angles are kept: turning on later counts only later turns
	l.Hero->SetRotation(vector3df(0, 0, 0));
	a.Update(33);
	a.RotationCheck(true);
	a.Update(33);
	EXPECT_EQ(a.GetTotalYRotation(), 0);
	a.TotalHeadingChange = 89.9f * Deg;
	EXPECT_EQ(a.GetTotalYRotation(), 89);
	a.TotalHeadingChange = -89.9f * Deg;
	EXPECT_EQ(a.GetTotalYRotation(), -89);
	// a heading of no place counts nothing, and a huge one is wrapped at once rather than a turn
	// at a time (the step loops never ended on either)
	a.TotalHeadingChange = 0;
	for (const float heading : {std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f})
	{
		l.Hero->SetRotation(vector3df(0, heading, 0));
		a.Update(33);
		EXPECT_TRUE(std::isfinite(a.TotalHeadingChange)) << heading;
		EXPECT_LE(std::fabs(a.TotalHeadingChange), 4 * 3.1415927f) << heading;
	}
}

TEST(FPArms, ScriptsFaceAndGoToTheTargetAndLeadScriptedSequences)
{
	ArmsLevel l;
	FPArms& a = *l.Arms;
	HudPlay play;
	Hud& hud = *play.State->m_hud;

	// no target: 74, 135 and 146 do nothing
	a.SetPosition(vector3df(0, 0, 0));
	for (int code : {74, 135, 146})
		a.ProcessScriptInstruction(code, 0);
	EXPECT_EQ(a.GetPosition(), vector3df(0, 0, 0));
	EXPECT_EQ(l.Hero->AttachedTo, nullptr);

	GameObject* mark = l.Level.add("mark");
	mark->SetPosition(vector3df(100, 0, 0));
	mark->SetRotation(vector3df(0, 0.75f, 0));
	a.SetTarget(mark);
	a.Pitch = 0.4f;
	a.ProcessScriptInstruction(74, 0);
	EXPECT_NEAR(a.GetRotation().Y, -90 * Deg, 1e-5) << "atan2(0, 100) - 90 degrees";
	EXPECT_EQ(a.Pitch, 0);
	EXPECT_NEAR(l.Hero->GetRotation().Y, -90 * Deg, 1e-5) << "the character follows";
	a.Pitch = 0.4f;
	a.ProcessScriptInstruction(135, 1);
	EXPECT_EQ(a.GetPosition(), vector3df(100, 0, 0));
	EXPECT_FLOAT_EQ(a.GetRotation().Y, 0.75f);
	EXPECT_EQ(a.Pitch, 0);
	EXPECT_EQ(l.Hero->GetPosition(), vector3df(100, 0, 0));

	// 139 begins a sequence: cutscene HUD, a crouched character stands, scripted mode, level view
	l.Hero->Crouched = true;
	l.Hero->ActiveCommand = 7;
	a.SetRotation(vector3df(0.3f, 1, 0.2f));
	a.Pitch = 0.3f;
	a.ProcessScriptInstruction(139, 0);
	EXPECT_TRUE(hud.IsInCutscene());
	EXPECT_FALSE(l.Hero->IsCrouched());
	EXPECT_EQ(l.Hero->ActiveCommand, -1) << "its cover exit ended";
	EXPECT_TRUE(l.Hero->IsInScriptedMode());
	EXPECT_EQ(a.GetRotation(), vector3df(0, 1, 0));
	EXPECT_EQ(a.Pitch, 0);
	// the rig leads until 140
	a.SetPosition(vector3df(30, 0, 30));
	a.Update(33);
	EXPECT_EQ(l.Hero->GetPosition(), vector3df(30, 0, 30));
	l.Level.Level.SetCutscene(3, mark);
	l.Hero->CurrentAction = Character::ACTION_GENERIC;
	a.ProcessScriptInstruction(140, 0);
	EXPECT_FALSE(hud.IsInCutscene());
	EXPECT_FALSE(l.Hero->IsInScriptedMode());
	EXPECT_EQ(l.Hero->CurrentAction, Character::ACTION_NONE);
	EXPECT_EQ(l.Level.Level.cutsceneId, 0);
	a.Update(33);
	EXPECT_NE(l.Hero->GetPosition(), a.GetPosition()) << "the rig follows again";
	// with argument 1 the HUD stays as it is
	a.ProcessScriptInstruction(139, 1);
	EXPECT_FALSE(hud.IsInCutscene());
	EXPECT_TRUE(l.Hero->IsInScriptedMode());
	a.ProcessScriptInstruction(140, 0);
}

TEST(FPArms, DependenciesAreTheOwnersWeaponsThenItsMountedOne)
{
	ArmsLevel l;
	Weapon first, second, mounted;
	Weapon* slots[3] = {&first, nullptr, &second};
	l.Hero->Weapons = slots;
	l.Hero->WeaponCount = 3;
	l.Hero->MountedWeapon = &mounted;
	GameObject* out[8] = {};
	int count = 8;
	l.Arms->GetDependencies(out, count);
	ASSERT_EQ(count, 3);
	EXPECT_EQ(out[0], &first);
	EXPECT_EQ(out[1], &second);
	EXPECT_EQ(out[2], &mounted);
	count = 1;
	l.Arms->GetDependencies(out, count);
	EXPECT_EQ(count, 1) << "never past the room given";
	l.Hero->Weapons = nullptr;
	l.Hero->WeaponCount = 0;
	l.Hero->MountedWeapon = nullptr;
}

//! Arms running written state data: a state that waits for its owner to crouch (condition 129,
//! the owner's), a state that leaves on condition 20 (its animations have finished), and a state
//! of type 20, the rig's dead state.
class FPArmsStates : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		const auto state = [](int type, std::vector<int32_t> leave) {
			kvtest::StateDataWriter::State s;
			s.type = type;
			if (!leave.empty())
				s.transitions.push_back(leave);
			s.raw = kvtest::ObjectStateRecord::build(kvtest::ObjectStateRecord(), type);
			return s;
		};
		kvtest::StateDataWriter machine;
		machine.state(state(13, {129, 1}));
		machine.state(state(13, {20, 2}));
		machine.state(state(20, {}));
		kvtest::ResourceTableWriter table;
		table.add("data/states/arms.bin");
		write("data/states/arms.bin", machine.build());
		startTable(table);
	}
	void TearDown() override
	{
		Level.reset();
		GameContent::TearDown();
	}
	std::unique_ptr<kvtest::ObjectLevel> Level{new kvtest::ObjectLevel()};
};

TEST_F(FPArmsStates, ModelLessArmsFinishAtOnceReachTheDeadStateAndRestartOnRespawn)
{
	Character* hero = static_cast<Character*>(Level->add("hero", GameObject::TYPE_CHARACTER));
	ASSERT_NE(hero, nullptr);
	hero->PlayerFlag = true;
	kvtest::LevelObjectRecord r = records::arms("arms", -1);
	r.record.stateData = {0};
	std::string bytes = kvtest::objectRecord(r);
	FPArms* arms = static_cast<FPArms*>(Level->loadBytes(bytes, hero));
	ASSERT_NE(arms, nullptr);
	hero->Arms = arms;
	arms->Initialize();
	ASSERT_NE(arms->Automat, nullptr);
	ASSERT_TRUE(arms->Automat->IsEntered());
	const StateAutomat::State* first = arms->Automat->GetCurrentState();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(arms->SA_CheckCondition(*first, 20), 1) << "no model, no weapon: nothing left to play";
	arms->Update(33);
	EXPECT_EQ(arms->Automat->GetCurrentState(), first) << "the owner's own condition holds it";
	EXPECT_FALSE(arms->IsInDeadState());

	hero->BehaviourFlags |= Character::BEHAVIOUR_CROUCH;
	for (int i = 0; i < 3; ++i)
		arms->Update(33);
	EXPECT_TRUE(arms->IsInDeadState()) << "condition 20 passed the second state at once";
	EXPECT_EQ(arms->Automat->GetCurrentStateType(), 20);

	// the player restarts at a checkpoint: the rig's machine starts over from its first state
	hero->BehaviourFlags &= ~Character::BEHAVIOUR_CROUCH;
	arms->OnMCRespawn();
	EXPECT_TRUE(arms->Automat->IsEntered());
	EXPECT_EQ(arms->Automat->GetCurrentState(), first);
	EXPECT_FALSE(arms->IsInDeadState());
	hero->Arms = nullptr;
}

// ---- frames through the arms' camera

std::string bytesOf(const kvtest::BdaeWriter& w)
{
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

//! The written two-floor level over the headless OpenGL ES driver, and arms of the player wearing
//! the arms model (or another model), standing in for the level's own model-less arms.
class FPArmsGLTest : public kvtest::LevelContent
{
protected:
	static constexpr int ArmsModel = 900, GunModel = 901, CharacterModel = 902, HolderModel = 903;

	void SetUp() override
	{
		LevelContent::SetUp();
		// a holder named as the camera's but with no camera under it
		kvtest::BdaeWriter holder = kvtest::assets::palette();
		holder.cameras = {kvtest::BdaeWriter::Camera{"elsewhere", ""}};
		holder.withScene({kvtest::models::part("FPSCamCutscene"),
			kvtest::models::part("elsewhere", {kvtest::BdaeWriter::Instance{1, "#elsewhere"}})});
		if (!start(ruv::video::EDT_OGLES1, {{ArmsModel, "data/models/fp_arms.bdae", bytesOf(kvtest::models::arms())},
											   {GunModel, "data/models/fp_gun.bdae", bytesOf(kvtest::models::gun())},
											   {CharacterModel, "data/models/fp_body.bdae",
												   bytesOf(kvtest::models::character())},
											   {HolderModel, "data/models/fp_holder.bdae", bytesOf(holder)}}))
			GTEST_SKIP() << "no OpenGL ES device";
		Descriptor.reset(new WorldDescriptor(Ids.descriptor));
		Level.reset(new World(*Descriptor, -1));
		ASSERT_TRUE(Level->IsLoaded());
		Level->Start();
		Player = Level->GetMainCharacter();
		ASSERT_NE(Player, nullptr);
		if (FPArms* own = Player->GetFPArms())
			own->RequestDelete();
		frame();
		ASSERT_EQ(Player->GetFPArms(), nullptr) << "the level's own arms are gone";
	}

	void TearDown() override
	{
		Level.reset();
		Descriptor.reset();
		LevelContent::TearDown();
	}

	//! Arms of the player wearing the model, initialised and listed.
	FPArms* makeArms(int model)
	{
		std::string b = kvtest::objectRecord(records::arms("fp_arms", model));
		BufferStream stream(BufferStream::MODE_READ, (int)b.size(), &b[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		GameObject* o = Level->GetObjects()->LoadGameObject(in, Player);
		if (!o)
			return nullptr;
		Level->GetObjects()->Add(o);
		o->Initialize();
		return static_cast<FPArms*>(o);
	}

	void frame(int ms = 33)
	{
		Level->Update(ms);
		Level->PrepareRender();
		Driver->setClearColor(ruv::video::SColor(255, 255, 0, 255));
		Driver->beginScene();
		Driver->clearBuffers(ruv::video::ECBF_COLOR | ruv::video::ECBF_DEPTH);
		SceneTime += (ruv::u32)ms;
		Smgr->update((ruv::f32)SceneTime);
		Smgr->drawAll();
		Level->PrepareRenderForCameraDependentObjects();
		Driver->endScene();
	}

	//! The eye of the last frame's view. GL's model-view is that of the last node drawn, the hands:
	//! it must be the arms camera's view times the hands' placement.
	vector3df eyeFromGL(FPArms& arms)
	{
		GLfloat mv[16];
		glGetFloatv(GL_MODELVIEW_MATRIX, mv);
		const ruv::core::matrix4 view = arms.GetCamera()->getViewMatrix();
		ruv::scene::ISceneNode* handsNode = Smgr->getSceneNodeFromName("hands", arms.GetModel()->root);
		EXPECT_NE(handsNode, nullptr);
		if (!handsNode)
			return vector3df();
		const ruv::core::matrix4 expected = view * handsNode->getAbsoluteTransformation();
		for (int i = 0; i < 16; ++i)
			EXPECT_NEAR(mv[i], expected[i], 1e-3) << i;
		ruv::core::matrix4 inverse;
		EXPECT_TRUE(view.getInverse(inverse));
		return inverse.getTranslation();
	}

	//! The pixels of the hands (green added to a level that has no such green) and their mean
	//! column and row.
	int hands(float* x = nullptr, float* y = nullptr)
	{
		int n = 0;
		float sx = 0, sy = 0;
		for (int j = 0; j < Side; ++j)
			for (int i = 0; i < Side; ++i)
				if (pixel(i, j).g > 200)
				{
					++n;
					sx += (float)i;
					sy += (float)j;
				}
		if (x)
			*x = n ? sx / (float)n : -1;
		if (y)
			*y = n ? sy / (float)n : -1;
		return n;
	}

	std::unique_ptr<WorldDescriptor> Descriptor;
	std::unique_ptr<World> Level;
	Character* Player = nullptr;
	ruv::u32 SceneTime = 0;
};

TEST_F(FPArmsGLTest, ModelsWithoutTheCutsceneCameraGiveNoCamera)
{
	for (int model : {CharacterModel, HolderModel})
	{
		SCOPED_TRACE(model);
		FPArms* a = makeArms(model);
		ASSERT_NE(a, nullptr);
		ASSERT_NE(a->GetModel(), nullptr);
		EXPECT_EQ(a->GetCamera(), nullptr);
		Player->Arms = a;
		Level->GetSceneManager()->setActiveCamera(nullptr);
		EXPECT_FALSE(a->HasCameraFocus()) << "never the focus, even with no active camera";
		frame();
		a->UpdateAfterProcessedCamera();
		a->StopShake();
		Player->Arms = nullptr;
		a->RequestDelete();
		frame();
	}
}

TEST_F(FPArmsGLTest, TheArmsCameraSeesTheHandsFromBesideAndBehindTheCharacter)
{
	FPArms* a = makeArms(ArmsModel);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(a->GetCamera(), nullptr);
	EXPECT_FLOAT_EQ(a->GetCamera()->getNearValue(), 7.0f);
	EXPECT_FLOAT_EQ(a->GetCamera()->getFarValue(), 6500.0f);
	ASSERT_NE(a->Spine, nullptr);
	ASSERT_NE(a->UpVectorNode, nullptr);
	Player->Arms = a;
	CustomSceneManager* smgr = Level->GetSceneManager();
	smgr->setActiveCamera(a->GetCamera());
	EXPECT_TRUE(a->HasCameraFocus());

	for (float heading : {0.0f, 90 * Deg})
	{
		SCOPED_TRACE(heading);
		Player->SetRotation(vector3df(0, heading, 0));
		frame();
		frame();
		EXPECT_TRUE(a->IsVisible()) << "the rig shows while its camera has the focus";
		EXPECT_FALSE(Player->IsVisible()) << "and the character's own model hides";
		const vector3df p = Player->GetPosition();
		const vector3df side = heading == 0 ? vector3df(4.7f, 0, -23.9f) : vector3df(23.9f, 0, 4.7f);
		const vector3df eye = eyeFromGL(*a);
		EXPECT_NEAR(eye.X, p.X + side.X, 0.05);
		EXPECT_NEAR(eye.Y, a->GetPosition().Y + 50, 0.05);
		EXPECT_NEAR(eye.Z, p.Z + side.Z, 0.05);
		float x = 0, y = 0;
		EXPECT_GT(hands(&x, &y), 0) << "the hands ahead";
		EXPECT_NEAR(x, Side / 2.0f, 1.5f);
		EXPECT_NEAR(y, Side / 2.0f, 1.5f);
		// the world's camera step turned the up vector toward the up-vector node
		const vector3df up = a->GetCamera()->getUpVector();
		EXPECT_NEAR(up.Y, 10, 1e-3);
		EXPECT_NEAR(up.X, 0, 1e-3);
	}
	// another camera: the rig hides and the character shows
	smgr->setActiveCamera(Player->GetFirstPersonCamera());
	frame();
	EXPECT_FALSE(a->IsVisible());
	EXPECT_TRUE(Player->IsVisible());
	Player->Arms = nullptr;
}

// The view pitches about the eye: looking up or down as far as the view goes, the drawn eye
// stands where it stood looking level, whichever way the player faces; the rig turns about its
// foot and its reach and height follow its camera's place in it.
TEST_F(FPArmsGLTest, TheEyeStaysWhereItStandsAsTheViewPitches)
{
	FPArms* a = makeArms(ArmsModel);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(a->GetCamera(), nullptr);
	Player->Arms = a;
	Level->GetSceneManager()->setActiveCamera(a->GetCamera());
	for (float heading : {0.0f, 90 * Deg, 180 * Deg})
	{
		SCOPED_TRACE(heading);
		Player->SetRotation(vector3df(0, heading, 0));
		a->Pitch = 0;
		frame();
		frame();
		const vector3df level = eyeFromGL(*a);
		for (float pitch : {-0.87f, -0.4f, 0.3f, 0.698f})
		{
			SCOPED_TRACE(pitch);
			a->Pitch = pitch;
			frame();
			frame();
			const vector3df eye = eyeFromGL(*a);
			EXPECT_NEAR(eye.X, level.X, 0.05);
			EXPECT_NEAR(eye.Y, level.Y, 0.05);
			EXPECT_NEAR(eye.Z, level.Z, 0.05);
		}
	}
	a->Pitch = 0;
	Player->Arms = nullptr;
}

TEST_F(FPArmsGLTest, AShakeInIronSightLastsLongerAndMovesTheView)
{
	FPArms* a = makeArms(ArmsModel);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(a->GetCamera(), nullptr);
	Player->Arms = a;
	std::string b = kvtest::objectRecord(records::weapon("fp_gun", GunModel, kvtest::WeaponPartRecord()));
	BufferStream stream(BufferStream::MODE_READ, (int)b.size(), &b[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	Weapon* gun = static_cast<Weapon*>(Level->GetObjects()->LoadGameObject(in, Player));
	ASSERT_NE(gun, nullptr);
	Level->GetObjects()->Add(gun);
	gun->Initialize();
	ASSERT_NE(gun->GetCamera(), nullptr);
	// the gun in the player's one slot, its own slots given back however the test ends
	struct Slots
	{
		Character* c;
		Weapon** weapons;
		int count, current;
		Weapon* gun[1];
		~Slots()
		{
			c->Weapons = weapons;
			c->WeaponCount = count;
			c->CurrentWeaponSlot = current;
		}
	} slots{Player, Player->Weapons, Player->WeaponCount, Player->CurrentWeaponSlot, {gun}};
	Player->Weapons = slots.gun;
	Player->WeaponCount = 1;
	Player->CurrentWeaponSlot = 0;

	CustomSceneManager* smgr = Level->GetSceneManager();
	smgr->setActiveCamera(a->GetCamera());
	frame();
	const vector3df still = eyeFromGL(*a);
	float x0 = 0, y0 = 0;
	ASSERT_GT(hands(&x0, &y0), 0);
	ruv::core::matrix4 view = a->GetCamera()->getViewMatrix();

	// through the sight a kind-2 shake lasts 750 ms instead of 500
	smgr->setActiveCamera(gun->GetCamera());
	ASSERT_TRUE(Player->IsInIronSight());
	a->Shake(2);
	EXPECT_EQ(a->ShakeTimeLeft, 750);
	EXPECT_TRUE(a->HasCameraFocus()) << "the weapon in hand has the focus";
	smgr->setActiveCamera(a->GetCamera());
	int frames = 0;
	bool moved = false;
	while (a->ShakeTimeLeft > 0 && frames < 100)
	{
		frame(50);
		++frames;
		float x = 0, y = 0;
		hands(&x, &y);
		moved = moved || std::fabs(x - x0) > 0.5f || std::fabs(y - y0) > 0.5f;
	}
	EXPECT_EQ(frames, 15);
	EXPECT_TRUE(moved) << "the hands wobble in the picture";
	const ruv::core::matrix4 shaken = a->GetCamera()->getViewMatrix();
	bool differs = false;
	for (int i = 0; i < 16; ++i)
		differs = differs || std::fabs(shaken[i] - view[i]) > 1e-4f;
	EXPECT_TRUE(differs) << "the view turned";
	// the next frame stops it: the camera straightens and the view is the still one again
	frame(50);
	frame(50);
	const vector3df after = eyeFromGL(*a);
	EXPECT_NEAR(after.X, still.X, 1e-3);
	EXPECT_NEAR(after.Z, still.Z, 1e-3);
	view = a->GetCamera()->getViewMatrix();
	float x = 0, y = 0;
	hands(&x, &y);
	EXPECT_NEAR(x, x0, 0.01);
	EXPECT_NEAR(y, y0, 0.01);

	Player->Arms = nullptr;
}

} // namespace
