// The game's asset factory on written model files: material rules by name, and
// asset cameras whose projection reaches GL corrected for the landscape screen.
#include "game/graphics/CustomColladaFactory.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/SMaterial.h"
#include "game/graphics/CustomColladaCameraSceneNode.h"
#include "game/world/SceneObject.h"
#include "tests/game/support/ModelContent.h"

#include <cmath>
#include <memory>

using namespace ruv;
using scene::ISceneNode;

namespace
{

class CustomColladaFactoryTest : public kvtest::ModelContent
{
protected:
	void TearDown() override
	{
		CustomColladaFactory::factory.setPolygonOffset(-1.f, -5.f);
		ModelContent::TearDown();
	}

	//! The first material of the mesh drawn for a named node.
	static const video::SMaterial* materialOf(const SceneObject& m, const char* name)
	{
		ISceneNode* n = m.root->getSceneNodeFromName(name);
		if (!n)
			return nullptr;
		if (n->getMaterialCount() == 0 && !n->getChildren().empty())
			n = *n->getChildren().begin();
		return n->getMaterialCount() ? n->getMaterial(0) : nullptr;
	}

	static CustomColladaCameraSceneNode* assetCamera(const SceneObject& m)
	{
		core::array<ISceneNode*> cameras;
		m.root->getSceneNodesFromType(scene::ESNT_COLLADA_CAMERA, cameras);
		return cameras.size() == 1 ? dynamic_cast<CustomColladaCameraSceneNode*>(cameras[0]) : nullptr;
	}

	//! The projection GL holds after the camera drew a frame.
	std::vector<GLfloat> glProjection(scene::ICameraSceneNode* camera)
	{
		Smgr->setActiveCamera(camera);
		frame();
		std::vector<GLfloat> m(16);
		glGetFloatv(GL_PROJECTION_MATRIX, m.data());
		return m;
	}
};

TEST_F(CustomColladaFactoryTest, MaterialNamesEndingInTheRulesSuffixesChangeHowTheyDraw)
{
	CustomColladaFactory::factory.setPolygonOffset(-2.f, -7.f);
	SceneObject m(RulesId);
	const video::SMaterial* decal = materialOf(m, "decal");
	const video::SMaterial* sign = materialOf(m, "sign");
	const video::SMaterial* leaf = materialOf(m, "leaf");
	ASSERT_TRUE(decal && sign && leaf);
	// "_offset" at the end: the offset renderer with the level's offsets
	EXPECT_GE(decal->getMaterialType(), (video::E_MATERIAL_TYPE)27);
	EXPECT_EQ(-2.f, decal->getPolygonOffsetFactor());
	EXPECT_EQ(-7.f, decal->getPolygonOffsetUnits());
	// "_offset" inside the name: ordinary
	EXPECT_EQ(video::EMT_SOLID, sign->getMaterialType());
	// "_alphatest" without an image: alpha-tested, texture untouched
	EXPECT_EQ(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, leaf->getMaterialType());
	EXPECT_EQ(nullptr, leaf->getTexture(0));
	struct Case
	{
		const char* name;
		const char* suffix;
		bool ends;
	} cases[] = {{"a_offset", "_offset", true}, {"a_offset_b", "_offset", false},
		{"a_offset_offset", "_offset", false}, {"_offset", "_offset", true}, {"", "_offset", false},
		{nullptr, "_offset", false}};
	for (const Case& c : cases)
		EXPECT_EQ(c.ends, CustomColladaFactory::EndsWith(c.name, c.suffix)) << (c.name ? c.name : "null");
}

TEST_F(CustomColladaFactoryTest, AssetCameraProjectsTurnedWithTheFieldOfViewOverTheAspect)
{
	SceneObject m(ModelId);
	Smgr->getRootSceneNode()->addChild(m.root);
	CustomColladaCameraSceneNode* camera = assetCamera(m);
	ASSERT_NE(nullptr, camera);
	camera->setAspectRatio(1.5f);
	camera->setFOV(1.0f);
	EXPECT_FLOAT_EQ(1.0f, camera->getFOV());
	EXPECT_NEAR(1.0f / 1.5f, camera->getEngineFOV(), 1e-6);
	const std::vector<GLfloat> p = glProjection(camera);
	const float h = (float)(1.0 / std::tan(1.0 / 1.5 * 0.5));
	// view space turned by -90 degrees about the view axis before projecting
	EXPECT_NEAR(0.f, p[0], 1e-5);
	EXPECT_NEAR(-h, p[1], 1e-4);
	EXPECT_NEAR(h / 1.5f, p[4], 1e-4);
	EXPECT_NEAR(0.f, p[5], 1e-5);
	EXPECT_EQ(1.f, p[11]);
	// recalculating starts again from the engine's projection
	camera->recalculateProjectionMatrix();
	camera->recalculateProjectionMatrix();
	EXPECT_EQ(p, glProjection(camera));
}

TEST_F(CustomColladaFactoryTest, AssetCameraOfNoAspectKeepsItsFieldOfView)
{
	SceneObject m(ModelId);
	CustomColladaCameraSceneNode* camera = assetCamera(m);
	ASSERT_NE(nullptr, camera);
	camera->setFOV(1.0f);
	camera->setAspectRatio(0.f);
	EXPECT_FLOAT_EQ(1.0f, camera->getFOV());
	EXPECT_FLOAT_EQ(1.0f, camera->getEngineFOV());
	const core::matrix4& p = camera->getProjectionMatrix();
	EXPECT_TRUE(std::isfinite(p[1]));
}

} // namespace
