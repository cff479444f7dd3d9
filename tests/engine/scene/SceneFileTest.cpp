#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/IDummyTransformationSceneNode.h"
#include "engine/scene/ILightSceneNode.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "engine/scene/ISceneUserDataSerializer.h"
#include "engine/xml/IAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/SceneFileWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using namespace ruv;
using namespace ruv::scene;
using kvtest::CTestNode;
using kvtest::SceneFileWriter;

namespace
{

const ESCENE_NODE_TYPE TEST_NODE_TYPE = (ESCENE_NODE_TYPE)makeNodeTypeCode('t', 's', 't', 'n');

// A test node with two materials, known to its factory as "testNode".
class CMaterialNode : public CTestNode
{
public:
	CMaterialNode(ISceneNode* parent, ISceneManager* mgr) : CTestNode(parent, mgr)
	{
		Materials = {kvtest::testMaterial(video::EMT_SOLID), kvtest::testMaterial(video::EMT_SOLID)};
	}
	ESCENE_NODE_TYPE getType() const override { return TEST_NODE_TYPE; }
};

class CTestNodeFactory : public ISceneNodeFactory
{
public:
	explicit CTestNodeFactory(ISceneManager* m) : M(m) {}
	ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent) override
	{
		if (type != TEST_NODE_TYPE)
			return nullptr;
		CMaterialNode* n = new (EMH_DEFAULT) CMaterialNode(parent ? parent : M->getRootSceneNode(), M);
		n->drop();
		return n;
	}
	ISceneNode* addSceneNode(const c8* name, ISceneNode* parent) override
	{
		return std::string(name ? name : "") == "testNode" ? addSceneNode(TEST_NODE_TYPE, parent) : nullptr;
	}
	u32 getCreatableSceneNodeTypeCount() const override { return 1; }
	ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return TEST_NODE_TYPE; }
	const c8* getCreateableSceneNodeTypeName(u32) const override { return "testNode"; }
	const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE t) const override
	{
		return t == TEST_NODE_TYPE ? "testNode" : nullptr;
	}
	ISceneManager* M;
};

// Stores one number with each node and notes what it was handed back.
class CUserData : public ISceneUserDataSerializer
{
public:
	void onNodeLoaded(ISceneNode* node) override { Loaded += std::string(node->getName()) + ";"; }
	void onUserDataLoaded(ISceneNode* node, io::IAttributes* data) override
	{
		Data += std::string(node->getName()) + "=" + std::to_string(data->getAttributeAsInt("mark")) + ";";
	}
	io::IAttributes* getUserDataToSave(ISceneNode* node) override
	{
		if (std::string(node->getName()) != "lamp")
			return nullptr;
		io::IAttributes* a = FileSystem->createEmptyAttributes();
		a->addInt("mark", 77);
		return a;
	}
	io::IFileSystem* FileSystem = nullptr;
	std::string Loaded, Data;
};

// A file whose writes fail.
class CFullDisk : public io::IWriteFile
{
public:
	s32 write(const void*, u32) override { return 0; }
	bool seek(long, bool) override { return true; }
	long getPos() const override { return 0; }
	const c8* getFileName() const override { return "full"; }
};

class SceneFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver(FileSystem);
		Smgr = manager();
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
		EXPECT_EQ(chdir("/"), 0);
		kvtest::removeTree(Dir);
	}
	CSceneManager* manager()
	{
		CSceneManager* m = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
		CTestNodeFactory* f = new (EMH_DEFAULT) CTestNodeFactory(m);
		m->registerSceneNodeFactory(f);
		f->drop();
		return m;
	}
	bool load(CSceneManager* m, const SceneFileWriter& w, SceneFileWriter::Encoding e = SceneFileWriter::UTF8)
	{
		std::vector<uint8_t> bytes = w.bytes(e);
		io::IReadFile* file = FileSystem->createMemoryReadFile(bytes.data(), (s32)bytes.size(), "scene.xml", false);
		const bool ok = m->loadScene(file);
		file->drop();
		return ok;
	}
	std::string treeOf(ISceneNode* n) const
	{
		std::string s = n->getName();
		if (!n->getChildren().empty())
		{
			s += "(";
			for (auto it = n->getChildren().begin(); it != n->getChildren().end(); ++it)
				s += (it == n->getChildren().begin() ? "" : " ") + treeOf(*it);
			s += ")";
		}
		return s;
	}

	std::string Dir;
	io::CFileSystem* FileSystem = nullptr;
	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	kvtest::CapturingLogger Log;
};

} // namespace

TEST_F(SceneFileTest, SavedSceneLoadsBackAsTheSameTree)
{
	Smgr->setName("level");
	Smgr->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
	ISceneNode* group = Smgr->addEmptySceneNode(nullptr, 4);
	group->setName("group");
	group->setPosition(core::vector3df(1, 2, 3));
	ILightSceneNode* lamp = Smgr->addLightSceneNode(group, core::vector3df(0, 5, 0), video::SColorf(1, 0.5f, 0), 30.f);
	lamp->setName("lamp");
	lamp->getLightData().Type = video::ELT_SPOT;
	ISceneNode* mesh = Smgr->addSceneNode("testNode", group);
	mesh->setName("mesh");
	mesh->getMaterial(1)->setDiffuseColor(video::SColor(255, 10, 20, 30));
	mesh->getMaterial(1)->setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	ISceneNodeAnimator* spin = Smgr->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator("rotation", mesh);
	spin->drop();
	ISceneNode* debug = Smgr->addDummyTransformationSceneNode(group);
	debug->setName("debug");
	debug->setIsDebugObject(true);
	Smgr->addEmptySceneNode(debug)->setName("underDebug");
	Smgr->addDummyTransformationSceneNode()->setName("dummy");

	CUserData user;
	user.FileSystem = FileSystem;
	ASSERT_TRUE(Smgr->saveScene("saved.scene", &user));

	CSceneManager* loaded = manager();
	ASSERT_TRUE(loaded->loadScene("saved.scene", &user));
	EXPECT_EQ(treeOf(loaded), "level(group(lamp mesh) dummy)");
	EXPECT_EQ(loaded->getAmbientLight(), video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
	EXPECT_EQ(user.Data, "lamp=77;");
	EXPECT_EQ(user.Loaded, "lamp;mesh;group;dummy;level;");

	ISceneNode* g = loaded->getSceneNodeFromName("group");
	EXPECT_EQ(g->getType(), ESNT_EMPTY);
	EXPECT_EQ(g->getID(), 4);
	EXPECT_EQ(g->getPosition(), core::vector3df(1, 2, 3));
	ILightSceneNode* l = static_cast<ILightSceneNode*>(loaded->getSceneNodeFromName("lamp"));
	EXPECT_EQ(l->getType(), ESNT_LIGHT);
	EXPECT_EQ(l->getLightData().Type, video::ELT_SPOT);
	EXPECT_EQ(l->getLightData().Radius, 30.f);
	ISceneNode* m = loaded->getSceneNodeFromName("mesh");
	EXPECT_TRUE(*m->getMaterial(1) == *mesh->getMaterial(1));
	EXPECT_TRUE(*m->getMaterial(0) == *mesh->getMaterial(0));
	ASSERT_EQ(m->getAnimators().size(), 1u);
	EXPECT_EQ((*m->getAnimators().begin())->getType(), ESNAT_ROTATION);
	EXPECT_EQ(loaded->getSceneNodeFromName("debug"), nullptr);
	loaded->drop();
}

TEST_F(SceneFileTest, ParticleEffectLoadsAsItsParticleSystemNode)
{
	SceneFileWriter w;
	w.declaration().openScene().attributes({{"string", "Name", "effect"}});
	w.openNode("particleSystem");
	w.attributes({{"string", "Name", "sparks"}, {"vector3d", "Position", "0.000000, 1.000000, 0.000000"}});
	w.closeNode().closeScene();
	ASSERT_TRUE(load(Smgr, w));
	ISceneNode* ps = Smgr->getSceneNodeFromType(ESNT_PARTICLE_SYSTEM);
	ASSERT_NE(ps, nullptr);
	EXPECT_STREQ(ps->getName(), "sparks");
	EXPECT_EQ(ps->getPosition(), core::vector3df(0, 1, 0));
	EXPECT_STREQ(Smgr->getName(), "effect");
}

TEST_F(SceneFileTest, WhatTheWriterNeverWritesIsReadAsTheFormatSays)
{
	SceneFileWriter w;
	w.declaration().comment("before the root").openScene();
	// an unknown type creates nothing, nor anything nested in it
	w.openNode("hologram").openNode("empty").attributes({{"string", "Name", "lost"}}).closeNode().closeNode();
	// attributes inside an unknown element still belong to the node
	w.openNode("empty").open("extra").attributes({{"string", "Name", "tagged"}}).close("extra");
	// materials past the node's count are read and dropped; those not listed stay as they were
	w.openNode("testNode").attributes({{"string", "Name", "mat"}});
	w.list("materials", {{{"color", "Diffuse", "ff010203"}}, {{"color", "Diffuse", "ff040506"}},
							{{"color", "Diffuse", "ff070809"}}});
	w.closeNode();
	w.openNode("testNode").attributes({{"string", "Name", "partly"}});
	w.list("materials", {{{"color", "Diffuse", "ff0a0b0c"}}});
	w.closeNode();
	// the reader reports the end of an empty element, so an empty node holds nothing
	w.empty("node", {{"type", "empty"}});
	w.openNode("empty").attributes({{"string", "Name", "sibling"}}).closeNode();
	w.closeNode().closeScene();

	for (auto encoding : {SceneFileWriter::UTF8, SceneFileWriter::UTF16LE, SceneFileWriter::UTF16BE,
			 SceneFileWriter::UTF32LE, SceneFileWriter::UTF32BE})
	{
		SCOPED_TRACE(encoding);
		Log.clear();
		CSceneManager* m = manager();
		ASSERT_TRUE(load(m, w, encoding));
		EXPECT_TRUE(Log.contains("Could not create scene node of unknown type: hologram", ELL_INFORMATION));
		EXPECT_TRUE(Log.contains("Found unknown element in vezirari scene file: extra", ELL_INFORMATION));
		EXPECT_EQ(m->getSceneNodeFromName("lost"), nullptr);
		ISceneNode* tagged = m->getSceneNodeFromName("tagged");
		ASSERT_NE(tagged, nullptr);
		ISceneNode* mat = m->getSceneNodeFromName("mat");
		ASSERT_NE(mat, nullptr);
		EXPECT_EQ(mat->getParent(), tagged);
		EXPECT_EQ(mat->getMaterial(0)->getDiffuseColor(), video::fromARGB(0xff010203));
		EXPECT_EQ(mat->getMaterial(1)->getDiffuseColor(), video::fromARGB(0xff040506));
		ISceneNode* partly = m->getSceneNodeFromName("partly");
		ASSERT_NE(partly, nullptr);
		EXPECT_EQ(partly->getMaterial(0)->getDiffuseColor(), video::fromARGB(0xff0a0b0c));
		EXPECT_EQ(partly->getMaterial(1)->getDiffuseColor(), kvtest::testMaterial(video::EMT_SOLID).getDiffuseColor());
		ISceneNode* sibling = m->getSceneNodeFromName("sibling");
		ASSERT_NE(sibling, nullptr);
		EXPECT_EQ(sibling->getParent(), tagged);
		EXPECT_EQ(tagged->getChildren().size(), 4u);
		m->drop();
	}
}

TEST_F(SceneFileTest, DeepNestingIsCutAtItsLimitWithoutUsingTheStack)
{
	SceneFileWriter w;
	w.openScene();
	const int depth = 20000;
	for (int i = 0; i < depth; ++i)
		w.openNode("empty");
	for (int i = 0; i < depth; ++i)
		w.closeNode();
	w.openNode("empty").attributes({{"string", "Name", "after"}}).closeNode();
	w.closeScene();
	ASSERT_TRUE(load(Smgr, w));
	int levels = 0;
	for (ISceneNode* n = Smgr; !n->getChildren().empty(); n = *n->getChildren().begin())
		++levels;
	EXPECT_EQ(levels, 255);
	EXPECT_TRUE(Log.contains("Scene file nested too deeply, skipping its deeper nodes", ELL_WARNING));
	// what follows the skipped content is read in its place
	ASSERT_NE(Smgr->getSceneNodeFromName("after"), nullptr);
	EXPECT_EQ(Smgr->getSceneNodeFromName("after")->getParent(), Smgr);
}

TEST_F(SceneFileTest, FailuresAreReportedAndTheInstancesParameterIsRestored)
{
	EXPECT_FALSE(Smgr->loadScene("missing.scene"));
	EXPECT_TRUE(Log.contains("Unable to open scene file: missing.scene", ELL_ERROR));
	EXPECT_FALSE(Smgr->loadScene((io::IReadFile*)nullptr));
	EXPECT_FALSE(Smgr->saveScene((io::IWriteFile*)nullptr));
	EXPECT_FALSE(Smgr->saveScene("no-such-dir/x.scene"));

	// a write that fails is not a saved scene
	CFullDisk* full = new (EMH_DEFAULT) CFullDisk();
	EXPECT_FALSE(Smgr->saveScene(full));
	full->drop();
	// nor one that fails only when the stream hands its buffered bytes over
	EXPECT_FALSE(Smgr->saveScene("/dev/full"));

	Smgr->getParameters()->setAttribute("COLLADA_CreateSceneInstances", true);
	SceneFileWriter w;
	w.openScene().closeScene();
	EXPECT_TRUE(load(Smgr, w));
	EXPECT_TRUE(Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));

	// asset scenes come from the asset database; until it is there every name is unsupported
	std::vector<uint8_t> bytes = w.bytes();
	io::IReadFile* asset = FileSystem->createMemoryReadFile(bytes.data(), (s32)bytes.size(), "Level.BDAE", false);
	EXPECT_EQ(Smgr->loadColladaScene(asset), nullptr);
	asset->drop();
	EXPECT_TRUE(Log.contains("Could not load mesh, file format seems to be unsupported: Level.BDAE", ELL_ERROR));
	EXPECT_EQ(Smgr->loadColladaScene("missing.dae"), nullptr);
	EXPECT_TRUE(Log.contains("Could not load mesh, because file could not be opened.: missing.dae", ELL_ERROR));
}

TEST_F(SceneFileTest, TheFirstAnimatorFactoryThatKnowsATypeMakesIt)
{
	// a second factory that also knows "rotation", making an animator it marks
	class CMarkedRotations : public ISceneNodeAnimatorFactory
	{
	public:
		ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE t, ISceneNode* target) override
		{
			if (t != ESNAT_ROTATION)
				return nullptr;
			kvtest::CTestAnimator* a = new (EMH_DEFAULT) kvtest::CTestAnimator();
			a->Type = ESNAT_FOLLOW_SPLINE;
			target->addAnimator(a);
			return a;
		}
		ISceneNodeAnimator* createSceneNodeAnimator(const c8* name, ISceneNode* target) override
		{
			return std::string(name ? name : "") == "rotation" ? createSceneNodeAnimator(ESNAT_ROTATION, target)
			                                                   : nullptr;
		}
		u32 getCreatableSceneNodeAnimatorTypeCount() const override { return 1; }
		ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32) const override { return ESNAT_ROTATION; }
		const c8* getCreateableSceneNodeAnimatorTypeName(u32) const override { return "rotation"; }
		const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE) const override { return "rotation"; }
	};
	CMarkedRotations* second = new (EMH_DEFAULT) CMarkedRotations();
	Smgr->registerSceneNodeAnimatorFactory(second);
	second->drop();
	SceneFileWriter w;
	w.openScene().openNode("empty").list("animators", {{{"string", "Type", "rotation"}}, {{"string", "Type", "warp"}}});
	w.closeNode().closeScene();
	ASSERT_TRUE(load(Smgr, w));
	ISceneNode* n = *Smgr->getChildren().begin();
	ASSERT_EQ(n->getAnimators().size(), 1u);
	EXPECT_EQ((*n->getAnimators().begin())->getType(), ESNAT_ROTATION);
}
