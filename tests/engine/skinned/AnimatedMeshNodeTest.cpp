// The animated mesh node over the null driver: its frame clock in every mode, frame
// loops, MD2 selection, joints and transitions, registration, removal of bones and of
// the shadow, MD3 tags, cloning and its attributes through the scene file.
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/IShadowVolumeSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/IBoneSceneNode.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"
#include "tools/writers/MeshFileWriters/Md2Writer.h"
#include "tools/writers/MeshFileWriters/Md3Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{
namespace
{

//! A mesh of frames frames, each holding buffers buffers (a missing buffer where null is
//! asked for), the materials told apart by their types.
SAnimatedMesh* framesMesh(u32 frames, const std::vector<video::E_MATERIAL_TYPE>& types = {video::EMT_SOLID})
{
	SAnimatedMesh* a = new (EMH_DEFAULT) SAnimatedMesh();
	for (u32 f = 0; f < frames; ++f)
	{
		SMesh* m = new (EMH_DEFAULT) SMesh();
		for (video::E_MATERIAL_TYPE t : types)
		{
			SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
			b->Material.setMaterialType(t);
			b->Vertices.push_back(video::S3DVertex((f32)f, 0, 0, 0, 0, 1, video::SColor(255, 255, 255, 255), 0, 0));
			b->BoundingBox.reset(b->Vertices[0].Pos);
			m->addMeshBuffer(b);
			b->drop();
		}
		m->setBoundingBox(core::aabbox3df((f32)f, 0, 0, (f32)f + 1, 1, 1));
		a->addMesh(m);
		m->drop();
	}
	a->recalculateBoundingBox();
	return a;
}

class CountingCallback : public IAnimationEndCallBack
{
public:
	void animationEnded(IAnimatedMeshSceneNode* node) override
	{
		++Calls;
		if (DropNode)
		{
			DropNode = false;
			node->remove();
		}
		if (ClearSelf)
			node->setAnimationEndCallback(nullptr);
	}
	int Calls = 0;
	bool DropNode = false;
	bool ClearSelf = false;
};

//! The null driver, with a stencil buffer when asked.
class CStencilDriver : public CFrameDriver
{
public:
	using CFrameDriver::CFrameDriver;
	bool queryFeature(video::E_VIDEO_DRIVER_FEATURE f) const override
	{
		return f == video::EVDF_STENCIL_BUFFER && Stencil;
	}
	void drawMeshBuffer(const IMeshBuffer* mb) override
	{
		++Draws;
		CFrameDriver::drawMeshBuffer(mb);
	}
	bool Stencil = false;
	u32 Draws = 0;
};

class AnimatedMeshNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// the engine clock moves only when a test moves it
		os::Timer::stopTimer();
		os::Timer::setTime(10000);
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) CStencilDriver(FileSystem);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! A node under the root playing the mesh; the tree holds the node, the node the mesh.
	CAnimatedMeshSceneNode* add(IAnimatedMesh* mesh)
	{
		ISceneNode* n = Smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1, core::vector3df(), core::vector3df(),
			core::vector3df(1, 1, 1), true);
		if (mesh)
			mesh->drop();
		return static_cast<CAnimatedMeshSceneNode*>(n);
	}

	//! A node playing the bending strip.
	CAnimatedMeshSceneNode* addStrip()
	{
		CSkinnedMesh* mesh = buildSkinnedMesh(skinnedStrip());
		mesh->finalize();
		return add(mesh);
	}

	io::CFileSystem* FileSystem = nullptr;
	CStencilDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
};

} // namespace

TEST_F(AnimatedMeshNodeTest, ClockShowsTheFrameOfEachModeAndCallsTheEndCallbackPastTheEnd)
{
	const f32 inf = std::numeric_limits<f32>::infinity();
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	struct Case
	{
		const char* what;
		f32 fps; // frames per second as given to setAnimationSpeed
		bool looping;
		s32 dt; // scene time after StartTime
		f32 frame;
		int calls;
	} cases[] = {
		{"loop forward", 25, true, 500, 2.5f, 0},
		{"loop backward", -25, true, 100, 7.5f, 0},
		{"end reached exactly", 25, false, 400, 10.f, 0},
		{"past the end", 25, false, 401, 10.f, 1},
		{"backward past the start", -25, false, 401, 0.f, 1},
		{"stopped", 0, false, 5000, 0.f, 0},
		{"loop shorter than a millisecond", 1e9f, true, 7, 0.f, 0},
		{"backward loop shorter than a millisecond", -1e9f, true, 7, 10.f, 0},
		{"tiny speed", 1e-30f, true, 100, 0.f, 0},
		{"infinite speed not looping", inf, false, 0, 0.f, 0},
		{"infinite speed looping", inf, true, 3, 0.f, 0},
		{"no speed at all", nan, true, 300, 0.f, 0},
		{"scene time behind the timer", 25, false, -50, 0.f, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		CAnimatedMeshSceneNode* n = add(framesMesh(20));
		n->setFrameLoop(0, 10);
		n->setAnimationSpeed(c.fps);
		n->setLoopMode(c.looping);
		CountingCallback* cb = new (EMH_DEFAULT) CountingCallback();
		n->setAnimationEndCallback(cb);
		n->OnAnimate(n->getStartTime() + (u32)c.dt);
		EXPECT_NEAR(c.frame, n->getFrameNr(), 1e-6f);
		EXPECT_EQ(c.calls, cb->Calls);
		cb->drop();
		n->remove();
	}
}

TEST_F(AnimatedMeshNodeTest, FinishedAnimationCallsAgainEveryStepAndSurvivesACallbackThatDropsTheNode)
{
	CAnimatedMeshSceneNode* n = add(framesMesh(20));
	n->setFrameLoop(0, 10);
	n->setLoopMode(false);
	CountingCallback* cb = new (EMH_DEFAULT) CountingCallback();
	n->setAnimationEndCallback(cb);
	const u32 start = n->getStartTime();
	n->OnAnimate(start + 401);
	n->OnAnimate(start + 402);
	EXPECT_EQ(2, cb->Calls);

	// the callback takes the node out of the tree, which held its last reference, and
	// then clears itself from the node it was given
	cb->DropNode = true;
	cb->ClearSelf = true;
	Smgr->getRootSceneNode()->OnAnimate(start + 500);
	EXPECT_EQ(3, cb->Calls);
	EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
	cb->drop();
}

TEST_F(AnimatedMeshNodeTest, FrameLoopIsClampedToTheMeshAndRestartsTheClock)
{
	const struct
	{
		s32 begin, end, start, last;
	} cases[] = {{8, 2, 2, 8}, {-5, 100, 0, 9}, {12, 15, 9, 9}};
	CAnimatedMeshSceneNode* n = add(framesMesh(10));
	EXPECT_EQ(0, n->getStartFrame());
	EXPECT_EQ(9, n->getEndFrame());
	for (const auto& c : cases)
	{
		EXPECT_TRUE(n->setFrameLoop(c.begin, c.end));
		EXPECT_EQ(c.start, n->getStartFrame());
		EXPECT_EQ(c.last, n->getEndFrame());
		EXPECT_FLOAT_EQ((f32)c.start, n->getFrameNr());
	}

	n->setFrameLoop(2, 8);
	n->setCurrentFrame(20);
	EXPECT_FLOAT_EQ(8.f, n->getFrameNr());
	n->setFrameLoop(0, 9);
	n->setCurrentFrame(5);
	EXPECT_EQ(os::Timer::getTime() - 200, n->getStartTime());

	// at speed 0 the clock simply starts now
	n->setAnimationSpeed(0);
	n->setCurrentFrame(5);
	EXPECT_EQ(os::Timer::getTime(), n->getStartTime());
	n->setAnimationSpeed(50);
	EXPECT_FLOAT_EQ(0.05f, n->getAnimationSpeed());

	// without a mesh there is no loop to clamp: nothing changes
	CAnimatedMeshSceneNode* empty = add(nullptr);
	EXPECT_TRUE(empty->setFrameLoop(3, 7));
	EXPECT_EQ(0, empty->getStartFrame());
	EXPECT_EQ(0, empty->getEndFrame());
}

TEST_F(AnimatedMeshNodeTest, SetMeshCopiesMaterialsAndIgnoresNull)
{
	CAnimatedMeshSceneNode* n = add(framesMesh(10, {video::EMT_SOLID, video::EMT_TRANSPARENT_ADD_COLOR}));
	ASSERT_EQ(2u, n->getMaterialCount());
	EXPECT_EQ(video::EMT_TRANSPARENT_ADD_COLOR, n->getMaterial(1)->getMaterialType());
	EXPECT_EQ(nullptr, n->getMaterial(2));
	n->setFrameLoop(2, 5);
	IAnimatedMesh* held = n->getMesh();
	n->setMesh(nullptr);
	EXPECT_EQ(held, n->getMesh());
	EXPECT_EQ(2, n->getStartFrame());
	EXPECT_EQ(2u, n->getMaterialCount());

	// the box answered is the mesh's, whatever frame box the animation stored
	n->OnAnimate(n->getStartTime() + 80);
	EXPECT_EQ(held->getBoundingBox(), n->getBoundingBox());
	EXPECT_NE(held->getBoundingBox(), n->getFrameBoundingBox());

	CAnimatedMeshSceneNode* empty = add(nullptr);
	EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), empty->getBoundingBox());
}

TEST_F(AnimatedMeshNodeTest, FrameWithMoreBuffersThanFrameZeroDrawsOnlyThoseWithMaterials)
{
	SAnimatedMesh* mesh = framesMesh(1);
	SAnimatedMesh* wider = framesMesh(1, {video::EMT_SOLID, video::EMT_SOLID, video::EMT_SOLID});
	mesh->addMesh(wider->getMesh(0));
	wider->drop();
	CAnimatedMeshSceneNode* n = add(mesh);
	ASSERT_EQ(1u, n->getMaterialCount());
	n->setFrameLoop(1, 1);
	n->setDebugDataVisible(16);
	Smgr->drawAll();
	n->setDebugDataVisible(0);
	Smgr->drawAll();
	EXPECT_EQ(2u, Driver->Draws);
}

TEST_F(AnimatedMeshNodeTest, SettersKeepTheObjectTheyAlreadyHold)
{
	// the node holds the only references: setting the same object again must not free it
	CAnimatedMeshSceneNode* n = add(framesMesh(4));
	CountingCallback* cb = new (EMH_DEFAULT) CountingCallback();
	n->setAnimationEndCallback(cb);
	cb->drop();
	n->setAnimationEndCallback(cb);
	n->setMesh(n->getMesh());
	n->setLoopMode(false);
	n->OnAnimate(n->getStartTime() + 1000);
	EXPECT_EQ(1, cb->Calls);
	EXPECT_EQ(4u, n->getMesh()->getFrameCount());
}

TEST_F(AnimatedMeshNodeTest, RegistersOncePerKindOfMaterial)
{
	const struct
	{
		std::vector<video::E_MATERIAL_TYPE> types;
		s32 passes;
	} cases[] = {{{video::EMT_SOLID}, 1},
		{{video::EMT_TRANSPARENT_VERTEX_ALPHA, video::EMT_SOLID, video::EMT_SOLID}, 2},
		{{video::EMT_TRANSPARENT_VERTEX_ALPHA}, 1},
		{{}, 0}};
	for (const auto& c : cases)
	{
		// each registration is one render call in the frame
		CAnimatedMeshSceneNode* n = add(framesMesh(2, c.types));
		CAnimatedMeshSceneNode* hidden = add(framesMesh(2, c.types));
		hidden->setVisible(false);
		Smgr->drawAll();
		EXPECT_EQ(c.passes, n->getRenderCallCount());
		EXPECT_EQ(0, hidden->getRenderCallCount());
		n->remove();
		hidden->remove();
	}
}

TEST_F(AnimatedMeshNodeTest, JointsAreCreatedOnceAndLookedUpByIndexAndName)
{
	CapturingLogger log;
	CAnimatedMeshSceneNode* frames = add(framesMesh(3));
	EXPECT_EQ(nullptr, frames->getJointNode("root"));
	EXPECT_TRUE(log.lines().empty());
	EXPECT_EQ(0u, frames->getJointCount());

	CAnimatedMeshSceneNode* n = addStrip();
	EXPECT_EQ(2u, n->getJointCount());
	EXPECT_EQ(nullptr, n->getJointNode(0u));
	EXPECT_TRUE(log.contains("Joint not loaded into node", ELL_WARNING));

	IBoneSceneNode* bend = n->getJointNode("bend");
	ASSERT_NE(nullptr, bend);
	EXPECT_EQ(1u, bend->getBoneIndex());
	EXPECT_EQ(EJUOR_READ, n->getJointMode());
	EXPECT_EQ(bend, n->getXJointNode("bend"));
	EXPECT_EQ(n->getJointNode(0u), bend->getParent());
	EXPECT_EQ(n, n->getJointNode(0u)->getParent());
	EXPECT_EQ(nullptr, n->getMS3DJointNode("nothing"));
	EXPECT_TRUE(log.contains("Joint with specified name not found in skinned mesh.: nothing", ELL_WARNING));
	EXPECT_EQ(nullptr, n->getJointNode(2u));

	// a second request creates nothing new
	n->setJointMode(EJUOR_CONTROL);
	EXPECT_EQ(2u, n->getJointNodes().size());
	EXPECT_EQ(EJUOR_CONTROL, n->getJointMode());
	EXPECT_EQ(bend, n->getJointNode(1u));
}

TEST_F(AnimatedMeshNodeTest, TransitionTimeIsClampedAndBlendsFromTheSavedPose)
{
	CAnimatedMeshSceneNode* n = addStrip();
	n->setTransitionTime(0);
	EXPECT_EQ(0u, n->getTransitionTime());
	EXPECT_FALSE(n->areJointsCreated());

	const struct
	{
		f32 seconds;
		u32 ms;
	} cases[] = {{0.25f, 250}, {-3.f, 0}, {1e30f, 0xFFFFFFFFu}, {std::numeric_limits<f32>::infinity(), 0xFFFFFFFFu},
		{std::numeric_limits<f32>::quiet_NaN(), 0}};
	for (const auto& c : cases)
	{
		n->setTransitionTime(c.seconds);
		EXPECT_EQ(c.ms, n->getTransitionTime()) << c.seconds;
	}
	EXPECT_TRUE(n->areJointsCreated());
	EXPECT_EQ(EJUOR_CONTROL, n->getJointMode());

	// from frame 0 to the last frame (9, the bend turned 81 degrees) over 100 ms: half-way
	// the bend joint is turned half as far
	n->setTransitionTime(0.1f);
	n->setFrameLoop(0, 0);
	n->animateJoints();
	n->setFrameLoop(9, 9);
	EXPECT_FLOAT_EQ(0.01f, n->getTransitionRate());
	n->OnAnimate(n->getStartTime() + 50);
	EXPECT_FLOAT_EQ(0.5f, n->getTransitionBlend());
	n->animateJoints();
	core::vector3df euler;
	n->getJointNode(1u)->getRotation().toEuler(euler);
	EXPECT_NEAR(0.9f * core::PI / 4, std::fabs(euler.Z), 1e-3f);

	// past its length the transition is over, with rate and blend back at 0
	n->OnAnimate(n->getStartTime() + 101);
	EXPECT_EQ(0.f, n->getTransitionBlend());
	EXPECT_EQ(0.f, n->getTransitionRate());
	n->animateJoints();
	n->getJointNode(1u)->getRotation().toEuler(euler);
	EXPECT_NEAR(0.9f * core::PI / 2, std::fabs(euler.Z), 1e-3f);
}

TEST_F(AnimatedMeshNodeTest, RemovedBonesAndDroppedOriginalsLeaveNoDanglingJointEntries)
{
	// a chain of three joints: the middle bone removed below the first, the first removed
	// from the node, and a clone whose original is dropped all keep walking safely
	SkinnedMeshDesc d = skinnedStrip();
	d.joint("tip", 1).position(0, 1, 0, 0);
	CSkinnedMesh* mesh = buildSkinnedMesh(d);
	mesh->finalize();
	CAnimatedMeshSceneNode* n = add(mesh);
	n->setJointMode(EJUOR_READ);
	IBoneSceneNode* root = n->getJointNode(0u);
	IBoneSceneNode* bend = n->getJointNode(1u);
	ASSERT_TRUE(root && bend);
	EXPECT_TRUE(root->removeChild(bend));
	n->animateJoints();
	n->setJointMode(EJUOR_CONTROL);
	Smgr->drawAll();

	EXPECT_TRUE(n->removeChild(root));
	EXPECT_EQ(nullptr, n->getJointNode(0u));
	EXPECT_EQ(3u, n->getJointNodes().size());
	n->setTransitionTime(0.05f);
	n->setCurrentFrame(5);
	n->animateJoints();

	ISceneNode* copy = n->clone();
	n->remove();
	CAnimatedMeshSceneNode* c = static_cast<CAnimatedMeshSceneNode*>(copy);
	c->animateJoints();
	c->setCurrentFrame(3);
	c->OnAnimate(os::Timer::getTime() + 10);
	c->animateJoints();
	EXPECT_EQ(nullptr, c->getJointNode(0u));
	EXPECT_NE(nullptr, c->getJointNode(2u));
	copy->drop();
}

TEST_F(AnimatedMeshNodeTest, Md2AnimationsAreChosenByTypeAndName)
{
	Md2Model model = makeMd2(3, 1, 4, "run");
	const std::string bytes = writeMd2(model);
	io::IReadFile* file = FileSystem->createMemoryReadFile(const_cast<char*>(bytes.data()), (s32)bytes.size(), "walker.md2", false);
	IAnimatedMesh* mesh = Smgr->getMesh(file);
	file->drop();
	ASSERT_NE(nullptr, mesh);
	mesh->grab();
	CAnimatedMeshSceneNode* n = add(mesh);

	EXPECT_TRUE(n->setMD2Animation("run"));
	EXPECT_EQ(0, n->getStartFrame());
	EXPECT_EQ(15, n->getEndFrame());
	EXPECT_FALSE(n->setMD2Animation("fly"));
	EXPECT_EQ(15, n->getEndFrame());

	// the stand animation's frames lie beyond this small model: clamped to its last frame
	EXPECT_TRUE(n->setMD2Animation(EMAT_STAND));
	EXPECT_FLOAT_EQ(0.036f, n->getAnimationSpeed());
	n->setFrameLoop(4, 8);
	n->setAnimationSpeed(30);
	// a type outside the table leaves loop and speed as they were
	EXPECT_TRUE(n->setMD2Animation(EMAT_COUNT));
	EXPECT_EQ(4, n->getStartFrame());
	EXPECT_EQ(8, n->getEndFrame());
	EXPECT_FLOAT_EQ(0.03f, n->getAnimationSpeed());

	CAnimatedMeshSceneNode* strip = addStrip();
	EXPECT_FALSE(strip->setMD2Animation(EMAT_RUN));
	EXPECT_FALSE(strip->setMD2Animation("run"));
}

TEST_F(AnimatedMeshNodeTest, ShadowIsHeldUntilRemovedAndNeedsAStencilBuffer)
{
	CapturingLogger log;
	CAnimatedMeshSceneNode* n = add(framesMesh(2));
	EXPECT_EQ(nullptr, n->addShadowVolumeSceneNode());
	Driver->Stencil = true;
	IShadowVolumeSceneNode* shadow = n->addShadowVolumeSceneNode();
	ASSERT_NE(nullptr, shadow);
	EXPECT_EQ(nullptr, n->addShadowVolumeSceneNode());
	EXPECT_TRUE(log.contains("This node already has a shadow.", ELL_WARNING));

	// the clone shares the shadow and holds it too
	ISceneNode* copy = n->clone();
	EXPECT_TRUE(n->removeChild(shadow));
	EXPECT_EQ(nullptr, n->getShadow());
	EXPECT_EQ(shadow->getParent(), n);
	Smgr->drawAll();
	copy->drop();
}

TEST_F(AnimatedMeshNodeTest, Md3TagLookupsUnderAPlainParentDoNotPileUp)
{
	CAnimatedMeshSceneNode* parent = add(framesMesh(2));
	parent->setPosition(core::vector3df(1, 2, 3));
	CAnimatedMeshSceneNode* child = add(framesMesh(2));
	parent->addChild(child);
	for (int frame = 0; frame < 3; ++frame)
	{
		parent->updateAbsolutePosition();
		const SMD3QuaterionTag* tag = parent->getMD3TagTransformation("");
		ASSERT_NE(nullptr, tag);
		EXPECT_EQ(core::vector3df(1, 2, 3), tag->Position);
		EXPECT_EQ(1u, parent->getMD3Special().AbsoluteTags.Entries.size());
	}
	// a parent that moved is seen at once, not through a stale entry
	parent->setPosition(core::vector3df(5, 0, 0));
	parent->updateAbsolutePosition();
	EXPECT_EQ(core::vector3df(5, 0, 0), parent->getMD3TagTransformation("")->Position);
	EXPECT_EQ(nullptr, SMD3QuaterionTagList().get("x"));
}

TEST_F(AnimatedMeshNodeTest, Md3ChildPlacesItsTagsOnItsParentsPlace)
{
	Md3Model model = makeMd3(3, 1, 1);
	Md3Tag tag;
	tag.name = "tag_weapon";
	tag.origin[0] = 4;
	tag.origin[1] = 5;
	tag.origin[2] = 6;
	model.tags = {{tag}};
	const std::string bytes = writeMd3(model);
	io::IReadFile* file =
		FileSystem->createMemoryReadFile(const_cast<char*>(bytes.data()), (s32)bytes.size(), "gun.md3", false);
	IAnimatedMesh* mesh = Smgr->getMesh(file);
	file->drop();
	ASSERT_NE(nullptr, mesh);
	ASSERT_EQ(EAMT_MD3, mesh->getMeshType());
	mesh->grab();

	CAnimatedMeshSceneNode* parent = add(framesMesh(2));
	parent->setPosition(core::vector3df(1, 2, 3));
	CAnimatedMeshSceneNode* child = add(mesh);
	parent->addChild(child);
	child->setPosition(core::vector3df(0, 0, 10));
	for (int frame = 0; frame < 3; ++frame)
		Smgr->update(16.f);

	SMD3QuaterionTagList* own = static_cast<IAnimatedMeshMD3*>(mesh)->getTagList(0, 255, 0, 0);
	ASSERT_TRUE(own && own->Entries.size() == 1);
	const core::array<SMD3QuaterionTag>& tags = child->getMD3Special().AbsoluteTags.Entries;
	ASSERT_EQ(1u, tags.size());
	EXPECT_EQ(core::vector3df(1, 2, 13) + own->Entries[0].Position, tags[0].Position);
	EXPECT_TRUE(tags[0].Rotation.equals(own->Entries[0].Rotation));
	// the parent's look-up entry is rebuilt each frame, not piled up
	EXPECT_EQ(1u, parent->getMD3Special().AbsoluteTags.Entries.size());
	// the child's tags carry no names: a look-up by the file's name appends an entry
	EXPECT_NE(nullptr, child->getMD3TagTransformation("tag_weapon"));
	EXPECT_EQ(2u, tags.size());
}

TEST_F(AnimatedMeshNodeTest, AttributesGoThroughTheSceneFileAndKeepTheMeshWhenItsNameIsUnchanged)
{
	SAnimatedMesh* mesh = framesMesh(10);
	Smgr->getMeshCache()->addMesh("ten.mesh", mesh);
	CAnimatedMeshSceneNode* n = add(mesh);
	n->setName("player");
	n->setLoopMode(false);
	n->setReadOnlyMaterials(true);
	n->setAnimationSpeed(25);
	SAnimatedMesh* unknown = framesMesh(1);
	CAnimatedMeshSceneNode* orphan = add(unknown);
	orphan->setName("orphan");
	ASSERT_TRUE(Smgr->saveScene("/tmp/animnode_attributes.scene"));

	CSceneManager* other = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	other->getMeshCache()->addMesh("ten.mesh", mesh);
	ASSERT_TRUE(other->loadScene("/tmp/animnode_attributes.scene"));
	std::remove("/tmp/animnode_attributes.scene");
	auto* loaded = static_cast<CAnimatedMeshSceneNode*>(other->getSceneNodeFromName("player"));
	ASSERT_NE(nullptr, loaded);
	EXPECT_EQ(ESNT_ANIMATED_MESH, loaded->getType());
	EXPECT_EQ(mesh, loaded->getMesh());
	EXPECT_FALSE(loaded->getLoopMode());
	EXPECT_TRUE(loaded->isReadOnlyMaterials());
	EXPECT_EQ(0.025f, loaded->getAnimationSpeed());
	// a mesh the cache does not know is saved under no name, and loads as no mesh
	auto* lost = static_cast<CAnimatedMeshSceneNode*>(other->getSceneNodeFromName("orphan"));
	ASSERT_NE(nullptr, lost);
	EXPECT_EQ(nullptr, lost->getMesh());

	// the same name again: setMesh is not called, so the loop stays
	loaded->setFrameLoop(3, 4);
	io::IAttributes* a = FileSystem->createEmptyAttributes();
	loaded->serializeAttributes(a);
	loaded->deserializeAttributes(a);
	EXPECT_EQ(3, loaded->getStartFrame());
	// a name the manager cannot load keeps the mesh; odd speeds from a file play safely
	a->setAttribute("Mesh", "missing.mesh");
	a->setAttribute("FramesPerSecond", std::numeric_limits<f32>::infinity());
	loaded->deserializeAttributes(a);
	EXPECT_EQ(mesh, loaded->getMesh());
	loaded->setCurrentFrame(4);
	loaded->OnAnimate(os::Timer::getTime() + 5);
	a->drop();
	other->drop();
}

} // namespace kvtest
