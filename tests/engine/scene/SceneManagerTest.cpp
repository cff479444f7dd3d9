#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/CMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ILightSceneNode.h"
#include "engine/scene/IMeshLoader.h"
#include "engine/scene/IMeshWriter.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

// Accepts the names that contain its text, notes what it was offered and makes a mesh or nothing.
class CRecordingLoader : public IMeshLoader
{
public:
	CRecordingLoader(const char* accept, bool makes, std::vector<std::string>* trace, const char* name)
		: Accept(accept), Makes(makes), Trace(trace), Name(name)
	{
	}
	bool isALoadableFileExtension(const c8* filename) const override
	{
		Trace->push_back(std::string(Name) + ":" + filename);
		return std::string(filename).find(Accept) != std::string::npos;
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override
	{
		++Created;
		Position = file->getPos();
		if (!Makes)
			return nullptr;
		SAnimatedMesh* mesh = new (EMH_DEFAULT) SAnimatedMesh();
		SMesh* frame = new (EMH_DEFAULT) SMesh();
		mesh->addMesh(frame);
		frame->drop();
		return mesh;
	}
	std::string Accept;
	bool Makes;
	std::vector<std::string>* Trace;
	const char* Name;
	int Created = 0;
	long Position = -1;
};

class SceneManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver(FileSystem);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	io::IReadFile* memoryFile(const char* name)
	{
		static char data[16] = "not a real mesh";
		return FileSystem->createMemoryReadFile(data, sizeof(data), name, false);
	}

	io::CFileSystem* FileSystem = nullptr;
	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	kvtest::CapturingLogger Log;
};

} // namespace

TEST_F(SceneManagerTest, AddedNodesBelongToTheirParentAndCamerasBecomeActive)
{
	ISceneNode* group = Smgr->addEmptySceneNode(nullptr, 1);
	EXPECT_EQ(group->getParent(), Smgr->getRootSceneNode());
	EXPECT_EQ(group->getReferenceCount(), 1);
	ILightSceneNode* light = Smgr->addLightSceneNode(group, core::vector3df(1, 2, 3), video::SColorf(1, 0, 0), 7.f, 2);
	EXPECT_EQ(light->getParent(), group);
	EXPECT_EQ(light->getSceneManager(), Smgr);
	EXPECT_EQ(light->getLightData().Radius, 7.f);
	EXPECT_EQ(light->getPosition(), core::vector3df(1, 2, 3));

	// rotations given as Euler angles become unit quaternions
	ISceneNode* cube = Smgr->addCubeSceneNode(10.f, group, 3, core::vector3df(), core::vector3df(0, core::PI, 0));
	EXPECT_TRUE(cube->getRotation().equals(core::quaternion(0, 1, 0, 0), 1e-6f));
	EXPECT_EQ(Smgr->addSphereSceneNode(5.f, 8, group)->getParent(), group);

	ICameraSceneNode* first = Smgr->addCameraSceneNode();
	EXPECT_EQ(Smgr->getActiveCamera(), first);
	EXPECT_EQ(first->getReferenceCount(), 2); // the tree's and the manager's
	ICameraSceneNode* second = Smgr->addCameraSceneNodeFPS(group);
	EXPECT_EQ(Smgr->getActiveCamera(), second);
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(second->getAnimators().size(), 1u);
	ICameraSceneNode* tracker = Smgr->addCameraSceneNodeTargetTraker(nullptr, core::vector3df(), cube);
	EXPECT_EQ(tracker->getType(), ESNT_CAMERA_TARGET_TRACKER);
	EXPECT_EQ(tracker->getTargetNode(), cube);
	EXPECT_EQ(Smgr->getActiveCamera(), tracker);

	EXPECT_EQ(Smgr->getSceneNodeFromId(2), light);
	EXPECT_EQ(Smgr->getSceneNodeFromId(3, light), nullptr);
	EXPECT_EQ(Smgr->getSceneNodeFromType(ESNT_ANY, group), group);
	light->setName("Lamp");
	EXPECT_EQ(Smgr->getSceneNodeFromName("LAMP"), light);
	core::array<ISceneNode*> cameras;
	Smgr->getSceneNodesFromType(ESNT_CAMERA, cameras);
	EXPECT_EQ(cameras.size(), 2u);
}

TEST_F(SceneManagerTest, AddOperationsRefuseWhatTheyCannotMake)
{
	const u32 before = Smgr->getChildren().size();
	EXPECT_EQ(Smgr->addMeshSceneNode(nullptr), nullptr);
	EXPECT_EQ(Smgr->addAnimatedMeshSceneNode(nullptr), nullptr);
	EXPECT_EQ(Smgr->addWaterSurfaceSceneNode(nullptr), nullptr);
	EXPECT_EQ(Smgr->addOctTreeSceneNode((IMesh*)nullptr), nullptr);
	EXPECT_EQ(Smgr->addOctTreeSceneNode((IAnimatedMesh*)nullptr), nullptr);
	EXPECT_EQ(Smgr->addTextSceneNode(nullptr, L"x"), nullptr);
	EXPECT_EQ(Smgr->addBillboardTextSceneNode(nullptr, L"x"), nullptr);
	EXPECT_EQ(Smgr->addQuake3SceneNode(nullptr, nullptr), nullptr);
	EXPECT_EQ(Smgr->getChildren().size(), before);

	EXPECT_EQ(Smgr->addTerrainSceneNode("no-such-heightmap.bmp"), nullptr);
	EXPECT_TRUE(Log.contains("Could not load terrain, because file could not be opened.: no-such-heightmap.bmp",
		ELL_ERROR));
	// a height map that does not load leaves no node unless it is allowed
	io::IReadFile* file = memoryFile("height.bmp");
	EXPECT_EQ(Smgr->addTerrainSceneNode(file), nullptr);
	EXPECT_EQ(Smgr->getChildren().size(), before);
	EXPECT_NE(Smgr->addTerrainSceneNode(file, nullptr, -1, core::vector3df(), core::vector3df(),
		core::vector3df(1, 1, 1), video::SColor(), 5, ETPS_17, 0, true), nullptr);
	file->drop();

	EXPECT_NE(Smgr->addMeshSceneNode(nullptr, nullptr, -1, core::vector3df(), core::vector3df(),
		core::vector3df(1, 1, 1), true), nullptr);
	EXPECT_EQ(Smgr->getChildren().size(), before + 2);
}

TEST_F(SceneManagerTest, AnimatorsSelectorsAndWritersAreTheCallers)
{
	ISceneNode* node = Smgr->addEmptySceneNode();
	ISceneNodeAnimator* rotation = Smgr->createRotationAnimator(core::vector3df(0, 1, 0));
	EXPECT_EQ(rotation->getType(), ESNAT_ROTATION);
	EXPECT_EQ(rotation->getReferenceCount(), 1);
	rotation->drop();

	EXPECT_EQ(Smgr->createTriangleSelector(nullptr, node), nullptr);
	EXPECT_EQ(Smgr->createTriangleSelectorFromBoundingBox(nullptr), nullptr);
	ITriangleSelector* box = Smgr->createTriangleSelectorFromBoundingBox(node);
	ASSERT_NE(box, nullptr);
	node->setTriangleSelector(box);
	EXPECT_EQ(box->getReferenceCount(), 2);
	box->drop();

	const struct
	{
		u32 code;
		bool made;
	} writers[] = {{EMWT_RUV_MESH, true}, {EMWT_STL, true}, {EMWT_COLLADA, true}, {makeNodeTypeCode('o', 'b', 'j',
		0), false}};
	for (const auto& w : writers)
	{
		IMeshWriter* writer = Smgr->createMeshWriter((EMESH_WRITER_TYPE)w.code);
		EXPECT_EQ(writer != nullptr, w.made) << w.code;
		if (writer)
		{
			EXPECT_EQ(writer->getType(), (EMESH_WRITER_TYPE)w.code);
			writer->drop();
		}
	}
}

TEST_F(SceneManagerTest, MeshesLoadOnceThroughTheLatestLoaderThatTakesTheLowerCasedName)
{
	std::vector<std::string> trace;
	CRecordingLoader* early = new (EMH_DEFAULT) CRecordingLoader(".tst", true, &trace, "early");
	CRecordingLoader* late = new (EMH_DEFAULT) CRecordingLoader(".tst", false, &trace, "late");
	Smgr->addExternalMeshLoader(early);
	Smgr->addExternalMeshLoader(late);
	Smgr->addExternalMeshLoader(nullptr);

	io::IReadFile* file = memoryFile("Models/Crate.TST");
	file->seek(5);
	IAnimatedMesh* mesh = Smgr->getMesh(file);
	ASSERT_NE(mesh, nullptr);
	// the later loader is asked first; its null passes the file on, rewound
	ASSERT_GE(trace.size(), 2u);
	EXPECT_EQ(trace[0], "late:models/crate.tst");
	EXPECT_EQ(trace[1], "early:models/crate.tst");
	EXPECT_EQ(late->Created, 1);
	EXPECT_EQ(early->Position, 0);
	EXPECT_TRUE(Log.contains("Loaded mesh: Models/Crate.TST"));

	// the cache answers by name, also in other letter case
	EXPECT_EQ(Smgr->getMesh(file), mesh);
	EXPECT_EQ(Smgr->getMesh("models/crate.tst"), mesh);
	EXPECT_EQ(early->Created, 1);
	EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 1u);
	file->drop();

	io::IReadFile* other = memoryFile("scene.unknownformat");
	EXPECT_EQ(Smgr->getMesh(other), nullptr);
	EXPECT_TRUE(Log.contains("Could not load mesh, file format seems to be unsupported: scene.unknownformat",
		ELL_ERROR));
	other->drop();
	EXPECT_EQ(Smgr->getMesh("missing.tst"), nullptr);
	EXPECT_TRUE(Log.contains("Could not load mesh, because file could not be opened.: missing.tst", ELL_ERROR));
	early->drop();
	late->drop();
}

TEST_F(SceneManagerTest, GeneratedMeshesAreCachedUnderTheirName)
{
	EXPECT_EQ(Smgr->addSphereMesh(nullptr), nullptr);
	IAnimatedMesh* sphere = Smgr->addSphereMesh("ball", 2.f, 8, 8);
	ASSERT_NE(sphere, nullptr);
	EXPECT_EQ(sphere->getFrameCount(), 1u);
	EXPECT_EQ(sphere->getReferenceCount(), 1); // the cache's only
	EXPECT_EQ(Smgr->addSphereMesh("ball", 9.f), sphere);
	EXPECT_EQ(Smgr->getMesh("BALL"), sphere);
	EXPECT_NE(Smgr->addArrowMesh("arrow"), nullptr);
	EXPECT_NE(Smgr->addHillPlaneMesh("plane", core::dimension2d<f32>(1, 1), core::dimension2d<u32>(2, 2)), nullptr);
	EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 3u);
}

TEST_F(SceneManagerTest, FactoriesAreAskedLatestFirstForNodesAndFirstFirstForAnimatorNames)
{
	// a factory that knows one more type, "empty", by its own name
	class CEmptyTwice : public ISceneNodeFactory
	{
	public:
		explicit CEmptyTwice(ISceneManager* m) : M(m) {}
		ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent) override
		{
			return type == ESNT_EMPTY ? M->addEmptySceneNode(parent, 99) : nullptr;
		}
		ISceneNode* addSceneNode(const c8* name, ISceneNode* parent) override
		{
			return std::string(name ? name : "") == "empty" ? addSceneNode(ESNT_EMPTY, parent) : nullptr;
		}
		u32 getCreatableSceneNodeTypeCount() const override { return 1; }
		ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return ESNT_EMPTY; }
		const c8* getCreateableSceneNodeTypeName(u32) const override { return "group"; }
		const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE t) const override
		{
			return t == ESNT_EMPTY ? "group" : nullptr;
		}
		ISceneManager* M;
	};
	CEmptyTwice* extra = new (EMH_DEFAULT) CEmptyTwice(Smgr);
	Smgr->registerSceneNodeFactory(extra);
	Smgr->registerSceneNodeFactory(nullptr);
	extra->drop();
	EXPECT_EQ(Smgr->getRegisteredSceneNodeFactoryCount(), 2u);
	EXPECT_EQ(Smgr->getSceneNodeFactory(2), nullptr);
	EXPECT_EQ(Smgr->addSceneNode("empty")->getID(), 99);
	EXPECT_STREQ(Smgr->getSceneNodeTypeName(ESNT_EMPTY), "group");
	EXPECT_STREQ(Smgr->getSceneNodeTypeName(ESNT_LIGHT), "light");
	EXPECT_EQ(Smgr->getSceneNodeTypeName(ESNT_BATCH), nullptr);
	EXPECT_STREQ(Smgr->getAnimatorTypeName(ESNAT_DELETION), "deletion");
	EXPECT_EQ(Smgr->getAnimatorTypeName(ESNAT_UNKNOWN), nullptr);
}

TEST_F(SceneManagerTest, NewManagerSharesTheCacheAndCopiesTheTreeUnderItself)
{
	Smgr->addSphereMesh("shared");
	kvtest::CTestNode* node = new (EMH_DEFAULT) kvtest::CTestNode(Smgr, Smgr, "copied");
	node->drop();
	Smgr->setName("world");
	ISceneManager* copy = Smgr->createNewSceneManager(true);
	EXPECT_EQ(copy->getMeshCache(), Smgr->getMeshCache());
	EXPECT_EQ(copy->getVideoDriver(), Driver);
	ISceneNode* root = copy->getRootSceneNode();
	EXPECT_STREQ(root->getName(), "world");
	// the copied root is its own manager's, and so is every copied node
	EXPECT_EQ(root->getSceneManager(), copy);
	ISceneNode* copied = copy->getSceneNodeFromName("copied");
	ASSERT_NE(copied, nullptr);
	EXPECT_NE(copied, node);
	EXPECT_EQ(copied->getSceneManager(), copy);
	copy->drop();

	ISceneManager* empty = Smgr->createNewSceneManager(false);
	EXPECT_TRUE(empty->getRootSceneNode()->getChildren().empty());
	empty->drop();
}

TEST_F(SceneManagerTest, DeleteAnimatorQueuesItsNodeOnceItsTimeHasPassedUnlessInTheEditor)
{
	os::Timer::setTime(1000);
	for (bool editor : {false, true})
	{
		Smgr->getParameters()->setAttribute("RUV_Editor", editor);
		ISceneNode* node = Smgr->addEmptySceneNode();
		ISceneNodeAnimator* a = Smgr->createDeleteAnimator(500);
		node->addAnimator(a);
		a->drop();
		node->grab();
		Smgr->update(SCENE_TIME_FROM_TIMER);
		Smgr->drawAll();
		EXPECT_EQ(node->getParent(), Smgr) << editor;
		Smgr->update(501);
		Smgr->drawAll();
		EXPECT_EQ(node->getParent() == nullptr, !editor) << editor;
		node->remove();
		node->drop();
	}
}

TEST_F(SceneManagerTest, ClearReleasesTheTreeTheCameraAndWhatWasRegistered)
{
	kvtest::DrawLog log;
	kvtest::CTestNode* node = new (EMH_DEFAULT) kvtest::CTestNode(Smgr, Smgr, "gone");
	node->Log = &log;
	node->drop();
	Smgr->addCameraSceneNode();
	// registered outside a frame: the entry waits for the next one
	EXPECT_TRUE(Smgr->registerNodeForRendering(node, nullptr, nullptr, ESNRP_SOLID));
	Smgr->clear();
	EXPECT_TRUE(Smgr->getChildren().empty());
	EXPECT_EQ(Smgr->getActiveCamera(), nullptr);
	Smgr->drawAll();
	EXPECT_TRUE(log.entries.empty());
}

TEST_F(SceneManagerTest, EventsGoToTheActiveCamera)
{
	SEvent e{};
	EXPECT_FALSE(Smgr->postEventFromUser(e));
	kvtest::CTestAnimator* control = new (EMH_DEFAULT) kvtest::CTestAnimator();
	control->Receiver = control->Absorb = true;
	Smgr->addCameraSceneNode()->addAnimator(control);
	EXPECT_TRUE(Smgr->postEventFromUser(e));
	EXPECT_EQ(control->Events, 1);
	control->drop();
}
