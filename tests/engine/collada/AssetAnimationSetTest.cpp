#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CDynamicAnimationSet.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "engine/core/vector3d.h"
#include "engine/scene/ITimelineController.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterial.h"

#include "tests/engine/support/AssetTestSupport.h"
#include "tools/writers/AssetSceneFixtures.h"

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
typedef BdaeWriter::Source Src;

namespace
{

BdaeWriter::Animation move(const std::string& target, std::vector<int32_t> times, std::vector<float> values,
	uint32_t type = 1)
{
	BdaeWriter::Animation a;
	a.id = target + "-move";
	a.target = target;
	a.type = type;
	a.sources = {Src::times(times), Src::floats(values)};
	a.samplers = {BdaeWriter::Sampler{}};
	return a;
}

class AssetAnimationSetTest : public kvtest::AssetTest
{
protected:
	void SetUp() override
	{
		AssetTest::SetUp();
		using kvtest::assets::node;
		// a: bone and extra move; b: bone only, extra rests at (5, 0, 0); c: "Bone"
		BdaeWriter a, b, c, empty;
		a.animations = {move("bone", {0, 1000}, {0, 0, 0, 10, 0, 0}), move("extra", {0, 1000}, {1, 1, 1, 2, 2, 2})};
		a.withScene({node("bone"), node("extra")});
		b.animations = {move("bone", {100, 1100}, {20, 0, 0, 20, 0, 0})};
		BdaeWriter::Node extra = node("extra");
		extra.translation[0] = 5;
		b.withScene({node("bone"), extra});
		c.animations = {move("Bone", {0, 500}, {0, 0, 0, 1, 1, 1})};
		c.withScene({node("Bone")});
		c.clips = {{"first", 100, 300}};
		empty.withScene({node("bone")});
		const std::pair<const char*, BdaeWriter*> files[] = {{"a.bdae", &a}, {"b.bdae", &b}, {"c.bdae", &c},
			{"e.bdae", &empty}};
		for (const auto& f : files)
		{
			writeFile(f.first, f.second->build());
			Db.emplace_back(f.first, &CColladaDatabase::DefaultFactory);
		}
	}
	CAnimationSet* set(std::vector<int> files, CAnimationSet::E_MISMATCH_BEHAVIOR b = CAnimationSet::EMB_REMOVE)
	{
		CAnimationSet* s = new (EMH_DEFAULT) CAnimationSet();
		s->setMismatchBehavior(b);
		for (int i : files)
			s->addAnimationLibrary(Db[i]);
		s->compile();
		return s;
	}
	std::vector<CColladaDatabase> Db;
};

TEST_F(AssetAnimationSetTest, CompilesOneChannelLayoutOverItsFiles)
{
	struct Case
	{
		std::vector<int> files;
		CAnimationSet::E_MISMATCH_BEHAVIOR behavior;
		std::vector<std::string> channels;
	};
	const Case cases[] = {{{0, 1}, CAnimationSet::EMB_REMOVE, {"bone", "extra"}},
		{{0, 3}, CAnimationSet::EMB_REMOVE, {"bone"}}, {{0, 3}, CAnimationSet::EMB_KEEP, {"bone", "extra"}},
		{{0, 1, 2}, CAnimationSet::EMB_KEEP, {"bone", "extra", "Bone"}}};
	for (const Case& c : cases)
	{
		CAnimationSet* s = set(c.files, c.behavior);
		std::vector<std::string> got;
		for (u32 i = 0; i < s->getChannelCount(); ++i)
			got.push_back(s->getChannelURI(i));
		EXPECT_EQ(c.channels, got);
		EXPECT_EQ(c.channels.size() * c.files.size(), s->getBindingCount());
		s->drop();
	}
	CAnimationSet* s = set({0, 3}, CAnimationSet::EMB_KEEP);
	// the empty file rests bone (its node) and knows nothing of extra
	EXPECT_EQ(2, s->getBinding(0)->Kind);
	EXPECT_EQ(1, s->getBinding(2)->Kind);
	EXPECT_NE(nullptr, s->getBinding(2)->DefaultValue);
	EXPECT_EQ(1, s->getBinding(3)->Kind);
	EXPECT_EQ(nullptr, s->getBinding(3)->DefaultValue);
	EXPECT_EQ(1000, s->getAnimationLength(0));
	EXPECT_EQ(0, s->getAnimationLength(1));
	s->drop();
	s = set({1});
	EXPECT_EQ(100, s->getAnimationStart(0));
	EXPECT_EQ(1100, s->getAnimationEnd(0));
	s->drop();
}

TEST_F(AssetAnimationSetTest, SetAnimatorSwitchesRowsAndRestsWhatAFileDoesNotAnimate)
{
	CAnimationSet* s = set({0, 1, 2}, CAnimationSet::EMB_KEEP);
	CSceneNodeAnimatorSet* a = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	ASSERT_EQ(3, a->getTargetCount());
	core::vector3df bone, extra, other(9, 9, 9);
	a->setTarget(0, &bone);
	a->setTarget(1, &extra);
	a->setTarget(2, &other);
	a->applyAnimationValues(0);
	a->applyAnimationValues(500);
	EXPECT_FLOAT_EQ(5.f, bone.X);
	EXPECT_FLOAT_EQ(1.5f, extra.X);
	a->setCurrentAnimation(1);
	EXPECT_EQ(3, a->getChannelOffset());
	a->applyAnimationValues(600);
	EXPECT_FLOAT_EQ(20.f, bone.X);
	EXPECT_FLOAT_EQ(5.f, extra.X); // b's rest value
	EXPECT_FLOAT_EQ(9.f, other.X); // b neither animates nor rests "Bone"
	// a file with clips plays its first clip
	a->setCurrentAnimation(2);
	EXPECT_EQ(6, a->getChannelOffset());
	EXPECT_EQ(100, a->getTimelineCtrl()->CurrentTime);
	EXPECT_EQ(300, a->getTimelineCtrl()->End);
	// a bad index changes nothing
	a->setCurrentAnimation(3);
	a->setCurrentAnimation(-1);
	EXPECT_EQ(2, a->getCurrentAnimation());
	a->drop();
	s->drop();
}

TEST_F(AssetAnimationSetTest, SetAnimatorsSurviveEmptyAndRecompiledSets)
{
	CAnimationSet* empty = new (EMH_DEFAULT) CAnimationSet();
	empty->compile();
	CSceneNodeAnimatorSet* a = new (EMH_DEFAULT) CSceneNodeAnimatorSet(empty);
	a->applyAnimationValues(10);
	EXPECT_EQ(0, a->getTargetCount());
	a->drop();
	empty->drop();

	CAnimationSet* s = set({0, 3});
	a = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	ASSERT_EQ(1, a->getTargetCount());
	s->setMismatchBehavior(CAnimationSet::EMB_KEEP);
	s->compile();
	EXPECT_EQ(2u, s->getAnimatedTrackCount());
	// the animator's arrays keep their size: it plays the smaller count
	EXPECT_EQ(1, a->getTargetCount());
	core::vector3df bone;
	a->setTarget(0, &bone);
	a->setTarget(1, &bone);
	a->applyAnimationValues(0);
	a->applyAnimationValues(1000);
	EXPECT_FLOAT_EQ(10.f, bone.X);
	a->drop();
	s->drop();
}

TEST_F(AssetAnimationSetTest, SetAnimatorSamplesSingleAxesOverTheRestAndEveryTextureComponent)
{
	// one axis of the bone over its rest place; a texture transform with a sampler per component
	BdaeWriter w;
	BdaeWriter::Animation tex = move("tex", {0, 1000}, {0, 1}, 257);
	tex.channelTypes = {257, 259};
	tex.sources.push_back(Src::times({0, 1000}));
	tex.sources.push_back(Src::floats({0, 90}));
	tex.samplers.push_back(BdaeWriter::Sampler{1, 2, 3});
	tex.defaults = {0, 0, 0, 1, 1};
	w.animations = {move("bone", {0, 1000}, {0, 10}, 2), tex};
	BdaeWriter::Node bone = kvtest::assets::node("bone");
	bone.translation[1] = 7;
	w.withScene({bone});
	writeFile("t.bdae", w.build());
	CAnimationSet* s = new (EMH_DEFAULT) CAnimationSet();
	s->addAnimationLibrary(CColladaDatabase("t.bdae", &CColladaDatabase::DefaultFactory));
	s->compile();
	CSceneNodeAnimatorSet* a = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	ASSERT_EQ(2, a->getTargetCount());
	core::vector3df place;
	f32 texture[5] = {};
	a->setTarget(0, &place);
	a->setTarget(1, texture);
	for (u32 t : {0u, 250u, 500u})
		a->computeAnimationValues(t);
	EXPECT_EQ(core::vector3df(5, 7, 0), place);
	EXPECT_EQ((std::vector<f32>{0.5f, 0, 45, 1, 1}), std::vector<f32>(texture, texture + 5));
	a->drop();
	s->drop();
}

TEST_F(AssetAnimationSetTest, RestValuesAreConvertedToTheKindsValue)
{
	// an effect rests transparency as an opacity float, a light its colour as bytes
	BdaeWriter w = kvtest::assets::palette();
	w.effects[0].transparency = 0.5f;
	w.lights = {BdaeWriter::Light{"spot", 0x800000FFu}};
	w.animations = {move("red", {0}, {1}, 26), move("spot", {0}, {0, 0, 0, 0}, 16)};
	BdaeWriter rest = kvtest::assets::palette();
	rest.effects[0].transparency = 0.5f;
	rest.lights = {BdaeWriter::Light{"spot", 0x800000FFu}};
	writeFile("w.bdae", w.build());
	writeFile("rest.bdae", rest.build());
	CAnimationSet* s = new (EMH_DEFAULT) CAnimationSet();
	s->addAnimationLibrary(CColladaDatabase("w.bdae", &CColladaDatabase::DefaultFactory));
	s->addAnimationLibrary(CColladaDatabase("rest.bdae", &CColladaDatabase::DefaultFactory));
	s->compile();
	ASSERT_EQ(2u, s->getChannelCount());
	CSceneNodeAnimatorSet* a = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	a->setCurrentAnimation(1);
	video::SMaterial material;
	material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	video::SColorf light(0, 0, 0, 0.25f);
	a->setTarget(0, &material);
	a->setTarget(1, &light);
	a->applyAnimationValues(0);
	EXPECT_EQ(127u, material.getDiffuseColor().getAlpha());
	EXPECT_EQ((u32)video::EMT_TRANSPARENT_ALPHA_CHANNEL, material.getMaterialType());
	EXPECT_FLOAT_EQ(1.f, light.r);
	EXPECT_FLOAT_EQ(0.f, light.b);
	EXPECT_FLOAT_EQ(0.25f, light.a);
	a->drop();
	s->drop();
}

TEST_F(AssetAnimationSetTest, BlenderMixesChildrenByNormalisedWeights)
{
	CAnimationSet* s = set({0, 1});
	CSceneNodeAnimatorSet* walk = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	CSceneNodeAnimatorSet* run = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	run->setCurrentAnimation(1);
	CSceneNodeAnimatorBlender* b = new (EMH_DEFAULT) CSceneNodeAnimatorBlender();
	// nothing to lay out or mix without children
	b->compile();
	b->applyAnimationValues(0);
	EXPECT_EQ(0, b->getLength());
	EXPECT_EQ(0, b->getTargetCount());
	b->addAnimator(walk);
	b->addAnimator(run);
	// before compile: nothing happens
	b->applyAnimationValues(0);
	core::array<u8> buffer;
	buffer.set_used(4);
	b->compile(&buffer);
	EXPECT_EQ(static_cast<u32>(2 * b->getTargetsSize()), buffer.size());
	EXPECT_EQ(buffer.pointer(), b->getValueBlock(0));
	EXPECT_EQ(buffer.pointer() + 24, b->getValueBlock(1)); // two children's values per target
	core::vector3df bone, extra;
	b->setTarget(0, &bone);
	b->setTarget(1, &extra);
	b->Weights[0] = 1;
	b->Weights[1] = 3;
	b->applyAnimationValues(0);
	EXPECT_FLOAT_EQ(0.25f, b->Weights[0]);
	EXPECT_FLOAT_EQ(0.75f, b->Weights[1]);
	EXPECT_FLOAT_EQ(15.f, bone.X); // 0.25 * 0 + 0.75 * 20
	EXPECT_FLOAT_EQ(0.25f * 1 + 0.75f * 5, extra.X);
	// a child added after compile has no slot until the next compile
	CSceneNodeAnimatorSet* late = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	b->addAnimator(late);
	late->drop();
	b->applyAnimationValues(10);
	EXPECT_EQ(2u, b->Weights.size());
	// weights summing to 0: child 0 takes over
	b->Weights[0] = 0.5f;
	b->Weights[1] = -0.5f;
	b->computeAnimationValues(20);
	EXPECT_FLOAT_EQ(1.f, b->Weights[0]);
	EXPECT_FLOAT_EQ(-0.5f, b->Weights[1]);
	b->drop();
	walk->drop();
	run->drop();
	s->drop();
}

TEST_F(AssetAnimationSetTest, DynamicSetEditsLibrariesAndRows)
{
	CDynamicAnimationSet* s = new (EMH_DEFAULT) CDynamicAnimationSet();
	for (int i : {0, 1, 3})
		s->addAnimationLibrary(Db[i]);
	s->compile();
	EXPECT_FALSE(s->needsRebuild());
	// the empty file neither animates nor rests extra: removed whatever the behaviour
	ASSERT_EQ(1u, s->getChannelCount());
	EXPECT_STREQ("bone", s->getChannelURI(0));
	s->compile();
	EXPECT_EQ(1u, s->getChannelCount());

	// a channel removed by hand comes back with the next full compile
	EXPECT_EQ(0, s->remAnimation(Db[0], Db[0].getAnimation(0)));
	EXPECT_EQ(0u, s->getChannelCount());
	EXPECT_EQ(-1, s->remAnimation(Db[0], Db[0].getAnimation(0)));
	s->addAnimationLibrary(Db[1]);
	s->compile();
	EXPECT_EQ(1u, s->getChannelCount());
	EXPECT_EQ(4u, s->getBindingCount());

	// rows edited in place
	s->remAnimationLibraryBindings(0);
	EXPECT_EQ(3, s->getAnimationCount());
	EXPECT_EQ(3u, s->getBindingCount());
	EXPECT_EQ(2, s->getBinding(0)->Kind); // b's row moved up
	s->overwriteAnimationLibraryBindings(Db[0], 3);
	EXPECT_EQ(3, s->getAnimationCount());
	s->addAnimationLibraryBindings(Db[2]);
	EXPECT_EQ(4u, s->getBindingCount());
	EXPECT_EQ(1, s->getBinding(3)->Kind); // c has "Bone", not "bone"
	EXPECT_EQ(nullptr, s->getBinding(3)->DefaultValue);
	EXPECT_FALSE(s->needsRebuild());
	s->overwriteAnimationLibraryBindings(Db[0], Db[2]);
	EXPECT_EQ(2, s->getBinding(3)->Kind);
	EXPECT_EQ(3, s->getDatabaseIndex(Db[0]));
	s->remAnimationLibrary(Db[0]);
	EXPECT_TRUE(s->needsRebuild());
	s->clearTracks();
	EXPECT_EQ(0u, s->getAnimatedTrackCount());
	s->clearSet();
	s->compile();
	EXPECT_EQ(0, s->getAnimationCount());
	s->drop();
}

TEST_F(AssetAnimationSetTest, RemovedLibrariesStayLoadedWhileRowsPointIntoThem)
{
	CDynamicAnimationSet* s = new (EMH_DEFAULT) CDynamicAnimationSet();
	for (int i : {0, 1})
		s->addAnimationLibrary(Db[i]);
	s->compile();
	CSceneNodeAnimatorSet* a = new (EMH_DEFAULT) CSceneNodeAnimatorSet(s);
	core::vector3df bone;
	a->setTarget(0, &bone);
	const s32 held = Db[0].getResFile()->getReferenceCount();
	// until the next compile, the animator still samples rows that point into
	// the removed file: the set holds it until then
	s->remAnimationLibrary(Db[0]);
	EXPECT_EQ(held, Db[0].getResFile()->getReferenceCount());
	a->applyAnimationValues(0);
	a->applyAnimationValues(500);
	s->clearSet();
	EXPECT_EQ(held, Db[0].getResFile()->getReferenceCount());
	s->compile();
	EXPECT_EQ(held - 1, Db[0].getResFile()->getReferenceCount());
	a->drop();
	s->drop();
}

} // namespace
