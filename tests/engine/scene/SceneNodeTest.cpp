#include "engine/animators/CCameraFPSSceneNode.h"
#include "engine/scene/CCameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/skinned/CBoneSceneNode.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

using namespace ruv;
using namespace ruv::scene;
using kvtest::CTestAnimator;
using kvtest::CTestNode;

namespace
{

const f32 HALF_SQRT2 = 0.70710678f;

// 90 degrees about the y axis.
core::quaternion quarterTurnY() { return core::quaternion(0.f, HALF_SQRT2, 0.f, HALF_SQRT2); }

void expectMatrixNear(const core::matrix4& m, const f32 (&e)[16], f32 tol = 1e-6f)
{
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(m[i], e[i], tol) << "element " << i;
}

// A node that counts the scene manager changes it is told of, in a shared order.
class CManagerWatcher : public CTestNode
{
public:
	CManagerWatcher(ISceneNode* parent, const char* name, std::string* order) : CTestNode(parent, nullptr, name),
		Order(order) {}
	void onChangedSceneManager() override { *Order += getName(); }
	std::string* Order;
};

// Counts its steps and runs an action inside each.
class CActionAnimator : public ISceneNodeAnimator
{
public:
	void animateNode(ISceneNode*, u32) override { step(); }
	void updateTime(u32) override { step(); }
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent&) override
	{
		step();
		return false;
	}
	ISceneNodeAnimator* createClone() override { return nullptr; }
	void step()
	{
		++Steps;
		if (Action)
			Action();
	}
	std::function<void()> Action;
	int Steps = 0;
};

} // namespace

TEST(SceneNode, RelativeMatrixIsBuiltFromRotationScaleAndPosition)
{
	CTestNode n(nullptr, nullptr);
	n.setRotation(quarterTurnY());
	n.setScale(core::vector3df(2, 3, 4));
	n.setPosition(core::vector3df(1, 2, 3));
	// the scale applies before the rotation; the x axis turns onto z
	const f32 e[16] = {0, 0, 2, 0, 0, 3, 0, 0, -4, 0, 0, 0, 1, 2, 3, 1};
	expectMatrixNear(n.getRelativeTransformation(), e);
	EXPECT_FALSE(n.getRelativeTransformation().getKnownIdentity());

	// moving keeps the rotation and scale part: only the translation changes
	const core::matrix4 before = n.getRelativeTransformation();
	n.setPosition(core::vector3df(7, 8, 9));
	const core::matrix4& after = n.getRelativeTransformation();
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(after[i], before[i]);
	EXPECT_EQ(after.getTranslation(), core::vector3df(7, 8, 9));

	// a scale within 0.000001 of 1 is none: the rotation stays pure
	n.setScale(core::vector3df(1, 1, 1.0000005f));
	EXPECT_EQ(n.getRelativeTransformation()[8], -1.0f * (2.0f * HALF_SQRT2 * HALF_SQRT2));
}

TEST(SceneNode, AnimatedComponentForcesARebuildAtEveryRequest)
{
	CTestNode n(nullptr, nullptr);
	n.setIsAnimated(ESNAF_ROTATION, true);
	n.getRotation() = quarterTurnY();
	EXPECT_NEAR(n.getRelativeTransformation()[2], 1.0f, 1e-6f);
	n.getRotation() = core::quaternion();
	EXPECT_EQ(n.getRelativeTransformation()[2], 0.0f);

	// once no longer animated, one rebuild refreshes the cache, which is then kept
	n.setIsAnimated(ESNAF_ROTATION, false);
	n.setRotation(core::quaternion());
	n.getRelativeTransformation();
	n.getRotation() = quarterTurnY();
	EXPECT_EQ(n.getRelativeTransformation()[2], 0.0f);
	EXPECT_TRUE(n.isAnimated(ESNAF_SCALE | ESNAF_ROTATION | ESNAF_POSITION) == false);
}

TEST(SceneNode, DecompositionKeepsTheGivenMatrixUntilAComponentChanges)
{
	CTestNode n(nullptr, nullptr);
	core::matrix4 m = quarterTurnY().getMatrix();
	m.setTranslation(core::vector3df(1, 2, 3));
	m[4] = 0.5f; // a shear
	n.setRelativeTransformation(m);
	EXPECT_EQ(n.getPosition(), core::vector3df(1, 2, 3));
	EXPECT_NEAR(n.getScale().Y, std::sqrt(1.25f), 1e-6f);
	EXPECT_TRUE(n.getRelativeTransformation() == m);

	n.setScale(core::vector3df(1, 1, 1));
	EXPECT_NE(n.getRelativeTransformation()[4], 0.5f);

	// an unsheared rotation comes back as the same rotation
	core::matrix4 r;
	n.setRotation(quarterTurnY());
	r = n.getRelativeTransformation();
	CTestNode other(nullptr, nullptr);
	other.setRelativeTransformation(r);
	EXPECT_TRUE(other.getRotation().equals(quarterTurnY(), 1e-6f));
	EXPECT_TRUE(other.getScale().equals(core::vector3df(1, 1, 1)));
}

TEST(SceneNode, AbsoluteTransformationFollowsParentAndChangesOnly)
{
	CTestNode parent(nullptr, nullptr, "p", core::vector3df(10, 0, 0));
	parent.setRotation(quarterTurnY());
	CTestNode* child = new (EMH_DEFAULT) CTestNode(&parent, nullptr, "c", core::vector3df(1, 0, 0));
	child->drop();
	parent.OnAnimate(0);
	// the child's x offset turned with its parent onto z
	EXPECT_TRUE(child->getAbsolutePosition().equals(core::vector3df(10, 0, 1), 1e-5f));

	// a matrix given whole survives an update that changes nothing...
	core::matrix4 given;
	given.setTranslation(core::vector3df(5, 5, 5));
	child->setAbsoluteTransformation(given);
	child->updateAbsolutePosition();
	EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(5, 5, 5));
	// ...and is replaced once the parent's absolute transformation changed
	parent.setPosition(core::vector3df(20, 0, 0));
	parent.OnAnimate(0);
	EXPECT_TRUE(child->getAbsolutePosition().equals(core::vector3df(20, 0, 1), 1e-5f));
	EXPECT_FALSE(child->getNodeFlags() & ESNF_ABSOLUTE_CHANGED);
}

TEST(SceneNode, WorldBoxIsTheExactBoxOfTheTransformedCornersAndFollowsAGivenMatrix)
{
	CTestNode n(nullptr, nullptr, "", core::vector3df(10, 0, 0));
	n.Box = core::aabbox3df(-1, -2, -3, 1, 2, 3);
	n.setRotation(quarterTurnY());
	n.updateAbsolutePosition();
	const core::aabbox3df& b = n.getTransformedBoundingBox();
	EXPECT_TRUE(b.minCorner.equals(core::vector3df(7, -2, -1), 1e-5f));
	EXPECT_TRUE(b.maxCorner.equals(core::vector3df(13, 2, 1), 1e-5f));

	// a matrix given whole moves the box too, so culling never tests a stale one
	core::matrix4 m;
	m.setTranslation(core::vector3df(0, 100, 0));
	n.setAbsoluteTransformation(m);
	EXPECT_TRUE(n.getTransformedBoundingBox().minCorner.equals(core::vector3df(-1, 98, -3)));
}

TEST(SceneNode, AddChildRefusesNullItselfAndItsAncestors)
{
	CTestNode root(nullptr, nullptr, "root");
	CTestNode* a = new (EMH_DEFAULT) CTestNode(&root, nullptr, "a");
	CTestNode* b = new (EMH_DEFAULT) CTestNode(a, nullptr, "b");
	a->drop();
	b->drop();

	b->addChild(nullptr);
	b->addChild(b);
	b->addChild(a);     // would close a cycle
	b->addChild(&root); // so would the root
	EXPECT_EQ(a->getParent(), &root);
	EXPECT_EQ(root.getParent(), nullptr);
	EXPECT_TRUE(b->getChildren().empty());
	EXPECT_EQ(root.getSceneNodeFromName("missing"), nullptr); // the walk ends

	// moving a node keeps its count: the old parent's reference becomes the new one's
	const s32 refs = b->getReferenceCount();
	root.addChild(b);
	EXPECT_EQ(b->getParent(), &root);
	EXPECT_EQ(b->getReferenceCount(), refs);
	EXPECT_TRUE(a->getChildren().empty());

	EXPECT_FALSE(a->removeChild(b));
	b->grab();
	EXPECT_TRUE(root.removeChild(b));
	EXPECT_EQ(b->getParent(), nullptr);
	EXPECT_EQ(b->getReferenceCount(), 1);
	b->drop();
}

TEST(SceneNode, NewParentsManagerReachesTheWholeSubtreeChildrenFirst)
{
	std::string order;
	CTestNode other(nullptr, nullptr, "other");
	CManagerWatcher top(nullptr, "t", &order);
	CManagerWatcher* mid = new (EMH_DEFAULT) CManagerWatcher(&top, "m", &order);
	CManagerWatcher* leaf = new (EMH_DEFAULT) CManagerWatcher(mid, "l", &order);
	mid->drop();
	leaf->drop();
	order.clear();

	CTestNode root(nullptr, reinterpret_cast<ISceneManager*>(&other), "root");
	top.grab();
	root.addChild(&top);
	EXPECT_EQ(leaf->getSceneManager(), root.getSceneManager());
	EXPECT_EQ(order, "lmt");
	root.removeChild(&top);
	// a detached node has no manager; its children keep theirs
	EXPECT_EQ(top.getSceneManager(), nullptr);
	EXPECT_EQ(mid->getSceneManager(), root.getSceneManager());
}

TEST(SceneNode, AnimatorsAreReferencedBoundAndUnbound)
{
	CTestNode* a = new (EMH_DEFAULT) CTestNode(nullptr, nullptr);
	CTestNode b(nullptr, nullptr);
	CTestAnimator* anim = new (EMH_DEFAULT) CTestAnimator();
	a->addAnimator(anim);
	a->addAnimator(anim); // not checked: it runs and binds twice
	b.addAnimator(anim);
	a->addAnimator(nullptr);
	EXPECT_EQ(anim->Bound, 3);
	EXPECT_EQ(anim->getReferenceCount(), 4);
	a->OnAnimate(5);
	EXPECT_EQ(anim->Animated, 2);

	b.removeAnimator(anim);
	EXPECT_EQ(anim->Unbound, 1);
	EXPECT_EQ(a->getAnimators().size(), 2u);

	a->addBindedAnimator(anim);
	a->addBindedAnimator(anim);
	EXPECT_EQ(a->getBindedAnimators().size(), 1u);
	EXPECT_EQ(anim->Bound, 3); // binding by the bound list calls no onBind

	// the node's end unbinds the bound entry and both list entries, while it is whole
	a->drop();
	EXPECT_EQ(anim->Unbound, 4);
	EXPECT_EQ(anim->getReferenceCount(), 1);
	anim->drop();
}

TEST(SceneNode, AnimatorThatRemovesItselfWhileItRunsLeavesTheOthersRunning)
{
	CTestNode n(nullptr, nullptr);
	CTestAnimator* first = new (EMH_DEFAULT) CTestAnimator();
	CTestAnimator* second = new (EMH_DEFAULT) CTestAnimator();
	first->RemoveSelf = true;
	n.addAnimator(first);
	n.addAnimator(second);
	second->grab();
	// the node holds the last reference of the first: it must survive its own removal
	first->drop();
	second->drop();
	n.OnAnimate(1);
	EXPECT_EQ(second->Animated, 1);
	EXPECT_EQ(n.getAnimators().size(), 1u);
	second->drop();
	n.removeAnimators(); // a node on the stack is never dropped
}

TEST(SceneNode, AnimationStepsSurviveAnAnimatorRemovingItsNodeASiblingOrAnotherAnimator)
{
	enum Removal
	{
		OwnNode,
		NextSibling,
		NextAnimator
	};
	for (const bool timeOnly : {false, true})
		for (const Removal removal : {OwnNode, NextSibling, NextAnimator})
		{
			SCOPED_TRACE(testing::Message() << "time only " << timeOnly << ", removal " << removal);
			CTestNode parent(nullptr, nullptr);
			// the parent holds the only reference of each child
			CTestNode* first = new (EMH_DEFAULT) CTestNode(&parent, nullptr, "first");
			CTestNode* second = new (EMH_DEFAULT) CTestNode(&parent, nullptr, "second");
			CTestNode* third = new (EMH_DEFAULT) CTestNode(&parent, nullptr, "third");
			first->drop();
			second->drop();
			third->drop();
			CActionAnimator* acting = new (EMH_DEFAULT) CActionAnimator();
			CActionAnimator* next = new (EMH_DEFAULT) CActionAnimator();
			CActionAnimator* onSecond = new (EMH_DEFAULT) CActionAnimator();
			CActionAnimator* onThird = new (EMH_DEFAULT) CActionAnimator();
			first->addAnimator(acting);
			first->addAnimator(next);
			second->addAnimator(onSecond);
			third->addAnimator(onThird);
			// the test keeps its creation references on the three that it counts
			if (removal == OwnNode)
				acting->Action = [first] { first->remove(); };
			else if (removal == NextSibling)
				acting->Action = [second] { second->remove(); };
			else
				acting->Action = [first, next] { first->removeAnimator(next); };
			acting->drop();

			if (timeOnly)
				parent.OnUpdateTime(7);
			else
				parent.OnAnimate(7);
			// what was removed before its turn does not run; everything else does
			EXPECT_EQ(removal == NextAnimator ? 0 : 1, next->Steps);
			EXPECT_EQ(removal == NextSibling ? 0 : 1, onSecond->Steps);
			EXPECT_EQ(1, onThird->Steps);
			EXPECT_EQ(removal == OwnNode ? 2u : removal == NextSibling ? 2u : 3u, parent.getChildren().size());
			next->drop();
			onSecond->drop();
			onThird->drop();
			parent.removeAll();
		}
}

TEST(SceneNode, CameraAndBoneWalksSurviveAnAnimatorRemovingTheirNodeOrAnAnimator)
{
	enum Node
	{
		FirstPerson,
		Bone,
		CameraEvent
	};
	for (const Node kind : {FirstPerson, Bone, CameraEvent})
		for (const bool removeNode : {true, false})
		{
			SCOPED_TRACE(testing::Message() << "node " << kind << ", removes its node " << removeNode);
			CTestNode parent(nullptr, nullptr);
			ISceneNode* node = kind == FirstPerson ? (ISceneNode*)new (EMH_DEFAULT) CCameraFPSSceneNode(nullptr, nullptr, nullptr)
				: kind == Bone                  ? (ISceneNode*)new (EMH_DEFAULT) CBoneSceneNode(nullptr, nullptr)
												: (ISceneNode*)new (EMH_DEFAULT) CCameraSceneNode(-1);
			parent.addChild(node);
			node->drop(); // the parent holds the only reference
			CActionAnimator* acting = new (EMH_DEFAULT) CActionAnimator();
			CActionAnimator* next = new (EMH_DEFAULT) CActionAnimator();
			node->addAnimator(acting);
			node->addAnimator(next);
			// the test keeps its creation references on both
			if (removeNode)
				acting->Action = [node] { node->remove(); };
			else
				acting->Action = [node, next] { node->removeAnimator(next); };
			// called on the node itself: no walk above holds it
			if (kind == CameraEvent)
				static_cast<ICameraSceneNode*>(node)->OnEvent(SEvent{});
			else
				node->OnAnimate(7);
			EXPECT_EQ(1, acting->Steps);
			// an animator left on a removed node still runs this once; one taken away does not
			EXPECT_EQ(removeNode ? 1 : 0, next->Steps);
			EXPECT_EQ(removeNode ? 0u : 1u, parent.getChildren().size());
			acting->drop();
			next->drop();
			parent.removeAll();
		}
}

TEST(SceneNode, InvisibleOrOptionedNodesLeaveTheirSubtreeUnanimated)
{
	for (int variant = 0; variant < 2; ++variant)
	{
		CTestNode parent(nullptr, nullptr);
		CTestNode* child = new (EMH_DEFAULT) CTestNode(&parent, nullptr);
		child->drop();
		CTestAnimator* own = new (EMH_DEFAULT) CTestAnimator();
		CTestAnimator* below = new (EMH_DEFAULT) CTestAnimator();
		parent.addAnimator(own);
		child->addAnimator(below);
		if (variant == 0)
			parent.setVisible(false);
		else
			parent.SetOption(EOPT_NO_ANIMATION, true);
		parent.OnAnimate(3);
		parent.OnUpdateTime(3);
		EXPECT_EQ(own->Animated + own->Updated + below->Animated + below->Updated, 0) << variant;

		parent.setVisible(true);
		parent.SetOption(EOPT_NO_ANIMATION, false);
		parent.OnUpdateTime(4);
		EXPECT_EQ(below->Updated, 1);
		EXPECT_EQ(below->Animated, 0);
		own->drop();
		below->drop();
		parent.removeAnimators();
	}
}

TEST(SceneNode, AttributesRoundTrip)
{
	CTestNode n(nullptr, nullptr, "Crate");
	n.setID(42);
	n.setPosition(core::vector3df(1, 2, 3));
	n.setRotation(quarterTurnY());
	n.setScale(core::vector3df(2, 2, 2));
	n.setVisible(false);
	n.setAutomaticCulling(EAC_FRUSTUM_BOX);
	n.setDebugDataVisible(5);
	n.setIsDebugObject(true);
	n.setCameraOffset(3.5f);
	n.setRenderingLayer(7);

	io::SAttributeReadWriteOptions layered = {2};
	for (io::SAttributeReadWriteOptions* options : {(io::SAttributeReadWriteOptions*)nullptr, &layered})
	{
		io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
		n.serializeAttributes(attr, options);
		EXPECT_EQ(attr->existsAttribute("Camera Offset"), options != nullptr);
		EXPECT_EQ(attr->existsAttribute("Rendering Layer"), options != nullptr);
		CTestNode m(nullptr, nullptr);
		m.deserializeAttributes(attr, options);
		attr->drop();
		EXPECT_STREQ(m.getName(), "Crate");
		EXPECT_EQ(m.getID(), 42);
		EXPECT_EQ(m.getPosition(), n.getPosition());
		EXPECT_TRUE(m.getRotation().equals(n.getRotation()));
		EXPECT_EQ(m.getScale(), n.getScale());
		EXPECT_FALSE(m.isVisible());
		EXPECT_EQ(m.getAutomaticCulling(), EAC_FRUSTUM_BOX);
		EXPECT_EQ(m.isDebugDataVisible(), 5);
		EXPECT_TRUE(m.isDebugObject());
		EXPECT_EQ(m.getCameraOffset(), options ? 3.5f : 0.f);
		EXPECT_EQ(m.getRenderingLayer(), options ? 7 : 0);
		// the components were set, so the absolute transformation follows them
		EXPECT_EQ(m.getAbsolutePosition(), core::vector3df(1, 2, 3));
	}
}

TEST(SceneNode, RotationWrittenAsDegreesReadsAsAQuaternion)
{
	io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
	attr->addVector3d("Rotation", core::vector3df(90, 0, 0));
	CTestNode n(nullptr, nullptr);
	n.deserializeAttributes(attr);
	attr->drop();
	EXPECT_TRUE(n.getRotation().equals(core::quaternion(0.7071068f, 0, 0, 0.7071068f), 1e-6f));
}

TEST(SceneNode, CullingValuesAreWrittenByNameAndUnknownNamesKeepTheValue)
{
	const struct
	{
		s32 value;
		const char* name;
		s32 readBack;
	} cases[] = {{EAC_OFF, "false", EAC_OFF}, {EAC_BOX, "box", EAC_BOX}, {EAC_FRUSTUM_BOX, "frustum_box",
		EAC_FRUSTUM_BOX},
		{EAC_FRUSTUM_SPHERE, "frustum_sphere", EAC_FRUSTUM_SPHERE},
		{EAC_FRUSTUM_3_PLANES, "frustum_box_3", EAC_FRUSTUM_3_PLANES},
		// values that cull nothing are written as culling off, never past the name list
		{EAC_FRUSTUM_BOX_3, "false", EAC_OFF}, {1000, "false", EAC_OFF}, {-5, "false", EAC_OFF}};
	for (const auto& c : cases)
	{
		CTestNode n(nullptr, nullptr);
		n.setAutomaticCulling((E_CULLING_TYPE)c.value);
		io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
		n.serializeAttributes(attr);
		EXPECT_STREQ(attr->getAttributeAsEnumeration("AutomaticCulling"), c.name) << c.value;
		CTestNode m(nullptr, nullptr);
		m.deserializeAttributes(attr);
		EXPECT_EQ(m.getAutomaticCulling(), c.readBack) << c.value;
		attr->drop();
	}

	io::CAttributes* attr = new (EMH_DEFAULT) io::CAttributes();
	attr->addString("AutomaticCulling", "sometimes");
	CTestNode n(nullptr, nullptr);
	n.setAutomaticCulling(EAC_FRUSTUM_BOX);
	n.deserializeAttributes(attr);
	EXPECT_EQ(n.getAutomaticCulling(), EAC_FRUSTUM_BOX);
	attr->drop();
}

TEST(SceneNode, SearchesArePreOrderAndIgnoreLetterCase)
{
	CTestNode root(nullptr, nullptr, "root");
	CTestNode* a = new (EMH_DEFAULT) CTestNode(&root, nullptr, "Alpha");
	CTestNode* a1 = new (EMH_DEFAULT) CTestNode(a, nullptr, "leaf");
	CTestNode* b = new (EMH_DEFAULT) CTestNode(&root, nullptr, "LEAF");
	for (ISceneNode* n : {(ISceneNode*)a, (ISceneNode*)a1, (ISceneNode*)b})
		n->drop();

	EXPECT_EQ(root.getSceneNodeFromName("ALPHA"), a);
	EXPECT_EQ(root.getSceneNodeFromName("Leaf"), a1);
	EXPECT_EQ(root.getSceneNodeFromName(nullptr), nullptr);
	EXPECT_EQ(root.getSceneNodeFromUID(nullptr), nullptr);
	EXPECT_EQ(root.getSceneNodeFromScopeID(nullptr), nullptr);
	EXPECT_EQ(b->getSceneNodeFromType(ESNT_ANY), b);
	EXPECT_EQ(root.getSceneNodeFromType(ESNT_LIGHT), nullptr);
	core::array<ISceneNode*> all;
	root.getSceneNodesFromType(ESNT_ANY, all);
	ASSERT_EQ(all.size(), 4u);
	EXPECT_EQ(all[1], a);
	EXPECT_EQ(all[2], a1);
	EXPECT_EQ(all[3], b);
}

TEST(SceneNode, CopyTakesMembersCopyableChildrenAndAnimators)
{
	CTestNode n(nullptr, nullptr, "orig", core::vector3df(1, 2, 3));
	n.setGameData(&n);
	n.setRenderingLayer(4);
	n.SetOption(EOPT_NO_ANIMATION, true);
	CTestNode* kept = new (EMH_DEFAULT) CTestNode(&n, nullptr, "kept");
	CTestNode* lost = new (EMH_DEFAULT) CTestNode(&n, nullptr, "lost");
	lost->Copyable = false;
	kept->drop();
	lost->drop();
	CTestAnimator* anim = new (EMH_DEFAULT) CTestAnimator();
	anim->Type = ESNAT_ROTATION;
	n.addAnimator(anim);
	anim->drop();

	ISceneNode* copy = n.clone();
	EXPECT_STREQ(copy->getName(), "orig");
	EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(copy->getGameData(), nullptr);
	EXPECT_EQ(copy->getRenderingLayer(), 0);
	EXPECT_FALSE(copy->GetOption(EOPT_NO_ANIMATION));
	ASSERT_EQ(copy->getChildren().size(), 1u);
	EXPECT_STREQ((*copy->getChildren().begin())->getName(), "kept");
	ASSERT_EQ(copy->getAnimators().size(), 1u);
	EXPECT_NE(*copy->getAnimators().begin(), anim);
	EXPECT_EQ((*copy->getAnimators().begin())->getType(), ESNAT_ROTATION);
	copy->drop();
	n.removeAnimators();
}

TEST(SceneNode, TreeLogKeepsEveryLineInsideItsWidth)
{
	CTestNode root(nullptr, nullptr, "root");
	ISceneNode* parent = &root;
	for (int i = 0; i < 90; ++i)
	{
		CTestNode* c = new (EMH_DEFAULT) CTestNode(parent, nullptr, "a-long-enough-node-name");
		c->drop();
		parent = c;
	}
	testing::internal::CaptureStdout();
	root.LogTree(0);
	std::fflush(stdout);
	const std::string out = testing::internal::GetCapturedStdout();
	size_t lines = 0, start = 0;
	for (size_t nl = out.find('\n'); nl != std::string::npos; start = nl + 1, nl = out.find('\n', start))
	{
		EXPECT_LE(nl - start, 79u);
		++lines;
	}
	EXPECT_EQ(lines, 91u);
	EXPECT_NE(out.find("   a-long-enough"), std::string::npos);
}
