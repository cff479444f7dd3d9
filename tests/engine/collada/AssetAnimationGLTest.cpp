// Asset animations driving scenes drawn by the GL ES driver, pixels read back.
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "tests/engine/support/AssetGLTest.h"
#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/PngWriter.h"

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace kvtest
{

namespace
{

typedef AssetGLTest AssetAnimationGLTest;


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

//! A square in the white lit material under a white light shining along its normal.
BdaeWriter litSquare()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("q")};
	BdaeWriter::Light light;
	light.id = "sun";
	light.type = 3;
	w.lights = {light};
	// the driver places a directional light along its node's Z axis: turned to the viewer's side
	BdaeWriter::Node lamp = assets::node("lamp", {BdaeWriter::Instance{4, "#sun"}});
	lamp.rotation[1] = 1;
	lamp.rotation[3] = 0;
	w.withScene({assets::node("n", {assets::geometryInstance("#q", {assets::WHITE_LIT})}), lamp});
	return w;
}

//! The file's own animator added to its root.
bool animate(CRootSceneNode* root)
{
	CSceneNodeAnimator* a = root ? static_cast<IRootSceneNode*>(root)->Database.constructAnimator() : nullptr;
	if (!a)
		return false;
	root->addAnimator(a);
	a->drop();
	return true;
}

} // namespace

TEST_F(AssetAnimationGLTest, DiffuseTracksRecolourALitMesh)
{
	struct Case
	{
		const char* what;
		BdaeWriter::Animation track;
		RGBA start, half, end;
	};
	// a whole colour from red to blue; the blue component alone over the white diffuse
	const Case cases[] = {
		{"colour", assets::keyedBytes("white", 21, {0, 1000}, {255, 0, 0, 255, 0, 0, 255, 255}), RED,
			RGBA{127, 0, 127, 255}, BLUE},
		{"blue", assets::keyedBytes("white", 24, {0, 1000}, {0, 255}), RGBA{255, 255, 0, 255},
			RGBA{255, 255, 127, 255}, RGBA{255, 255, 255, 255}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		BdaeWriter w = litSquare();
		w.animations = {c.track};
		ASSERT_TRUE(animate(load(w)));
		camera(core::vector3df(0, 0, -10));
		frame(0);
		EXPECT_TRUE(near(c.start, centre(), 2)) << centre();
		frame(500);
		EXPECT_TRUE(near(c.half, centre(), 2)) << centre();
		frame(500);
		EXPECT_TRUE(near(c.end, centre(), 2)) << centre();
		Smgr->getRootSceneNode()->removeAll();
		Cam = nullptr;
	}
}

TEST_F(AssetAnimationGLTest, ImageListSwapsTheTextureOfAMesh)
{
	// frames at 0, 100 and 200 ms
	const struct
	{
		const char* name;
		uint8_t r, g, b;
	} pictures[] = {{"red.png", 255, 0, 0}, {"green.png", 0, 255, 0}, {"blue.png", 0, 0, 255}};
	for (const auto& p : pictures)
	{
		std::vector<uint8_t> rgb;
		for (int i = 0; i < 4; ++i)
			rgb.insert(rgb.end(), {p.r, p.g, p.b});
		writeFileBytes(Dir + "/" + p.name, writePng(2, 2, 2, rgb));
	}
	BdaeWriter w = assets::texturedQuad({"red.png", "green.png", "blue.png"});
	CRootSceneNode* root = load(w);
	ASSERT_TRUE(animate(root));
	camera(core::vector3df(0, 0, -10));
	frame(0);
	EXPECT_EQ(RED, centre());
	// between keys the earlier frame stays
	frame(150);
	EXPECT_EQ(GREEN, centre());
	frame(60);
	EXPECT_EQ(BLUE, centre());
}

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
