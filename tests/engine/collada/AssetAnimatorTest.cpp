#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/collada/CTimelineController.h"

#include "tests/engine/support/AssetTestSupport.h"
#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/AssetParticleFixtures.h"
#include "tools/writers/AssetSceneFixtures.h"
#include "tools/writers/CharacterFixtures.h"

#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
typedef BdaeWriter::Source Src;

namespace
{

BdaeWriter::Animation anim(const std::string& target, uint32_t type, uint8_t sub = 0,
	std::vector<int32_t> times = {0, 1000}, std::vector<float> values = {})
{
	BdaeWriter::Animation a;
	a.id = target + std::to_string(type) + "-" + std::to_string(sub);
	a.target = target;
	a.type = type;
	a.sub = sub;
	if (values.empty())
		values.assign(times.size() * 4, 0.f);
	a.sources = {Src::times(times), Src::floats(values)};
	a.samplers = {BdaeWriter::Sampler{}};
	return a;
}

//! A scene of a mesh node, a hidden-able node, a light and a morph.
BdaeWriter scene()
{
	using namespace kvtest::assets;
	BdaeWriter w = palette();
	w.geometries = {quad("flat"), kvtest::characters::movedQuad("t1", 1)};
	w.controllers = {kvtest::characters::morph("blend", "#flat", {1}, {0.5f})};
	w.lights = {BdaeWriter::Light{"spot", 0xFF0000FFu}};
	w.withScene({node("mover", {geometryInstance("#flat", {RED_SOLID})}), node("other"),
		node("morphed", {kvtest::characters::controllerInstance("#blend", WHITE_LIT)}),
		node("lamp", {BdaeWriter::Instance{4, "#spot"}})});
	return w;
}

//! One clip of 0 to 1000 ms with events at 0, 500 (two) and 1000.
BdaeWriter timedEvents()
{
	BdaeWriter w = scene();
	w.animations = {anim("mover", 1, 0, {0, 1000})};
	w.clips = {{"all", 0, 1000}};
	w.hasEvents = true;
	w.events = {{0, "start"}, {500, "half"}, {500, "half2"}, {1000, "end"}};
	return w;
}

struct Heard
{
	std::vector<std::pair<std::string, s32>> Events;
	static void callback(const STriggeredEvent& e, void* data)
	{
		static_cast<Heard*>(data)->Events.emplace_back(e.Name ? e.Name : "", e.Elapsed);
	}
};

class AssetAnimatorTest : public kvtest::AssetTest
{
protected:
	CRootSceneNode* build(const BdaeWriter& w, const std::string& name = "s.bdae")
	{
		writeFile(name, w.build());
		scene::ISceneNode* n =
			CColladaDatabase::constructScene(name.c_str(), false, &CColladaDatabase::DefaultFactory);
		return dynamic_cast<CRootSceneNode*>(n);
	}
};

TEST_F(AssetAnimatorTest, BindsEachChannelTypeToWhatItDrives)
{
	BdaeWriter w = scene();
	BdaeWriter::Animation invalid = anim("other", 1, 0, {0, 100}, {1, 2, 3});
	w.animations = {anim("MOVER", 1), anim("mover", 5), anim("mover", 10), anim("other", 20, 0, {0}),
		anim("blend", 14, 0), anim("blend", 14, 5), anim("spot", 16), anim("red", 21), anim("RED", 22),
		anim("Spot", 16), anim("mover", 7), anim("mover", 262), invalid};
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	ASSERT_NE(nullptr, a);
	// the animation whose values are shorter than its keys is not a track
	// neither is a channel type without a track: 7, 262
	ASSERT_EQ(10u, a->getTrackCount());
	root->addAnimator(a);
	scene::ISceneNode* mover = root->getSceneNodeFromUID("mover");
	scene::ISceneNode* other = root->getSceneNodeFromUID("other");
	CColladaMorphingMesh* morph = root->MorphingMeshes.size() ? *root->MorphingMeshes.begin() : nullptr;
	ASSERT_NE(nullptr, morph);
	CLightSceneNode* lamp = *root->Lights.begin();
	CMaterial* red = root->findMaterial("red-solid");
	ASSERT_NE(nullptr, red);
	void* const expected[] = {&mover->getPosition(), &mover->getRotation(), &mover->getScale(), other,
		morph->getTargetWeight(0), nullptr, &lamp->getLightData().DiffuseColor, &red->getMaterial(), nullptr, nullptr};
	for (u32 i = 0; i < 10; ++i)
		EXPECT_EQ(expected[i], a->getTarget(i)) << i;

	// binding again with the same node does nothing
	a->setTarget(0, nullptr);
	a->onBind(root);
	EXPECT_EQ(nullptr, a->getTarget(0));
	// unbinding every target forgets the node
	a->forceBind();
	a->forceUnbindAll();
	for (u32 i = 0; i < 10; ++i)
		EXPECT_EQ(nullptr, a->getTarget(i));
	EXPECT_EQ(nullptr, a->getBoundNode());

	// compatible targets: a weight channel matches on its sub-index whatever its type
	SChannel probe{};
	probe.ChannelType = 99;
	probe.Sub = 5;
	EXPECT_FALSE(a->hasCompatibleTarget(probe, "blend"));
	probe.ChannelType = 14;
	EXPECT_TRUE(a->setCompatibleTarget(probe, "blend", &probe));
	EXPECT_EQ(&probe, a->getTarget(5));
	probe.ChannelType = 10;
	EXPECT_TRUE(a->hasCompatibleTarget(probe, "mover"));
	EXPECT_FALSE(a->hasCompatibleTarget(probe, "MOVER"));
	a->drop();
	root->drop();
}

TEST_F(AssetAnimatorTest, AnimatorsBoundToAnInstanceNodeBindNodesOnly)
{
	BdaeWriter w = scene();
	w.animations = {anim("mover", 1), anim("red", 21)};
	CRootSceneNode* root = build(w);
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	// a plain node of the tree stands in for a root
	scene::ISceneNode* mover = root->getSceneNodeFromUID("mover");
	mover->addAnimator(a);
	EXPECT_EQ(&mover->getPosition(), a->getTarget(0));
	EXPECT_EQ(nullptr, a->getTarget(1));
	a->drop();
	root->drop();
}

TEST_F(AssetAnimatorTest, EventsFireOncePerPassAndAcrossTheWrap)
{
	CRootSceneNode* root = build(timedEvents());
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	Heard heard;
	a->setEventsCallback(Heard::callback, &heard);
	a->getTimelineCtrl()->setLoop(true);
	a->updateTime(0);
	a->updateTime(875);
	heard.Events.clear();
	a->updateTime(1125); // 875 -> 125 across the end
	EXPECT_EQ((std::vector<std::pair<std::string, s32>>{{"end", 125}, {"start", 125}}), heard.Events);
	heard.Events.clear();
	a->updateTime(1500);
	a->updateTime(1500); // the time does not move: nothing
	a->updateTime(1625);
	EXPECT_EQ((std::vector<std::pair<std::string, s32>>{{"half", 0}, {"half2", 0}, {"half", 125}, {"half2", 125}}),
		heard.Events);
	a->drop();
	root->drop();
}

TEST_F(AssetAnimatorTest, WhatChannelsWriteIntoLivesWhileBoundAndLeavesTheRootsListsWhenItGoes)
{
	using namespace kvtest::assets;
	BdaeWriter w = scene();
	w.emitters = {"puff"};
	w.visualScenes[0].nodes.push_back(node("smoke", {emitterInstance("#puff", {RED_SOLID})}));
	// a morph weight, a light colour, a particle parameter
	w.animations = {anim("blend", 14), anim("spot", 16), anim("puff", 28)};
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	ASSERT_EQ(3u, a->getTrackCount());
	root->addAnimator(a);
	for (u32 i = 0; i < 3; ++i)
		ASSERT_NE(nullptr, a->getTarget(i)) << i;

	// the nodes holding the morph, the light and the emitter go while the animator plays
	for (const c8* uid : {"morphed", "lamp", "smoke"})
		root->getSceneNodeFromUID(uid)->remove();
	root->OnAnimate(500);
	// once nothing binds them they leave the root's lists: a new bind finds nothing
	root->removeAnimator(a);
	a->drop();
	EXPECT_TRUE(root->MorphingMeshes.empty());
	EXPECT_TRUE(root->Lights.empty());
	EXPECT_TRUE(root->ParticleSystems.empty());
	CSceneNodeAnimator* again = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	root->addAnimator(again);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(nullptr, again->getTarget(i)) << i;
	again->drop();
	root->drop();
}

TEST_F(AssetAnimatorTest, AnimatorThatOutlivesItsRootForgetsIt)
{
	BdaeWriter w = scene();
	w.animations = {anim("mover", 1), anim("red", 21), anim("spot", 16)};
	CRootSceneNode* root = build(w);
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	root->addAnimator(a);
	ASSERT_EQ(root, a->getBoundNode());
	root->drop();
	EXPECT_EQ(nullptr, a->getBoundNode());
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(nullptr, a->getTarget(i)) << i;
	a->applyAnimationValues(250);
	a->forceBind();
	a->forceUnbindAll();
	a->drop();

	// a light driven both as a node (it holds the animator) and by its colour (held by the
	// animator): the root's end still lets both go
	w.animations = {anim("spot", 1), anim("spot", 16)};
	root = build(w, "both.bdae");
	a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	root->addAnimator(a);
	ASSERT_NE(nullptr, a->getTarget(0));
	ASSERT_NE(nullptr, a->getTarget(1));
	a->drop();
	root->drop();
}

TEST_F(AssetAnimatorTest, EventCallbackThatSwitchesTheAnimationEndsTheDelivery)
{
	CRootSceneNode* root = build(timedEvents());
	for (const char* switchOn : {"half", "end"})
	{
		SCOPED_TRACE(switchOn);
		CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
		struct Switcher
		{
			CSceneNodeAnimator* Animator;
			const char* On;
			std::vector<std::string> Heard;
			static void callback(const STriggeredEvent& e, void* data)
			{
				Switcher* s = static_cast<Switcher*>(data);
				s->Heard.push_back(e.Name ? e.Name : "");
				// a new animation: the manager of the old one goes
				if (s->Heard.back() == s->On)
					s->Animator->makeEventsManager(s->Animator->Database);
			}
		} switcher{a, switchOn, {}};
		a->setEventsCallback(Switcher::callback, &switcher);
		a->getTimelineCtrl()->setLoop(true);
		const bool half = std::string(switchOn) == "half";
		a->updateTime(0);
		a->updateTime(half ? 400 : 900);
		switcher.Heard.clear();
		// passing both events at 500, or wrapping past "end" to "start"
		a->updateTime(half ? 600 : 1100);
		EXPECT_EQ(std::vector<std::string>{switchOn}, switcher.Heard);
		a->drop();
	}
	root->drop();
}

TEST_F(AssetAnimatorTest, ClipLibraryAnimatorSpansItsTracksAndSamplesAtTheTimeline)
{
	BdaeWriter w = scene();
	w.animations = {anim("mover", 1, 0, {0, 1000}, {0, 0, 0, 10, 0, 0}),
		anim("other", 1, 0, {200, 1500}, {0, 0, 0, 0, 13, 0}), anim("mover", 3, 0, {}, {})};
	CRootSceneNode* root = build(w);
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	ASSERT_EQ(2u, a->getTrackCount());
	EXPECT_EQ(0, a->getStart());
	EXPECT_EQ(1500, a->getEnd());
	EXPECT_EQ(1300, a->getLength());
	EXPECT_EQ(1500, a->getTimelineCtrl()->End);
	root->addAnimator(a);
	scene::ISceneNode* mover = root->getSceneNodeFromUID("mover");
	a->applyAnimationValues(0);
	a->applyAnimationValues(500);
	EXPECT_FLOAT_EQ(5.f, mover->getPosition().X);
	// weighted: values are mixed in computing, and applying changes nothing
	a->Weight = 0.5f;
	a->computeAnimationValues(1000);
	EXPECT_FLOAT_EQ(7.5f, mover->getPosition().X);
	a->applyAnimationValues(1000);
	EXPECT_FLOAT_EQ(7.5f, mover->getPosition().X);
	// without a controller: the time modulo the length (1300); clip calls answer -1
	a->Weight = 1.f;
	a->setTimelineCtrl(nullptr);
	a->applyAnimationValues(1300 + 250);
	EXPECT_FLOAT_EQ(2.5f, mover->getPosition().X);
	EXPECT_EQ(-1, a->setAnimationClip("x"));
	EXPECT_EQ(-1, a->getAnimationClipIndex("x"));
	// removing a track keeps the others in order
	animation_track::CAnimationTrack* second = a->getTrack(1);
	a->removeAnimationTrack(a->getTrack(0));
	EXPECT_EQ(1u, a->getTrackCount());
	EXPECT_EQ(second, a->getTrack(0));
	a->removeAnimationTrack(nullptr);
	EXPECT_EQ(1u, a->getTrackCount());
	a->drop();
	root->drop();
}

TEST_F(AssetAnimatorTest, CutAndOversizedFilesAreRefusedOrPlayWithoutStrayReads)
{
	const std::vector<std::vector<uint8_t>> inputs = kvtest::cutAndOversized(kvtest::assets::animatedShowcase().build());
	int played = 0;
	for (size_t i = 0; i < inputs.size(); ++i)
	{
		SCOPED_TRACE(inputs[i].size());
		io::IReadFile* file = memoryFile(inputs[i], "in" + std::to_string(i) + ".bdae");
		scene::ISceneNode* root = CColladaDatabase::constructScene(file, false, &CColladaDatabase::DefaultFactory);
		file->drop();
		if (!root)
			continue;
		++played;
		const CColladaDatabase db = static_cast<IRootSceneNode*>(dynamic_cast<CRootSceneNode*>(root))->Database;
		CSceneNodeAnimator* a = db.constructAnimator();
		ASSERT_NE(nullptr, a);
		root->addAnimator(a);
		CAnimationSet* set = new (EMH_DEFAULT) CAnimationSet();
		set->addAnimationLibrary(db);
		set->compile();
		CSceneNodeAnimatorSet* s = new (EMH_DEFAULT) CSceneNodeAnimatorSet(set);
		CSceneNodeAnimatorBlender* b = new (EMH_DEFAULT) CSceneNodeAnimatorBlender();
		b->addAnimator(s);
		b->addAnimator(s);
		root->addAnimator(b);
		b->compile();
		for (u32 t : {0u, 33u, 1700u, 100u, 0xFFFFFFF0u})
		{
			a->applyAnimationValues(t);
			b->applyAnimationValues(t);
		}
		b->drop();
		s->drop();
		set->drop();
		a->drop();
		root->drop();
	}
	EXPECT_EQ(2, played); // the one with a tail and the whole file
}

} // namespace
