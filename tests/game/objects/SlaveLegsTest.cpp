// The legs of another player of a match, moved by network updates: the leg table of its three
// stances, the mixed animation and weights chosen for a direction, and, on the real model, the
// background animation advanced by the distance moved and stopped when the player stops or dies.
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/scene/ISceneNode.h"
#include "game/objects/Character.h"
#include "game/world/AnimatorTreeSelector.h"
#include "game/world/CustomSceneNodeAnimatorBlender.h"
#include "game/world/SceneAnimationSet.h"
#include "game/world/SceneObject.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/ModelContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using ruv::core::vector3df;

namespace
{

const float LegDegree = 0.017453292f;
const char* const Stances[3] = {"run", "walk", "crouch"};
const char* const Directions[4] = {"front", "back", "right", "left"};

//! The sideways travel of Spine in a leg animation: one number per stance and direction, so that
//! a pose tells which animations play.
float spineOf(int stance, int direction) { return (float)(1 + stance * 4 + direction); }

class SlaveLegs : public kvtest::ModelContent
{
protected:
	void moreFiles(kvtest::ResourceTableWriter& table) override
	{
		for (int s = 0; s < 3; ++s)
			for (int d = 0; d < 4; ++d)
			{
				const std::string path = std::string("data/anims/us_") + Stances[s] + Directions[d] + ".bdae";
				const std::vector<uint8_t> bytes = kvtest::models::animation(1000, 0, spineOf(s, d)).build();
				table.add(path);
				write(path, std::string(bytes.begin(), bytes.end()));
			}
	}

	//! Another player wearing the character model, loaded, its animations compiled as a level
	//! does before it initialises its objects.
	Character* remote()
	{
		kvtest::BasicObjectRecord r;
		r.type = GameObject::TYPE_CHARACTER;
		r.name = "other";
		r.modelId = ModelId;
		r.flags = GameObject::FLAG_VISIBLE | GameObject::FLAG_ANIMATORS | GameObject::FLAG_ANIMATORS_TRANSITION |
			GameObject::FLAG_REMOTE;
		Character* c = static_cast<Character*>(Level.load(r));
		if (!c || !c->GetModel())
			return nullptr;
		Smgr->getRootSceneNode()->addChild(c->GetModel()->root);
		c->GetModel()->FindAndLoadAnim("us_runfront_bdae");
		SceneAnimationSet::CompileAnimationSets();
		int size = 0;
		c->MP_CreateSyncState(size);
		for (int i = 0; i < size; ++i)
			c->SyncState[i] = 0;
		c->Initialize();
		return c;
	}

	static std::string mixName(int stance, int front, int side)
	{
		return std::string("us_") + Stances[stance] + Directions[front] + "_bdae+us_" + Stances[stance] +
			Directions[side] + "_bdae";
	}

	kvtest::ObjectLevel Level;
};

TEST_F(SlaveLegs, TableHoldsTheMixedAnimationsOfEachStanceAndDirection)
{
	Character* c = remote();
	ASSERT_NE(c, nullptr);
	SceneObject* m = c->GetModel();
	const int mixes[4][2] = {{0, 2}, {0, 3}, {1, 2}, {1, 3}};
	for (int d = 0; d < 4; ++d)
		for (int s = 0; s < 3; ++s)
		{
			const char* name = m->GetAnimName(c->LegAnims[d * 3 + s]);
			ASSERT_NE(name, nullptr) << d << " " << s;
			EXPECT_EQ(name, mixName(s, mixes[d][0], mixes[d][1]));
		}
	EXPECT_EQ(c->LegStrides[0], 320);
	EXPECT_EQ(c->LegStrides[1], 178);
	EXPECT_EQ(c->LegStrides[2], 178);
	// a character of this side of the match has no table
	kvtest::BasicObjectRecord r;
	r.type = GameObject::TYPE_CHARACTER;
	r.modelId = ModelId;
	Character* local = static_cast<Character*>(Level.load(r));
	ASSERT_NE(local, nullptr);
	local->Initialize();
	EXPECT_EQ(local->LegAnims[0], 0);
	EXPECT_EQ(local->LegStrides[0], 0);
	float forward = 0, side = 0;
	int stride = -1;
	EXPECT_EQ(local->GetSlaveMoveAnim(vector3df(1, 0, 1), forward, side, stride), -1);
}

TEST_F(SlaveLegs, DirectionInTheCharactersFrameChoosesTheAnimationAndWeights)
{
	Character* c = remote();
	ASSERT_NE(c, nullptr);
	struct Case
	{
		vector3df dir;
		int flags;
		int stance, front, side;
		float forward, sideways;
		int stride;
	} cases[] = {
		{vector3df(1, 0, 1), 0, 0, 0, 2, 0.5f, 0.5f, 320},
		{vector3df(-1, 0, 3), 32, 1, 0, 3, 0.75f, 0.25f, 178},
		{vector3df(2, 0, -2), 16, 2, 1, 2, 0.5f, 0.5f, 178},
		// crouched wins over aiming
		{vector3df(-3, 0, -1), 16 | 32, 2, 1, 3, 0.25f, 0.75f, 178},
		// straight ahead has no right share: forward-left, all forward
		{vector3df(0, 0, 5), 0, 0, 0, 3, 1, 0, 320},
		// no motion gives finite weights
		{vector3df(0, 0, 0), 0, 0, 0, 3, 1, 0, 320},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.dir.X * 100 + k.dir.Z);
		c->SyncState[10] = (unsigned char)k.flags;
		float forward = -1, sideways = -1;
		int stride = 0;
		const int anim = c->GetSlaveMoveAnim(k.dir, forward, sideways, stride);
		const char* name = c->GetModel()->GetAnimName(anim);
		ASSERT_NE(name, nullptr);
		EXPECT_EQ(name, mixName(k.stance, k.front, k.side));
		EXPECT_NEAR(forward, k.forward, 1e-5);
		EXPECT_NEAR(sideways, k.sideways, 1e-5);
		EXPECT_EQ(stride, k.stride);
	}
}

TEST_F(SlaveLegs, SynchronisedMovesPlayTheLegsByDistanceAndStopsEndThem)
{
	Character* c = remote();
	ASSERT_NE(c, nullptr);
	SceneObject* m = c->GetModel();
	ASSERT_NE(m->backgroundTreeSelector, nullptr);
	ruv::scene::ISceneNode* spine = m->root->getSceneNodeFromName("Spine");
	ASSERT_NE(spine, nullptr);
	struct Case
	{
		float heading;
		vector3df step;
		int flags;
		int stance, front, side;
		float forward, sideways;
	} cases[] = {
		// heading 0 faces +z; a motion at 45 degrees from it toward -x is forward-right
		{0, vector3df(-16, 0, 16), 8, 0, 0, 2, 0.5f, 0.5f},
		{0, vector3df(16, 0, -16), 8 | 32, 1, 1, 3, 0.5f, 0.5f},
		// facing -x (heading 90), a step along -x with a little +z is forward, a little to the left
		{90 * LegDegree, vector3df(-30, 0, 10), 8 | 16, 2, 0, 3, 0.75f, 0.25f},
		{90 * LegDegree, vector3df(30, 0, 10), 8, 0, 1, 3, 0.75f, 0.25f},
	};
	c->SetPosition(vector3df(0, 0, 0));
	c->PreviousLegPosition = c->GetPosition();
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.step.X + k.heading);
		c->SyncState[10] = (unsigned char)k.flags;
		c->SetRotation(vector3df(0, k.heading, 0));
		c->SetPosition(c->GetPosition() + k.step);
		const int before = m->backgroundAnimationTime;
		c->Update(33);
		const int anim = m->backgroundAnimation;
		ASSERT_NE(m->GetAnimName(anim), nullptr);
		EXPECT_EQ(m->GetAnimName(anim), mixName(k.stance, k.front, k.side));
		ASSERT_NE(m->backgroundTreeSelector->mixBlender, nullptr);
		EXPECT_NEAR(m->backgroundTreeSelector->mixBlender->Weights[0], k.forward, 1e-5);
		EXPECT_NEAR(m->backgroundTreeSelector->mixBlender->Weights[1], k.sideways, 1e-5);
		EXPECT_TRUE(m->motionFilterEnabled);
		// the legs advance by the distance over the stride, in the animation's time
		const int stride = c->LegStrides[k.stance];
		EXPECT_EQ(m->backgroundAnimationTime - before,
			(int)(k.step.getLength() / (float)stride * (float)m->GetAnimLength(anim)));
	}
	// the legs pose the model: Spine, which only the leg animations move, moves with them
	const float before = spine->getPosition().X;
	for (int i = 0; i < 3; ++i)
	{
		c->SetPosition(c->GetPosition() + vector3df(-30, 0, 10));
		c->Update(33);
	}
	EXPECT_NE(spine->getPosition().X, before);

	// hidden, the other player does not move its legs
	c->SetVisible(false);
	const int time = m->backgroundAnimationTime;
	c->SetPosition(c->GetPosition() + vector3df(-30, 0, 10));
	c->Update(33);
	EXPECT_EQ(m->backgroundAnimationTime, time);
	c->SetVisible(true);

	// standing still (no move flag), then dead while moving: the legs stop and the filter is off
	for (int flags : {0, 8})
	{
		SCOPED_TRACE(flags);
		c->SyncState[10] = 8;
		c->Health = 100;
		c->SetPosition(c->GetPosition() + vector3df(-30, 0, 10));
		c->Update(33);
		ASSERT_NE(m->backgroundAnimation, -1);
		c->SyncState[10] = (unsigned char)flags;
		if (flags)
			c->Health = 0;
		c->SetPosition(c->GetPosition() + vector3df(-30, 0, 10));
		c->Update(33);
		EXPECT_EQ(m->backgroundAnimation, -1);
		EXPECT_FALSE(m->motionFilterEnabled);
	}
}

} // namespace
