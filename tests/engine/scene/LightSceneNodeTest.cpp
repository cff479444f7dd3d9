#include "engine/scene/CLightSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;

namespace
{

CLightSceneNode* makeLight(video::E_LIGHT_TYPE type, f32 radius = 10.f)
{
	CLightSceneNode* light =
		new (EMH_DEFAULT) CLightSceneNode(-1, core::vector3df(1, 2, 3), video::SColorf(1.f, 0.5f, 0.f, 1.f), radius);
	light->getLightData().Type = type;
	light->updateAbsolutePosition();
	light->doLightRecalc();
	return light;
}

} // namespace

TEST(LightSceneNode, DataAndBoxFollowTheTypeAndTheTransformation)
{
	CLightSceneNode* point = makeLight(video::ELT_POINT);
	const video::SLight& d = point->getLightData();
	EXPECT_EQ(d.SpecularColor, video::SColorf(1.f, 0.65f, 0.3f, 1.f));
	EXPECT_EQ(d.AmbientColor, video::SColorf(0.f, 0.f, 0.f, 1.f));
	// half the squared radius, not the radius
	EXPECT_EQ(point->getBoundingBox(), core::aabbox3df(-50, -50, -50, 50, 50, 50));
	EXPECT_EQ(point->getAutomaticCulling(), EAC_BOX);
	EXPECT_EQ(d.Position, core::vector3df(1, 2, 3));
	point->drop();

	// a spot under a node turned about y points along the turned z axis
	kvtest::CTestNode turned(nullptr, nullptr);
	turned.setRotation(core::quaternion(0.f, 0.70710678f, 0.f, 0.70710678f));
	CLightSceneNode* spot = makeLight(video::ELT_SPOT);
	turned.addChild(spot);
	spot->drop();
	turned.OnAnimate(0);
	spot->doLightRecalc();
	EXPECT_TRUE(spot->getLightData().Direction.equals(core::vector3df(-1, 0, 0), 1e-6f));

	CLightSceneNode* sun = makeLight(video::ELT_DIRECTIONAL);
	EXPECT_EQ(sun->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
	EXPECT_EQ(sun->getAutomaticCulling(), EAC_OFF);
	sun->drop();
}

TEST(LightSceneNode, AttributesRoundTripAndMissingOnesAsSpecified)
{
	CLightSceneNode* light = makeLight(video::ELT_SPOT);
	video::SLight& d = light->getLightData();
	d.OuterCone = 30.f;
	d.Falloff = 4.f;
	d.CastShadows = false;
	io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
	light->serializeAttributes(attr);
	CLightSceneNode* copy = makeLight(video::ELT_POINT, 1.f);
	copy->deserializeAttributes(attr);
	const video::SLight& c = copy->getLightData();
	EXPECT_EQ(c.Type, video::ELT_SPOT);
	EXPECT_EQ(c.DiffuseColor, d.DiffuseColor);
	EXPECT_EQ(c.SpecularColor, d.SpecularColor);
	EXPECT_EQ(c.Radius, 10.f);
	EXPECT_EQ(c.OuterCone, 30.f);
	EXPECT_EQ(c.Falloff, 4.f);
	EXPECT_FALSE(c.CastShadows);
	attr->drop();

	// absent cones keep their values, an absent radius becomes the set's default,
	// and an unknown type keeps the current one
	attr = new (EMH_DEFAULT) io::CAttributes();
	attr->addString("LightType", "Laser");
	copy->getLightData().OuterCone = 12.f;
	copy->deserializeAttributes(attr);
	EXPECT_EQ(copy->getLightData().OuterCone, 12.f);
	EXPECT_EQ(copy->getLightData().Radius, 0.f);
	EXPECT_EQ(copy->getLightData().Type, video::ELT_SPOT);
	attr->drop();

	// a type outside the list is written by a name of the list
	copy->getLightData().Type = (video::E_LIGHT_TYPE)9;
	attr = new (EMH_DEFAULT) io::CAttributes();
	copy->serializeAttributes(attr);
	EXPECT_STREQ(attr->getAttributeAsEnumeration("LightType"), "Point");
	attr->drop();
	copy->drop();
	light->drop();
}

TEST(LightSceneNode, RenderDrawsTheDebugBoxThenAddsTheLight)
{
	kvtest::CFrameDriver* driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, nullptr, nullptr);
	ILightSceneNode* light = smgr->addLightSceneNode(nullptr, core::vector3df(0, 0, 0),
		video::SColorf(1.f, 0.5f, 0.f, 1.f), 2.f);
	smgr->drawAll();
	EXPECT_TRUE(driver->Boxes.empty());
	EXPECT_EQ(driver->getDynamicLightCount(), 1u);

	light->setDebugDataVisible(1);
	smgr->drawAll();
	ASSERT_EQ(driver->Boxes.size(), 1u);
	EXPECT_EQ(driver->Boxes[0], core::aabbox3df(-2, -2, -2, 2, 2, 2));
	EXPECT_EQ(driver->BoxColors[0], video::SColor(255, 255, 127, 0));
	EXPECT_EQ(driver->getDynamicLightCount(), 1u);
	smgr->drop();
	driver->drop();
}

TEST(LightSceneNode, CopyKeepsTheLightAndHangsUnderTheGivenParent)
{
	kvtest::CFrameDriver* driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, nullptr, nullptr);
	CLightSceneNode* light = static_cast<CLightSceneNode*>(smgr->addLightSceneNode());
	light->getLightData().Type = video::ELT_DIRECTIONAL;
	light->getLightData().OuterCone = 20.f;
	ISceneNode* parent = smgr->addEmptySceneNode();
	ISceneNode* copy = light->clone(parent, nullptr);
	EXPECT_EQ(copy->getParent(), parent);
	EXPECT_EQ(copy->getReferenceCount(), 1);
	EXPECT_EQ(copy->getSceneManager(), smgr);
	const video::SLight& c = static_cast<CLightSceneNode*>(copy)->getLightData();
	EXPECT_EQ(c.Type, video::ELT_DIRECTIONAL);
	EXPECT_EQ(c.OuterCone, 20.f);
	EXPECT_EQ(c.Radius, 100.f);

	// a light without parent gives a copy for the caller, with the given manager
	CLightSceneNode* detached = makeLight(video::ELT_POINT);
	ISceneNode* loose = detached->clone(nullptr, smgr);
	EXPECT_EQ(loose->getParent(), nullptr);
	EXPECT_EQ(loose->getReferenceCount(), 1);
	EXPECT_EQ(loose->getSceneManager(), smgr);
	loose->drop();
	detached->drop();
	smgr->drop();
	driver->drop();
}
