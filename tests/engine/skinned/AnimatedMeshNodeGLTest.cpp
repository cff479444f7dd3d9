// Animated mesh nodes drawn by the scene manager through the OpenGL ES driver and read
// back: the frame the clock chose, the skinned strip by its animation, by a bone turned
// by hand and half-way through a transition, both passes, the debug views, identity
// rendering, and the skeleton-driven mesh skinned by plain nodes.
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/CEmptySceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/CSkinnedMesh2.h"
#include "engine/skinned/CSkinnedMeshSceneNode.h"
#include "engine/skinned/IBoneSceneNode.h"
#include "engine/video/gl/GLFunctions.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

const RGBA RED_PX{255, 0, 0, 255}, BLACK_PX{0, 0, 0, 255};

//! An unlit square of side 1 around (x, y) in the plane z = 0, of the colour.
SMeshBuffer* square(f32 x, f32 y, video::SColor colour, video::E_MATERIAL_TYPE type = video::EMT_SOLID,
	f32 normalY = 1.f)
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	const f32 xs[4] = {x - 0.5f, x + 0.5f, x + 0.5f, x - 0.5f};
	const f32 ys[4] = {y - 0.5f, y - 0.5f, y + 0.5f, y + 0.5f};
	for (int i = 0; i < 4; ++i)
		// normals along the plane: the debug arrows lie in it, in sight
		b->Vertices.push_back(video::S3DVertex(xs[i], ys[i], 0, 0, normalY, 0, colour, 0, 0));
	const u16 idx[6] = {0, 1, 2, 0, 2, 3};
	for (u16 i : idx)
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	b->Material.setMaterialType(type);
	b->Material.setFlag(video::EMF_LIGHTING, false);
	b->Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	return b;
}

//! One frame per place: frame f is a red square at xs[f]; with a second, trans_add
//! buffer when asked.
SAnimatedMesh* squares(const std::vector<f32>& xs, bool addBuffer = false, f32 normalY = 1.f)
{
	SAnimatedMesh* a = new (EMH_DEFAULT) SAnimatedMesh();
	for (f32 x : xs)
	{
		SMesh* m = new (EMH_DEFAULT) SMesh();
		SMeshBuffer* b = square(x, 0, video::SColor(255, 255, 0, 0), video::EMT_SOLID, normalY);
		m->addMeshBuffer(b);
		b->drop();
		if (addBuffer)
		{
			b = square(x, 2, video::SColor(255, 0, 0, 255), video::EMT_TRANSPARENT_ADD_COLOR, normalY);
			m->addMeshBuffer(b);
			b->drop();
		}
		m->recalculateBoundingBox();
		a->addMesh(m);
		m->drop();
	}
	a->recalculateBoundingBox();
	return a;
}

//! A plain node found by its scope id.
class CScopedNode : public CEmptySceneNode
{
public:
	CScopedNode(ISceneNode* parent, ISceneManager* mgr, const char* scope) : CEmptySceneNode(parent, mgr, -1), Scope(scope) {}
	const c8* getScopeID() const override { return Scope; }
	const char* Scope;
};

class AnimatedMeshNodeGLTest : public GLDriverTest
{
protected:
	int surfaceWidth() const override { return 96; }
	int surfaceHeight() const override { return 96; }

	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		os::Timer::stopTimer();
		os::Timer::setTime(5000);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		GLDriverTest::TearDown();
	}

	//! Draws one frame at the timer's time plus dt.
	void frame(u32 dt = 0)
	{
		os::Timer::setTime(5000 + dt);
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(SCENE_TIME_FROM_TIMER);
		Smgr->drawAll();
		Driver->endScene();
	}

	//! The pixel onto which a world point projects through the camera.
	RGBA at(f32 x, f32 y)
	{
		ICameraSceneNode* cam = Smgr->getActiveCamera();
		core::matrix4 m = cam->getProjectionMatrix() * cam->getViewMatrix();
		f32 h[4];
		m.transformVect(h, core::vector3df(x, y, 0));
		return topPixel((int)((h[0] / h[3] + 1.f) * 0.5f * surfaceWidth()),
			(int)((1.f - h[1] / h[3]) * 0.5f * surfaceHeight()));
	}
	bool red(f32 x, f32 y) { return near(RED_PX, at(x, y), 8); }

	//! Whether any pixel of the frame shows the colour.
	bool shows(const RGBA& colour) const
	{
		for (const RGBA& p : readPixels())
			if (near(p, colour, 6))
				return true;
		return false;
	}

	CAnimatedMeshSceneNode* add(IAnimatedMesh* mesh)
	{
		ISceneNode* n = Smgr->addAnimatedMeshSceneNode(mesh);
		mesh->drop();
		return static_cast<CAnimatedMeshSceneNode*>(n);
	}

	//! The bending strip, unlit with its red vertex colours.
	CAnimatedMeshSceneNode* addStrip()
	{
		CSkinnedMesh* mesh = buildSkinnedMesh(skinnedStrip());
		mesh->finalize();
		CAnimatedMeshSceneNode* n = add(mesh);
		n->getMaterial(0)->setFlag(video::EMF_LIGHTING, false);
		n->getMaterial(0)->setFlag(video::EMF_BACK_FACE_CULLING, false);
		n->setAutomaticCulling(EAC_OFF);
		return n;
	}

	CSceneManager* Smgr = nullptr;
};

class EndCounter : public IAnimationEndCallBack
{
public:
	void animationEnded(IAnimatedMeshSceneNode*) override { ++Calls; }
	int Calls = 0;
};

} // namespace

TEST_F(AnimatedMeshNodeGLTest, TwoFrameMeshShowsTheFrameOfTheClock)
{
	// frame 0 on the left, frame 1 on the right; 25 frames a second make a 40 ms frame
	const struct
	{
		const char* what;
		f32 fps;
		bool looping;
		u32 dt;
		bool right;
		int calls;
	} cases[] = {{"looping", 25, true, 20, false, 0}, {"backward at a period", -25, true, 80, true, 0},
		{"backward between", -25, true, 90, false, 0}, {"not looping, past the end", 25, false, 50, true, 1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		CAnimatedMeshSceneNode* n = add(squares({-2, 2}));
		EndCounter* cb = new (EMH_DEFAULT) EndCounter();
		n->setAnimationEndCallback(cb);
		n->setAnimationSpeed(c.fps);
		n->setLoopMode(c.looping);
		os::Timer::setTime(5000);
		n->setCurrentFrame(0);
		frame(c.dt);
		EXPECT_EQ(c.right, red(2, 0));
		EXPECT_EQ(!c.right, red(-2, 0));
		EXPECT_EQ(c.calls, cb->Calls);
		cb->drop();
		n->remove();
	}
	expectNoGLError("two frames");
}

TEST_F(AnimatedMeshNodeGLTest, SkinnedStripPlaysBendsByHandAndShowsATransitionPose)
{
	// the far end straight, turned 40.5 degrees and turned 81 degrees (the last frame, 9)
	// about the bend joint
	const f32 straight[2] = {3.5f, 0.5f}, halfway[2] = {3.41f, -0.71f}, bent[2] = {2.5f, -1.5f};
	CAnimatedMeshSceneNode* n = addStrip();
	n->setFrameLoop(0, 10);
	n->setLoopMode(false);
	frame(0);
	EXPECT_TRUE(red(straight[0], straight[1]));
	EXPECT_TRUE(red(0.5f, 0.5f));
	frame(400);
	EXPECT_TRUE(red(bent[0], bent[1]));
	EXPECT_FALSE(red(straight[0], straight[1]));

	// control mode: the bone's own rotation bends the strip, whatever the frame
	n->setJointMode(EJUOR_CONTROL);
	n->setCurrentFrame(0);
	n->getJointNode("bend")->setRotation(core::quaternion(0, 0, 0.70710678f, 0.70710678f));
	frame(0);
	EXPECT_TRUE(red(bent[0], bent[1]));
	n->getJointNode("bend")->setRotation(core::quaternion());
	frame(0);
	EXPECT_TRUE(red(straight[0], straight[1]));

	// from the straight pose to the last frame over 100 ms, half-way through
	n->setTransitionTime(0.1f);
	n->setFrameLoop(9, 9);
	frame(50);
	n->animateJoints();
	frame(50);
	EXPECT_TRUE(red(halfway[0], halfway[1]));
	EXPECT_FALSE(red(straight[0], straight[1]));
	EXPECT_FALSE(red(bent[0], bent[1]));
	expectNoGLError("strip");
}

TEST_F(AnimatedMeshNodeGLTest, SolidAndTransparentBuffersAreDrawnOnceInTheirPasses)
{
	CAnimatedMeshSceneNode* n = add(squares({0}, true));
	video::CGLCallCounter calls;
	frame();
	EXPECT_EQ(2u, calls.drawCalls());
	EXPECT_EQ(2, n->getRenderCallCount());
	EXPECT_TRUE(red(0, 0));
	EXPECT_TRUE(near(RGBA{0, 0, 255, 255}, at(0, 2), 8));

	// drawn from the identity, the node's place does not count
	n->setPosition(core::vector3df(3, 0, 0));
	n->setRenderFromIdentity(true);
	frame();
	EXPECT_TRUE(red(0, 0));
	EXPECT_FALSE(red(3, 0));
	expectNoGLError("passes");
}

TEST_F(AnimatedMeshNodeGLTest, DebugViewsDrawTheirColoursOncePerFrame)
{
	// normals straight down have no half-way turn from up: their arrows turn about x
	const struct
	{
		s32 bit;
		bool skinned;
		RGBA colour;
		f32 normalY;
	} cases[] = {{1, false, {255, 255, 255, 255}, 1}, {2, false, {0, 236, 236, 255}, 1}, {2, false, {0, 236, 236, 255}, -1},
		{4, true, {255, 66, 51, 255}, 1}, {8, false, {255, 0, 0, 255}, 1}, {16, false, {255, 0, 0, 255}, 1},
		{32, false, {128, 128, 190, 255}, 1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.bit << " " << c.normalY);
		CAnimatedMeshSceneNode* n = c.skinned ? addStrip() : add(squares({0}, true, c.normalY));
		n->setAutomaticCulling(EAC_OFF);
		if (c.skinned)
			n->setCurrentFrame(5);
		video::CGLCallCounter calls;
		frame();
		const u32 plain = calls.drawCalls();
		n->setDebugDataVisible(c.bit);
		calls.reset();
		frame();
		const u32 withDebug = calls.drawCalls();
		EXPECT_GT(withDebug, plain);
		EXPECT_TRUE(shows(c.colour));
		// a node drawn in two passes shows its debug view in the first alone
		if (!c.skinned && c.bit != 16)
		{
			n->setDebugDataVisible(0);
			n->getMaterial(1)->setMaterialType(video::EMT_SOLID);
			calls.reset();
			frame();
			const u32 onePassPlain = calls.drawCalls();
			n->setDebugDataVisible(c.bit);
			calls.reset();
			frame();
			EXPECT_EQ(withDebug - plain, calls.drawCalls() - onePassPlain);
		}
		n->remove();
	}
	expectNoGLError("debug");
}

TEST_F(AnimatedMeshNodeGLTest, SkeletonDrivenMeshFollowsPlainNodesFoundByScope)
{
	// a square at the origin bound to joint "j"; the skeleton's node "j" moves it
	SMesh* source = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* b = square(0, 0, video::SColor(255, 255, 0, 0));
	source->addMeshBuffer(b);
	b->drop();
	CSkin* skin = new (EMH_DEFAULT) CSkin();
	skin->JointNames.push_back("J");
	skin->InverseBindMatrices.push_back(core::matrix4());
	skin->Weights.push_back(1.f);
	for (int v = 0; v < 4; ++v)
	{
		skin->VertexInfluenceCounts.push_back(1);
		skin->InfluencePairs.push_back(0);
		skin->InfluencePairs.push_back(0);
	}
	CEmptySceneNode* skeleton = new (EMH_DEFAULT) CEmptySceneNode(Smgr, Smgr, -1);
	CScopedNode* joint = new (EMH_DEFAULT) CScopedNode(skeleton, Smgr, "j");
	joint->setPosition(core::vector3df(2, 1, 0));

	CSkinnedMesh2* mesh = new (EMH_DEFAULT) CSkinnedMesh2();
	mesh->setSource(source);
	mesh->setSkin(skin);
	mesh->setSkeleton(skeleton);
	CSkinnedMeshSceneNode* n = new (EMH_DEFAULT)
		CSkinnedMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
	Smgr->getRootSceneNode()->addChild(n);
	n->setAutomaticCulling(EAC_OFF);
	frame();
	EXPECT_TRUE(red(2, 1));
	EXPECT_FALSE(red(0, 0));
	EXPECT_EQ(core::vector3df(-2, -1, 0), mesh->getFirstVertexOffset());

	// moving the node needs no new look-up
	joint->setPosition(core::vector3df(-2, 0, 0));
	frame();
	EXPECT_TRUE(red(-2, 0));
	EXPECT_EQ(n->getBoundingBox(), n->getTransformedBoundingBox());

	n->drop();
	joint->drop();
	skeleton->drop();
	mesh->drop();
	skin->drop();
	source->drop();
	expectNoGLError("skeleton mesh");
}

} // namespace kvtest
