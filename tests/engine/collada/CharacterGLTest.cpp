// Skinned, morphing and modular characters drawn by the GL ES driver, pixels
// read back, with the process heap checked around every frame.
#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CSkinnedMeshSceneNode.h"
#include "engine/video/CProcessBufferHeap.h"
#include "tests/engine/support/AssetGLTest.h"
#include "tools/writers/CharacterFixtures.h"

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;
namespace assets = kvtest::assets;
namespace characters = kvtest::characters;

namespace kvtest
{

namespace
{

class CharacterGLTest : public AssetGLTest
{
protected:
	void SetUp() override
	{
		AssetGLTest::SetUp();
		ASSERT_EQ(0, setProcessBufferHeapSize(1 << 16));
	}
	//! A frame that must give back every scratch block it takes.
	void heapFrame()
	{
		const s32 before = getProcessBufferHeapAvailableMemory();
		frame();
		EXPECT_EQ(before, getProcessBufferHeapAvailableMemory());
	}
	template <class T> T* first(scene::ESCENE_NODE_TYPE type)
	{
		return dynamic_cast<T*>(Smgr->getRootSceneNode()->getSceneNodeFromType(type));
	}
};


//! The square skinned to the joint "hip" at (3, 0, 0); its own node at (-3, 0, 0).
BdaeWriter skinnedQuad()
{
	BdaeWriter w = assets::palette();
	w.geometries = {assets::quad("body")};
	w.controllers = {characters::skin("skin", "#body", {"hip"})};
	BdaeWriter::Node holder = assets::node("holder", {characters::controllerInstance("#skin", assets::RED_SOLID)});
	holder.translation[0] = -3;
	w.withScene({characters::joint("hip", 3), holder});
	return w;
}

} // namespace

TEST_F(CharacterGLTest, SkinnedMeshMovesWithItsJointAndNotWithItsNode)
{
	ASSERT_NE(nullptr, load(skinnedQuad()));
	camera(core::vector3df(0, 0, -10));
	heapFrame();
	EXPECT_EQ(RED, at(core::vector3df(3, 0, 0)));
	EXPECT_EQ(BLACK, at(core::vector3df(-3, 0, 0)));

	scene::ISceneNode* hip = Smgr->getRootSceneNode()->getSceneNodeFromScopeID("hip");
	ASSERT_NE(nullptr, hip);
	hip->setPosition(core::vector3df(0, 2.5f, 0));
	CSkinnedMeshSceneNode* node = first<CSkinnedMeshSceneNode>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, node);
	node->setPosition(core::vector3df(0, -3, 0));
	heapFrame();
	EXPECT_EQ(RED, at(core::vector3df(0, 2.5f, 0)));
	EXPECT_EQ(BLACK, at(core::vector3df(3, 0, 0)));
	EXPECT_EQ(BLACK, at(core::vector3df(0, -3, 0)));
	// the culling box is the joints' world box
	EXPECT_TRUE(node->getTransformedBoundingBox().isPointInside(core::vector3df(0, 2.5f, 0)));
}

TEST_F(CharacterGLTest, SkinningOffDrawsTheSourceThroughNodeAndBindShape)
{
	BdaeWriter w = skinnedQuad();
	w.controllers[0].bindShape[13] = 2;
	ASSERT_NE(nullptr, load(w));
	camera(core::vector3df(0, 0, -10));
	heapFrame();
	// skinned: joint x bind shape, the node does not count
	EXPECT_EQ(RED, at(core::vector3df(3, 2, 0)));
	CSkinnedMeshSceneNode* node = first<CSkinnedMeshSceneNode>(scene::ESNT_COLLADA_SKIN_MESH);
	ASSERT_NE(nullptr, node);
	node->setIsSkinningEnabled(false);
	heapFrame();
	EXPECT_EQ(RED, at(core::vector3df(-3, 2, 0)));
	EXPECT_EQ(BLACK, at(core::vector3df(3, 2, 0)));
	node->setIsSkinningEnabled(true);
	heapFrame();
	EXPECT_EQ(RED, at(core::vector3df(3, 2, 0)));
}

TEST_F(CharacterGLTest, MorphAtHalfWeightShowsHalfWayAlsoUnderASkinOnOrOff)
{
	enum
	{
		MORPH,
		SKIN,
		SKIN_OFF
	};
	for (int kind : {MORPH, SKIN, SKIN_OFF})
	{
		SCOPED_TRACE(kind == MORPH ? "morph" : kind == SKIN ? "skin over the morph" : "skin over the morph, skinning off");
		const bool skinned = kind != MORPH;
		BdaeWriter w = assets::palette();
		w.geometries = {assets::quad("base"), characters::movedQuad("target", 4)};
		w.controllers = {characters::morph("morph", "#base", {1}, {0.5f})};
		if (skinned)
			w.controllers.push_back(characters::skin("skin", "#morph", {"hip"}));
		w.withScene({characters::joint("hip"),
			assets::node("holder", {characters::controllerInstance(skinned ? "#skin" : "#morph", assets::RED_SOLID)})});
		ASSERT_NE(nullptr, load(w));
		camera(core::vector3df(0, 0, -10));
		if (kind == SKIN_OFF)
		{
			CSkinnedMeshSceneNode* node = first<CSkinnedMeshSceneNode>(scene::ESNT_COLLADA_SKIN_MESH);
			ASSERT_NE(nullptr, node);
			node->setIsSkinningEnabled(false);
		}
		heapFrame();
		EXPECT_EQ(RED, at(core::vector3df(2, 0, 0)));
		EXPECT_EQ(BLACK, at(core::vector3df(-0.5f, 0, 0)));
		EXPECT_EQ(BLACK, at(core::vector3df(3.5f, 0, 0)));
		Smgr->getRootSceneNode()->removeAll();
		Cam = nullptr;
	}
}

TEST_F(CharacterGLTest, AModuleSkinningAMorphShowsTheMorphBesideAModuleSkinningAPlainMesh)
{
	// "body" skins a morph half way from the square at the origin to one 4 to the right,
	// "legs" skins a plain square below; both red, so they share one merged buffer, in
	// either order of their categories
	for (bool morphFirst : {true, false})
	{
		SCOPED_TRACE(morphFirst ? "the morph's module first" : "the plain module first");
		BdaeWriter w = assets::palette();
		w.geometries = {assets::quad("base"), characters::movedQuad("target", 4),
			characters::movedQuad("legs-g", 0, -2.5f, 0.5f)};
		w.controllers = {characters::morph("morph", "#base", {1}, {0.5f}), characters::skin("body", "#morph", {"hip"}),
			characters::skin("legs", "#legs-g", {"hip"})};
		BdaeWriter::Instance in{11};
		const BdaeWriter::Category body{"body", "#body", {characters::module("#body", assets::RED_SOLID)}};
		const BdaeWriter::Category legs{"legs", "#legs", {characters::module("#legs", assets::RED_SOLID)}};
		in.categories = morphFirst ? std::vector<BdaeWriter::Category>{body, legs}
								   : std::vector<BdaeWriter::Category>{legs, body};
		w.withScene({characters::joint("hip"), assets::node("character", {in})});
		ASSERT_NE(nullptr, load(w));
		camera(core::vector3df(0, 0, -10));
		CModularSkinnedMeshSceneNode* node = first<CModularSkinnedMeshSceneNode>(scene::ESNT_COLLADA_MODULAR_SKIN);
		ASSERT_NE(nullptr, node);
		ASSERT_EQ(1u, node->getMesh()->getMeshBufferCount());
		for (int f = 0; f < 2; ++f)
		{
			heapFrame();
			EXPECT_EQ(RED, at(core::vector3df(2, 0, 0)));
			EXPECT_EQ(BLACK, at(core::vector3df(-0.5f, 0, 0)));
			EXPECT_EQ(BLACK, at(core::vector3df(3.5f, 0, 0)));
			EXPECT_EQ(RED, at(core::vector3df(0, -2.5f, 0)));
		}
		Smgr->getRootSceneNode()->removeAll();
		Cam = nullptr;
	}
}

TEST_F(CharacterGLTest, SwitchingAModuleShowsInTheNextFrameAndOneMaterialIsOneDraw)
{
	ASSERT_NE(nullptr, load(characters::modularCharacter()));
	camera(core::vector3df(0, 0, -10));
	CModularSkinnedMeshSceneNode* node = first<CModularSkinnedMeshSceneNode>(scene::ESNT_COLLADA_MODULAR_SKIN);
	ASSERT_NE(nullptr, node);
	heapFrame();
	// helmet, shirt and trousers share the red material: one merged buffer, one draw
	EXPECT_EQ(1u, node->getMesh()->getMeshBufferCount());
	EXPECT_EQ(1u, Driver->getDrawCallCount());
	for (f32 y : {2.f, 0.f, -2.f})
		EXPECT_EQ(RED, at(core::vector3df(0, y, 0))) << y;
	EXPECT_EQ(BLACK, at(core::vector3df(0.65f, 2, 0)));

	node->setCategoryModule("head", "#hat");
	heapFrame();
	EXPECT_EQ(2u, node->getMesh()->getMeshBufferCount());
	EXPECT_EQ(2u, Driver->getDrawCallCount());
	EXPECT_EQ(GREEN, at(core::vector3df(0.65f, 2, 0)));
	EXPECT_EQ(RED, at(core::vector3df(0, -2, 0)));

	node->setCategoryModule(2, -1);
	heapFrame();
	EXPECT_EQ(BLACK, at(core::vector3df(0, -2, 0)));
	EXPECT_EQ(RED, at(core::vector3df(0, 0, 0)));
}

} // namespace kvtest
