// Asset animations driving scenes drawn by the GL ES driver, pixels read back.
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "tests/engine/support/AssetGLTest.h"
#include "tests/support/AssetAnimationFixtures.h"

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace kvtest
{

namespace
{

typedef AssetGLTest AssetAnimationGLTest;

const RGBA BLACK{0, 0, 0, 255}, RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255};

//! Red square "mover" at the origin, green additive square "blinker" above it.
BdaeWriter twoSquares()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	BdaeWriter::Node blinker = assets::node("blinker", {assets::geometryInstance("#q", {assets::GREEN_ADD})});
	blinker.translation[1] = 3;
	w.withScene({assets::node("mover", {assets::geometryInstance("#q", {assets::RED_SOLID})}), blinker});
	return w;
}

} // namespace

TEST_F(AssetAnimationGLTest, TracksMoveHideAndRecolourMeshes)
{
	BdaeWriter w = twoSquares();
	w.animations = {assets::keyed("mover", 1, {0, 1000}, {0, 0, 0, 4, 0, 0}),
		assets::keyed("blinker", 20, {0, 500}, {1, 0}, 0),
		assets::keyedBytes("red", 57, {0, 1000}, {255, 0, 0, 255, 0, 0, 255, 255})};
	CRootSceneNode* root = load(w);
	ASSERT_NE(nullptr, root);
	CSceneNodeAnimator* a = static_cast<IRootSceneNode*>(root)->Database.constructAnimator();
	ASSERT_NE(nullptr, a);
	root->addAnimator(a);
	a->drop();
	camera(core::vector3df(0, 0, -10));
	frame(0);
	EXPECT_EQ(RED, at(core::vector3df(0, 0, 0)));
	EXPECT_EQ(GREEN, at(core::vector3df(0, 3, 0)));
	frame(500);
	// halfway: moved by 2, hidden, emission halfway from red to blue
	EXPECT_EQ(BLACK, at(core::vector3df(0, 0, 0)));
	EXPECT_TRUE(near(RGBA{127, 0, 127, 255}, at(core::vector3df(2, 0, 0)), 2)) << at(core::vector3df(2, 0, 0));
	EXPECT_EQ(BLACK, at(core::vector3df(0, 3, 0)));
	frame(500);
	EXPECT_TRUE(near(RGBA{0, 0, 255, 255}, at(core::vector3df(4, 0, 0)), 2)) << at(core::vector3df(4, 0, 0));
}

TEST_F(AssetAnimationGLTest, BlenderOfTwoSetAnimatorsDrawsAtTheMixedPlace)
{
	BdaeWriter walk, run;
	walk.animations = {assets::keyed("mover", 1, {0}, {0, 0, 0})};
	walk.withScene({assets::node("mover")});
	run.animations = {assets::keyed("mover", 1, {0}, {4, 0, 0})};
	run.withScene({assets::node("mover")});
	const std::vector<uint8_t> a = walk.build(), b = run.build();
	writeFileBytes(Dir + "/walk.bdae", std::string(a.begin(), a.end()));
	writeFileBytes(Dir + "/run.bdae", std::string(b.begin(), b.end()));
	CRootSceneNode* root = load(twoSquares());
	ASSERT_NE(nullptr, root);
	CAnimationSet* set = new (EMH_DEFAULT) CAnimationSet();
	set->addAnimationLibrary(CColladaDatabase("walk.bdae", &CColladaDatabase::DefaultFactory));
	set->addAnimationLibrary(CColladaDatabase("run.bdae", &CColladaDatabase::DefaultFactory));
	set->compile();
	CSceneNodeAnimatorSet* first = new (EMH_DEFAULT) CSceneNodeAnimatorSet(set);
	CSceneNodeAnimatorSet* second = new (EMH_DEFAULT) CSceneNodeAnimatorSet(set);
	second->setCurrentAnimation(1);
	CSceneNodeAnimatorBlender* blender = new (EMH_DEFAULT) CSceneNodeAnimatorBlender();
	blender->addAnimator(first);
	blender->addAnimator(second);
	root->addAnimator(blender);
	blender->compile();
	blender->Weights[0] = 1;
	blender->Weights[1] = 3;
	camera(core::vector3df(0, 0, -10));
	frame(0);
	// 0.25 * 0 + 0.75 * 4
	EXPECT_EQ(RED, at(core::vector3df(3, 0, 0)));
	EXPECT_EQ(BLACK, at(core::vector3df(0, 0, 0)));
	EXPECT_EQ(BLACK, at(core::vector3df(1.5f, 0, 0)));
	blender->drop();
	first->drop();
	second->drop();
	set->drop();
}

} // namespace kvtest
