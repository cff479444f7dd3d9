#include "engine/scene/CDummyTransformationSceneNode.h"
#include "engine/scene/CEmptySceneNode.h"
#include "engine/scene/CSceneManager.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;

TEST(DummyTransformationSceneNode, MatrixIsDecomposedIntoTheNodesComponents)
{
	const core::quaternion turn(0.f, 0.70710678f, 0.f, 0.70710678f);
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, nullptr);
	IDummyTransformationSceneNode* dummy = smgr->addDummyTransformationSceneNode();
	EXPECT_EQ(dummy->getAutomaticCulling(), EAC_OFF);

	CDummyTransformationSceneNode reference(-1);
	reference.setRotation(turn);
	core::matrix4 m = reference.getRelativeTransformation();
	m.setTranslation(core::vector3df(1, 2, 3));
	dummy->setRelativeTransformationMatrix(m);
	EXPECT_EQ(dummy->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_TRUE(dummy->getRotation().equals(turn, 1e-6f));
	EXPECT_TRUE(dummy->getScale().equals(core::vector3df(1, 1, 1)));
	smgr->update(0);
	EXPECT_TRUE(dummy->getAbsoluteTransformation().equals(m, 1e-6f));

	// a scaled matrix gives the scale, but a rotation taken from the scaled rows
	core::matrix4 scaled = m;
	scaled.postScale(core::vector3df(2, 2, 2));
	dummy->setRelativeTransformationMatrix(scaled);
	EXPECT_TRUE(dummy->getScale().equals(core::vector3df(2, 2, 2), 1e-6f));
	EXPECT_FALSE(dummy->getRelativeTransformation().equals(scaled, 1e-3f));

	// writing the stored matrix moves nothing
	dummy->getRelativeTransformationMatrix().setTranslation(core::vector3df(9, 9, 9));
	EXPECT_EQ(dummy->getPosition(), core::vector3df(1, 2, 3));

	ISceneNode* copy = dummy->clone();
	EXPECT_EQ(static_cast<IDummyTransformationSceneNode*>(copy)->getRelativeTransformationMatrix().getTranslation(),
		core::vector3df(9, 9, 9));
	EXPECT_EQ(copy->getParent(), nullptr);
	copy->drop();
	smgr->drop();
}

TEST(EmptySceneNode, CullingByConstructorAndCopiesUnderANewParent)
{
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, nullptr);
	CEmptySceneNode* group = static_cast<CEmptySceneNode*>(smgr->addEmptySceneNode());
	EXPECT_EQ(group->getAutomaticCulling(), EAC_BOX);
	CEmptySceneNode attached(group, smgr, 3);
	EXPECT_EQ(attached.getAutomaticCulling(), EAC_OFF);
	group->removeChild(&attached);

	smgr->addDummyTransformationSceneNode(group, 7);
	CSceneManager* other = new (EMH_DEFAULT) CSceneManager(nullptr, nullptr, nullptr);
	ISceneNode* copy = group->clone(other->getRootSceneNode(), nullptr);
	EXPECT_EQ(copy->getParent(), other->getRootSceneNode());
	EXPECT_EQ(copy->getReferenceCount(), 1);
	EXPECT_EQ(copy->getSceneManager(), other);
	ASSERT_EQ(copy->getChildren().size(), 1u);
	EXPECT_EQ((*copy->getChildren().begin())->getID(), 7);
	EXPECT_EQ((*copy->getChildren().begin())->getSceneManager(), other);
	other->drop();
	smgr->drop();
}
