#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CBillboardSceneNode.h"
#include "engine/collada/CCameraSceneNode.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CColladaFactory.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CForceSceneNode.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/loaders/CColladaBinaryFileLoader.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/xml/CAttributes.h"

#include "tests/engine/support/AssetTestSupport.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <sys/stat.h>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace
{

class ColladaConstructTest : public kvtest::AssetTest
{
protected:
	void TearDown() override
	{
		CColladaDatabase::OptimizeSceneNodes = false;
		AssetTest::TearDown();
	}
	static BdaeWriter::Node node(const std::string& id, std::vector<BdaeWriter::Instance> instances = {},
		std::vector<BdaeWriter::Node> children = {})
	{
		BdaeWriter::Node n;
		n.id = id;
		n.name = id + "-name";
		n.instances = std::move(instances);
		n.children = std::move(children);
		return n;
	}
	// an effect, two materials and two geometries of two buffers each
	static BdaeWriter base()
	{
		BdaeWriter w;
		w.effects.push_back({"fx"});
		w.materials = {{"m0"}, {"m1"}};
		BdaeWriter::Geometry g;
		g.id = "g";
		g.buffers = 2;
		g.box[3] = 5;
		w.geometries = {g, {"g1"}, {"skip", 1}};
		return w;
	}
	static BdaeWriter::Instance geometry(const std::string& url, std::vector<BdaeWriter::Binding> bindings = {})
	{
		return BdaeWriter::Instance{3, url, "", std::move(bindings)};
	}
	CRootSceneNode* build(const BdaeWriter& w, const std::string& name = "a.bdae")
	{
		writeFile(name, w.build());
		return dynamic_cast<CRootSceneNode*>(
			CColladaDatabase::constructScene(name.c_str(), false, &CColladaDatabase::DefaultFactory));
	}
	static scene::ISceneNode* child(scene::ISceneNode* n, u32 i = 0)
	{
		auto it = n->getChildren().begin();
		for (u32 k = 0; k < i && it != n->getChildren().end(); ++k)
			++it;
		return it == n->getChildren().end() ? nullptr : *it;
	}
};

TEST_F(ColladaConstructTest, NodesCarryTheirRecordsNameTransformAndChildren)
{
	BdaeWriter w = base();
	BdaeWriter::Node plain = node("plain");
	plain.translation[0] = 1;
	plain.scale[2] = 3;
	plain.scope = "scope";
	plain.userProperty = "prop";
	BdaeWriter::Node board = node("board", {geometry("#g1")});
	board.billboard = 1;
	w.withScene({plain, board, node("skipped", {geometry("#skip")})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	EXPECT_TRUE(root->PostLoaded);
	scene::ISceneNode* vs = child(root);
	ASSERT_NE(nullptr, vs);
	EXPECT_STREQ("visual scene", vs->getName());
	scene::ISceneNode* p = child(vs, 0);
	EXPECT_STREQ("plain-name", p->getName());
	EXPECT_STREQ("plain", p->getUID());
	EXPECT_STREQ("scope", p->getScopeID());
	EXPECT_STREQ("prop", static_cast<const char*>(p->getUserProperty()));
	EXPECT_EQ(core::vector3df(1, 0, 0), p->getPosition());
	EXPECT_EQ(core::vector3df(1, 1, 3), p->getScale());
	EXPECT_TRUE(p->getChildren().empty());
	scene::ISceneNode* b = child(vs, 1);
	EXPECT_EQ(scene::ESNT_COLLADA_NODE, b->getType());
	EXPECT_NE(nullptr, dynamic_cast<CBillboardSceneNode*>(b));
	ASSERT_EQ(1u, b->getChildren().size());
	EXPECT_NE(nullptr, dynamic_cast<CColladaMeshSceneNode*>(child(b)));
	// a geometry with a non-zero word yields nothing
	EXPECT_TRUE(child(vs, 2)->getChildren().empty());
	root->drop();
}

TEST_F(ColladaConstructTest, OptimisedNodesAreTheirSingleInstance)
{
	CColladaDatabase::OptimizeSceneNodes = true;
	BdaeWriter w = base();
	BdaeWriter::Node single = node("single", {geometry("#g1")}, {node("kid")});
	single.translation[1] = 4;
	w.withScene({single, node("two", {geometry("#g1"), geometry("#g1")}), node("missing", {geometry("#none")})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	scene::ISceneNode* vs = child(root);
	CColladaMeshSceneNode* mesh = dynamic_cast<CColladaMeshSceneNode*>(child(vs, 0));
	ASSERT_NE(nullptr, mesh);
	EXPECT_STREQ("single-name", mesh->getName());
	EXPECT_EQ(4.f, mesh->getPosition().Y);
	EXPECT_STREQ("kid-name", child(mesh)->getName());
	EXPECT_EQ(2u, child(vs, 1)->getChildren().size());
	// the single instance names no record: a plain node still carries the record
	scene::ISceneNode* fallback = child(vs, 2);
	ASSERT_NE(nullptr, fallback);
	EXPECT_STREQ("missing-name", fallback->getName());
	root->drop();
}

TEST_F(ColladaConstructTest, BindingsFillTheBuffersMaterialsAndSurplusOnesAreIgnored)
{
	BdaeWriter w = base();
	w.withScene({node("n", {geometry("#g", {{"", "", 1}, {"", "", 0}, {"", "", 1}}), geometry("#g1", {{"", "", 0}}),
					  geometry("#g1", {{"", "", 0}})})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	scene::ISceneNode* n = child(child(root));
	CColladaMeshSceneNode* a = dynamic_cast<CColladaMeshSceneNode*>(child(n, 0));
	CColladaMeshSceneNode* b = dynamic_cast<CColladaMeshSceneNode*>(child(n, 1));
	CColladaMeshSceneNode* c = dynamic_cast<CColladaMeshSceneNode*>(child(n, 2));
	ASSERT_TRUE(a && b && c);
	ASSERT_EQ(2u, a->getMesh()->Materials.size());
	EXPECT_STREQ("m1", a->getColladaMaterial(0)->getName());
	EXPECT_STREQ("m0", a->getColladaMaterial(1)->getName());
	EXPECT_EQ(2u, a->getMaterialCount());
	// one material object per id and scene, shared by the nodes
	EXPECT_EQ(a->getColladaMaterial(1), b->getColladaMaterial(0));
	EXPECT_EQ(b->getColladaMaterial(0), c->getColladaMaterial(0));
	EXPECT_EQ(2u, root->Materials.size());
	CMaterial* shared = b->getColladaMaterial(0);
	shared->grab();
	EXPECT_EQ(5, shared->getReferenceCount());
	root->drop();
	EXPECT_EQ(1, shared->getReferenceCount());
	shared->drop();
}

TEST_F(ColladaConstructTest, GeometriesOfOtherFilesLoadBesideTheAssetAndKeepTheirMaterialsFile)
{
	ASSERT_EQ(0, mkdir((Dir + "/lib").c_str(), 0755));
	BdaeWriter other = base();
	other.materials = {{"far"}};
	writeFile("lib/other.bdae", other.build());
	BdaeWriter w = base();
	BdaeWriter::Instance in = geometry("#g1", {{"other.bdae", "#far", 0}});
	in.file = "other.bdae";
	w.withScene({node("n", {in}), node("again", {in})});
	CRootSceneNode* root = build(w, "lib/a.bdae");
	ASSERT_NE(nullptr, root);
	EXPECT_EQ(2u, Cache->getFileCount());
	CColladaMeshSceneNode* mesh = dynamic_cast<CColladaMeshSceneNode*>(child(child(child(root))));
	ASSERT_NE(nullptr, mesh);
	EXPECT_STREQ("far", mesh->getColladaMaterial(0)->getName());
	// the mesh holds the other file: an unload without force leaves it
	EXPECT_EQ(2, Cache->unload("lib/other.bdae"));
	root->drop();
	EXPECT_EQ(3, Cache->unload("lib/other.bdae"));

	kvtest::CapturingLogger log;
	BdaeWriter broken = base();
	BdaeWriter::Instance lost = geometry("#nothing");
	lost.file = "other.bdae";
	BdaeWriter::Instance gone = geometry("#g");
	gone.file = "gone.bdae";
	broken.withScene({node("n", {lost, gone})});
	root = build(broken, "lib/b.bdae");
	ASSERT_NE(nullptr, root);
	EXPECT_TRUE(log.contains("Geometry not found: other.bdae", ELL_ERROR));
	EXPECT_TRUE(log.contains("nothing", ELL_ERROR));
	EXPECT_TRUE(log.contains("File not found: gone.bdae", ELL_ERROR));
	EXPECT_TRUE(child(child(root))->getChildren().empty());
	root->drop();
}

TEST_F(ColladaConstructTest, TheRootBindsCamerasSkinsAndParticleSystemsOnceTheTreeExists)
{
	BdaeWriter w = base();
	w.cameras = {{"cam", "#TARGET"}, {"free", ""}};
	w.lights = {{"light"}};
	w.controllers = {{0, "skin"}, {1, "morph", {0}, {1}}};
	w.emitters = {"emitter"};
	BdaeWriter::Force wind;
	wind.id = "wind";
	wind.kind = 1;
	const float values[7] = {1, 2, 0, 4, 5, 6, 7};
	std::memcpy(wind.params, values, sizeof(values));
	wind.params[2] = 9;
	w.forces = {wind};
	w.withScene({node("holder",
					  {{1, "#cam"}, {1, "#free"}, {4, "#light"}, {2, "#skin", "", {{"", "", 1}}}, {2, "#morph"},
						  {9, "#emitter", "", {{"", "", 1}}}, {10, "#wind"}},
					  {node("target")})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	ASSERT_EQ(2u, root->Cameras.size());
	CCameraSceneNode* cam = *root->Cameras.begin();
	ASSERT_NE(nullptr, cam->getTargetNode());
	EXPECT_STREQ("target", cam->getTargetNode()->getUID());
	EXPECT_EQ(nullptr, (*++root->Cameras.begin())->getTargetNode());
	EXPECT_EQ(1u, root->Lights.size());
	EXPECT_EQ(1u, root->MorphingMeshes.size());
	ASSERT_EQ(1u, root->SkinnedMeshes.size());
	CColladaSkinnedMesh* skin = *root->SkinnedMeshes.begin();
	EXPECT_EQ(1u, skin->getAttachCount());
	// added after post-load: bound at once, once
	CColladaSkinnedMesh* late = new CColladaSkinnedMesh(root->IRootSceneNode::Database, *CColladaDatabase(
		root->IRootSceneNode::Database).getController(0), 0, root, true, nullptr);
	root->addSkinnedMesh(late);
	EXPECT_EQ(1u, late->getAttachCount());
	EXPECT_EQ(1u, skin->getAttachCount());
	ASSERT_EQ(1u, root->ParticleSystems.size());
	CParticleSystemSceneNode* ps = *root->ParticleSystems.begin();
	EXPECT_NE(nullptr, ps->getParticleSystem());
	ASSERT_EQ(1u, ps->getMaterials().size());
	EXPECT_STREQ("m1", ps->getMaterials()[0]->getName());
	particle_system::CWindForceSceneNode* force = nullptr;
	for (auto it = child(child(root))->getChildren().begin(); it != child(child(root))->getChildren().end(); ++it)
		if (!force)
			force = dynamic_cast<particle_system::CWindForceSceneNode*>(*it);
	ASSERT_NE(nullptr, force);
	EXPECT_EQ(scene::makeNodeTypeCode('d', 'a', 'e', 'f'), static_cast<u32>(force->getType()));
	EXPECT_EQ(1.f, force->Params.Strength);
	EXPECT_EQ(2.f, force->Params.Decay);
	EXPECT_EQ(4.f, force->Params.Turbulence);
	EXPECT_EQ(6.f, force->Params.Scale);
	EXPECT_EQ(9, force->Params.Type);
	EXPECT_EQ(&force->getAbsoluteTransformation(), force->Params.Matrix);
	root->drop();
	late->drop();
}

TEST_F(ColladaConstructTest, AFreshRootAndOneWithoutFile)
{
	BdaeWriter w = base();
	w.scene = {{1, "#vs"}};
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	EXPECT_EQ(scene::makeNodeTypeCode('d', 'a', 'e', 'r'), static_cast<u32>(root->getType()));
	EXPECT_EQ(scene::EAC_FRUSTUM_BOX, root->getAutomaticCulling());
	EXPECT_EQ(1, root->AlwaysAnimate);
	EXPECT_TRUE(root->getChildren().empty());
	EXPECT_TRUE(root->PostLoaded);
	EXPECT_EQ(0u, root->Materials.size() + root->Images.size() + root->Cameras.size() + root->Lights.size());
	EXPECT_NE(nullptr, std::strstr(root->getUID(), "a.bdae"));
	root->drop();

	CRootSceneNode orphan{CColladaDatabase()};
	EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), orphan.BoundingBox);
	EXPECT_EQ(nullptr, orphan.getUID());
	io::CAttributes out;
	orphan.serializeAttributes(&out);
	EXPECT_STREQ("", out.getAttributeAsString("Source").c_str());
	// without a scene manager a root that animates only while seen counts as seen
	orphan.AlwaysAnimate = 0;
	kvtest::CTestAnimator* a = new kvtest::CTestAnimator();
	orphan.addAnimator(a);
	orphan.OnAnimate(10);
	EXPECT_EQ(0, a->Animated);
	orphan.OnRegisterSceneNode();
	EXPECT_EQ(1, a->Animated);
	EXPECT_EQ(10u, a->LastTime);
	a->drop();
	EXPECT_EQ(nullptr, CColladaDatabase().constructScene());
}

TEST_F(ColladaConstructTest, AHiddenRootAnimatesOnlyWhileItsBoxIsSeen)
{
	scene::CSceneManager* smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
	scene::ICameraSceneNode* camera =
		smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	smgr->setActiveCamera(camera);
	BdaeWriter w = base();
	w.withScene({node("n", {geometry("#g")})});
	CRootSceneNode* root = build(w);
	ASSERT_NE(nullptr, root);
	smgr->getRootSceneNode()->addChild(root);
	root->AlwaysAnimate = 0;
	kvtest::CTestAnimator* a = new kvtest::CTestAnimator();
	child(root)->addAnimator(a);
	root->setPosition(core::vector3df(0, 0, 50));
	root->OnAnimate(100);
	EXPECT_EQ(0, a->Animated);
	smgr->drawAll();
	EXPECT_EQ(1, a->Animated);
	EXPECT_EQ(100u, a->LastTime);
	root->setPosition(core::vector3df(0, 0, -500));
	root->OnAnimate(200);
	smgr->drawAll();
	EXPECT_EQ(1, a->Animated);
	a->drop();
	root->drop();
	smgr->drop();
}

TEST_F(ColladaConstructTest, TheAnimatorCarriesTracksImageSequencesAndEvents)
{
	BdaeWriter none = base();
	writeFile("none.bdae", none.build());
	EXPECT_EQ(nullptr, CColladaDatabase::constructAnimator("none.bdae", &CColladaDatabase::DefaultFactory));

	BdaeWriter w = base();
	w.images = {{"seq", "", 1, {"f0.png", "f1.png"}}, {"other", "", 2, {"g.png"}}};
	writeFile("seq.bdae", w.build());
	CSceneNodeAnimator* a = CColladaDatabase::constructAnimator("seq.bdae", &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, a);
	ASSERT_EQ(1u, a->getTrackCount());
	EXPECT_STREQ("CImageFileList", a->getTrack(0)->getName());
	EXPECT_EQ(nullptr, a->getEventsManager());
	a->drop();

	BdaeWriter::Animation move;
	move.target = "n";
	move.sources = {BdaeWriter::Source{{0, 100}}, BdaeWriter::Source{{0, 0, 0, 0, 0, 0, 0, 0}}};
	move.samplers = {BdaeWriter::Sampler{}};
	for (u32 type : {1u, 12u, 48u, 30u, 39u, 99u})
	{
		move.type = type;
		w.animations.push_back(move);
	}
	w.hasEvents = true;
	w.events = {{50, "step"}};
	writeFile("full.bdae", w.build());
	a = CColladaDatabase::constructAnimator("full.bdae", &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, a);
	ASSERT_EQ(6u, a->getTrackCount());
	const char* names[] = {"CPosition", "CPositionY", "CMaterialColor", "CFloat", "CVector3d", "CImageFileList"};
	for (u32 i = 0; i < 6; ++i)
		EXPECT_STREQ(names[i], a->getTrack(i)->getName()) << i;
	ASSERT_NE(nullptr, a->getEventsManager());
	kvtest::CapturingLogger log;
	a->updateTime(0);
	a->updateTime(60);
	EXPECT_TRUE(log.contains("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback: step"));
	a->drop();
}

TEST_F(ColladaConstructTest, AFactoryOverridingOneHookKeepsTheOthers)
{
	struct Factory : public CColladaFactory
	{
		scene::ISceneNode* createNode(const CColladaDatabase& db, SNode* n) override
		{
			++Made;
			return CColladaFactory::createNode(db, n);
		}
		int Made = 0;
	} factory;
	BdaeWriter w = base();
	w.withScene({node("a", {geometry("#g1")}, {node("b")})});
	writeFile("a.bdae", w.build());
	scene::ISceneNode* root = CColladaDatabase::constructScene("a.bdae", &factory);
	ASSERT_NE(nullptr, root);
	// the visual scene's group node and the two records
	EXPECT_EQ(3, factory.Made);
	EXPECT_NE(nullptr, dynamic_cast<CColladaMeshSceneNode*>(child(child(child(root)))));
	root->drop();
	EXPECT_EQ(nullptr, factory.createAnimation());

	scene::ISceneNode* single = CColladaDatabase::constructNode("a.bdae", "b", &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, single);
	EXPECT_STREQ("b-name", child(single)->getName());
	single->drop();
	EXPECT_EQ(nullptr, CColladaDatabase::constructNode("a.bdae", "none", &CColladaDatabase::DefaultFactory));
	EXPECT_EQ(nullptr, CColladaDatabase::constructScene("missing.bdae", &CColladaDatabase::DefaultFactory));
}

TEST_F(ColladaConstructTest, TheSceneManagerLoadsAssetScenesAndTheMeshLoaderHangsThem)
{
	scene::CSceneManager* smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
	BdaeWriter w = base();
	w.withScene({node("n")});
	writeFile("Scene.BDAE", w.build());
	writeFile("scene.bdae.old", w.build());
	scene::ISceneNode* loaded = smgr->loadColladaScene("Scene.BDAE");
	ASSERT_NE(nullptr, loaded);
	EXPECT_EQ(nullptr, loaded->getParent());
	loaded->drop();
	EXPECT_EQ(nullptr, smgr->loadColladaScene("missing.dae"));

	// every load through the mesh loader hangs one more copy of the scene
	EXPECT_EQ(nullptr, smgr->getMesh("scene.bdae.old"));
	EXPECT_EQ(nullptr, smgr->getMesh("scene.bdae.old"));
	EXPECT_EQ(2u, smgr->getRootSceneNode()->getChildren().size());
	// the loader takes ".bdae" anywhere in the name, as written
	scene::CColladaBinaryFileLoader loader(smgr, FileSystem);
	for (const char* name : {"a.bdae", "a.bdae.old", "a.bdaex", "x/a.bdae"})
		EXPECT_TRUE(loader.isALoadableFileExtension(name)) << name;
	for (const char* name : {"a.BDAE", "a.dae", "bdae"})
		EXPECT_FALSE(loader.isALoadableFileExtension(name)) << name;
	EXPECT_EQ(-1, ConvertMAX2BDAE(nullptr, nullptr));
	EXPECT_EQ(-1, ConvertDAE2BDAE("a.dae", "b.bdae"));
	smgr->drop();
}

} // namespace
