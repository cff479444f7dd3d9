// The model instance on the character written by the model fixtures.
#include "game/world/SceneObject.h"

#include "engine/batch/CBatchMesh.h"
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"
#include "game/world/ManualBatchCompileCallback.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectState.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/LODSelector.h"
#include "game/world/SceneAnimationSet.h"
#include "tests/game/support/ModelContent.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

using namespace ruv;
using scene::ISceneNode;

namespace
{

class SceneObjectTest : public kvtest::ModelContent
{
protected:
	std::unique_ptr<SceneObject> model()
	{
		std::unique_ptr<SceneObject> m(new SceneObject(ModelId));
		Smgr->getRootSceneNode()->addChild(m->root);
		m->root->updateAbsolutePosition(true);
		return m;
	}

	//! A model with walk and run loaded (set compiled) and trees for the flags; keys
	//! are interpolated whatever the step, so that poses read between keys.
	std::unique_ptr<SceneObject> animated(bool mixed, bool transition, bool motion = true)
	{
		std::unique_ptr<SceneObject> m = model();
		Walk = m->FindAndLoadAnim("char_walk_bdae");
		Run = m->FindAndLoadAnim("char_run_bdae");
		m->animationSet->Compile();
		m->InitAnimators(mixed, transition);
		m->ForceInterpolation(true);
		if (motion)
			m->InitMotion("Bip01", false, 0);
		return m;
	}

	ISceneNode* named(const SceneObject& m, const char* name) const { return m.root->getSceneNodeFromName(name); }

	scene::ICameraSceneNode* camera(const core::vector3df& at, const core::vector3df& target)
	{
		scene::ICameraSceneNode* cam = Smgr->getActiveCamera();
		if (!cam)
			cam = Smgr->addCameraSceneNode(nullptr, at, target);
		cam->setPosition(at);
		cam->setTarget(target);
		cam->updateAbsolutePosition(false);
		return cam;
	}

	int Walk = -1, Run = -1;
};

TEST_F(SceneObjectTest, ConstructionRemovesExporterNodesAndCollapsesUnnamedGroups)
{
	std::unique_ptr<SceneObject> m = model();
	for (const char* gone : {"Bone_x", "foot_Toe0", "a_PIVOT"})
		EXPECT_EQ(nullptr, named(*m, gone)) << gone;
	// the ambient light is gone, its named group stays
	core::array<ISceneNode*> lights;
	m->root->getSceneNodesFromType(scene::ESNT_LIGHT, lights);
	EXPECT_EQ(0u, lights.size());
	ASSERT_NE(nullptr, named(*m, "ambient"));
	// the collision box's mesh is gone, its named group stays
	ASSERT_NE(nullptr, named(*m, "Box01"));
	EXPECT_TRUE(named(*m, "Box01")->getChildren().empty());
	// the unnamed group at (1, 2, 3) is gone: the muzzle hangs under its former
	// parent with both translations summed
	ISceneNode* muzzle = named(*m, "muzzle");
	ASSERT_NE(nullptr, muzzle);
	EXPECT_EQ(scene::ESNT_COLLADA_NODE, muzzle->getParent()->getType());
	EXPECT_STREQ("visual scene", muzzle->getParent()->getName());
	EXPECT_EQ(core::vector3df(1, 2, 4), muzzle->getRelativeTransformation().getTranslation());
	// three meshes: no single mesh node; engine culling is off everywhere
	EXPECT_EQ(nullptr, m->singleMeshNode);
	EXPECT_EQ(scene::EAC_OFF, named(*m, "body")->getAutomaticCulling());
	// the group box holds the body quad and the levels at x = 5
	const core::aabbox3df box = m->root->getBoundingBox();
	EXPECT_LE(box.minCorner.X, -1.f);
	EXPECT_GE(box.maxCorner.X, 7.f);
}

TEST_F(SceneObjectTest, ModelWhoseFileCannotBeLoadedGetsAnEmptyRoot)
{
	SceneObject m(MissingId);
	ASSERT_NE(nullptr, m.root);
	EXPECT_EQ(scene::ESNT_COLLADA_ROOT, m.root->getType());
	EXPECT_TRUE(m.root->getChildren().empty());
	m.InitLOD();
	m.UpdateLOD();
	m.UpdateTex(3);
	m.InitMotion("Bip01", true, 0);
	EXPECT_EQ(-1, m.FindAnim("nothing_bdae"));
	m.SwitchAnim(3, 100, true);
	EXPECT_FALSE(m.Update(33));
}

TEST_F(SceneObjectTest, ContentClassesAreCachedAndClearedByAttaching)
{
	std::unique_ptr<SceneObject> m = model();
	ISceneNode* spine = named(*m, "Spine");
	ISceneNode* box = named(*m, "Box01");
	EXPECT_EQ(1, SceneObject::FindContent(m->root));
	EXPECT_EQ(1, SceneObject::FindContent(spine));
	EXPECT_EQ(4, SceneObject::FindContent(box));
	EXPECT_EQ(4u, reinterpret_cast<uintptr_t>(box->getGameData()) & 15);
	// the cache answers until attaching clears it under the affected top node
	ISceneNode* body = named(*m, "body");
	SceneObject::AttachNodeTo(body, box, true);
	EXPECT_EQ(box, body->getParent());
	EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(box->getGameData()) & 15);
	EXPECT_EQ(1, SceneObject::FindContent(box));
	// detaching from another parent does nothing; from its own, it goes to the scene's root
	SceneObject::DetachNodeFrom(body, spine, false);
	EXPECT_EQ(box, body->getParent());
	SceneObject::DetachNodeFrom(body, box, false);
	EXPECT_EQ(Smgr->getRootSceneNode(), body->getParent());
	// a parent outside any asset root: the walk stops below the scene's root
	ISceneNode* loose = Smgr->addEmptySceneNode();
	ISceneNode* leaf = Smgr->addEmptySceneNode(loose);
	ISceneNode* muzzle = named(*m, "muzzle");
	SceneObject::AttachNodeTo(muzzle, leaf, true);
	EXPECT_EQ(leaf, muzzle->getParent());
	// a node is never moved below itself
	SceneObject::AttachNodeTo(loose, leaf, true);
	EXPECT_EQ(Smgr->getRootSceneNode(), loose->getParent());
}

TEST_F(SceneObjectTest, NodeUtilitiesWalkTheWholeSubtree)
{
	std::unique_ptr<SceneObject> m = model();
	EXPECT_STREQ("l1_lo", m->FindNodeByPrefix("l")->getName());
	EXPECT_EQ(nullptr, m->FindNodeByPrefix("zz"));
	SceneObject::EnableDrawOverlay(m->root, true);
	EXPECT_EQ(16u, reinterpret_cast<uintptr_t>(named(*m, "body")->getGameData()) & 16);
	SceneObject::SetAdditive(m->root);
	SceneObject::EnableFog(m->root, true);
	ISceneNode* body = named(*m, "body")->getChildren().empty() ? named(*m, "body")
																  : *named(*m, "body")->getChildren().begin();
	ASSERT_GT(body->getMaterialCount(), 0u);
	EXPECT_EQ(video::EMT_TRANSPARENT_ADD_COLOR, body->getMaterial(0)->getMaterialType());
	// additive materials never take fog
	EXPECT_FALSE(body->getMaterial(0)->getFlag(video::EMF_FOG_ENABLE));
	SceneObject::DisableZBuffer(m->root);
	EXPECT_FALSE(body->getMaterial(0)->getFlag(video::EMF_ZBUFFER));
}

TEST_F(SceneObjectTest, AngleDeltasTakeTheShortWay)
{
	struct Case
	{
		float from, to, delta;
	} cases[] = {{6.0f, 0.2f, 0.4832f}, {0.2f, 6.0f, -0.4832f}, {-0.5f, 0.5f, 1.0f}, {7.0f, 0.5f, 0.0f - 0.2168f}};
	for (const Case& c : cases)
		EXPECT_NEAR(c.delta, GetAngleDeltaRad(c.from, c.to), 1e-3) << c.from << " " << c.to;
}

TEST_F(SceneObjectTest, DetailLevelFollowsTheDistanceInFrontOfTheCamera)
{
	std::unique_ptr<SceneObject> m = model();
	float distances[] = {0, 10};
	m->InitLOD(distances, 2);
	ASSERT_NE(nullptr, m->lodSelector);
	ASSERT_EQ(2, m->lodSelector->GetNumLevels());
	scene::ICameraSceneNode* cam = camera(core::vector3df(0, 0, -5), core::vector3df(0, 0, 0));
	cam->setFOV(0.8f);
	EXPECT_NEAR(0.76f * 25, m->GetFrontDistanceSQFromCamera(), 1e-3);
	m->UpdateLOD();
	EXPECT_EQ(0, m->lodSelector->GetCurrentLevel());
	camera(core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
	m->UpdateLOD();
	EXPECT_EQ(1, m->lodSelector->GetCurrentLevel());
	// behind the camera: level 0
	camera(core::vector3df(0, 0, -50), core::vector3df(0, 0, -100));
	EXPECT_EQ(-1, m->GetFrontDistanceSQFromCamera());
	m->UpdateLOD();
	EXPECT_EQ(0, m->lodSelector->GetCurrentLevel());
	// an invisible model keeps its level
	m->root->setVisible(false);
	camera(core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
	m->UpdateLOD();
	EXPECT_EQ(0, m->lodSelector->GetCurrentLevel());
	m->root->setVisible(true);
	m->SelectBiggestLOD();
	EXPECT_EQ(0, m->lodSelector->GetCurrentLevel());
	m->ResetLOD();
	EXPECT_EQ(-1, m->lodSelector->GetCurrentLevel());
	EXPECT_FALSE(named(*m, "l0_hi")->isVisible());
}

TEST_F(SceneObjectTest, BatchedModelWithoutSegmentsSkipsBindingAndRewrite)
{
	std::unique_ptr<SceneObject> m = model();
	scene::CBatchMesh<scene::SNodeSegment>* mesh = new (EMH_DEFAULT) scene::CBatchMesh<scene::SNodeSegment>();
	ManualBatchSceneNode* batch = new (EMH_DEFAULT) ManualBatchSceneNode(-1, mesh);
	mesh->drop();
	m->InitBatch(batch, Smgr);
	EXPECT_EQ(nullptr, m->InitSegmentGroup());
	float distances[] = {0, 10};
	m->InitLOD(distances, 2);
	scene::IMeshBuffer* b =
		static_cast<scene::IMeshSceneNode*>(m->lodSelector->GetMeshForLevel(0))->getMesh()->getMeshBuffer(0);
	EXPECT_EQ(nullptr, b->Binding);
	camera(core::vector3df(0, 0, -50), core::vector3df(0, 0, 0));
	m->UpdateLOD();
	EXPECT_EQ(1, m->lodSelector->GetCurrentLevel());
	batch->drop();
}

TEST_F(SceneObjectTest, BatchedDetailLevelsBindToTheSegmentAndRewriteIt)
{
	std::unique_ptr<SceneObject> m = model();
	// only the detail levels go into the batch, the most detailed one shown
	for (const char* hidden : {"Bip01", "Box01", "eye", "muzzle"})
		named(*m, hidden)->setVisible(false);
	m->InitLOD();
	m->SelectBiggestLOD();
	ASSERT_EQ(0, m->lodSelector->GetCurrentLevel());
	scene::CBatchMesh<scene::SNodeSegment>* mesh = new (EMH_DEFAULT) scene::CBatchMesh<scene::SNodeSegment>();
	ManualBatchSceneNode* batch = new (EMH_DEFAULT) ManualBatchSceneNode(-1, mesh);
	Smgr->getRootSceneNode()->addChild(batch);
	batch->drop();
	ManualBatchCompileCallback callback(Smgr);
	mesh->setCompileCallback(&callback);
	Smgr->update(0);
	batch->compile(m->root, false, 0x500000, 0xa0000);
	mesh->setCompileCallback(nullptr);
	batch->EndCompilation();
	m->InitBatch(batch, Smgr);
	const BatchSegmentGroup* group = m->InitSegmentGroup();
	ASSERT_NE(nullptr, group);
	ASSERT_EQ(1u, group->ids.size());
	float distances[] = {0, 10};
	m->InitLOD(distances, 2);
	scene::IMeshBuffer* levels[2];
	for (int i = 0; i < 2; ++i)
	{
		levels[i] =
			static_cast<scene::IMeshSceneNode*>(m->lodSelector->GetMeshForLevel(i))->getMesh()->getMeshBuffer(0);
		EXPECT_NE(nullptr, levels[i]->Binding) << i;
	}
	const BatchSegmentId id = group->ids[0];
	camera(core::vector3df(5, 0, -5), core::vector3df(5, 0, 0));
	m->UpdateLOD();
	ASSERT_EQ(0, m->lodSelector->GetCurrentLevel());
	camera(core::vector3df(5, 0, -50), core::vector3df(5, 0, 0));
	m->UpdateLOD();
	ASSERT_EQ(1, m->lodSelector->GetCurrentLevel());
	const scene::SNodeSegment* segment =
		static_cast<const scene::SNodeSegment*>(mesh->getSegmentData(id.batch, id.segment));
	ASSERT_NE(nullptr, segment);
	EXPECT_EQ(levels[1], segment->SourceBuffer);
	mesh->drop();
}

TEST_F(SceneObjectTest, TextureVariantsMoveQuantisedCoordinates)
{
	std::unique_ptr<SceneObject> m = model();
	m->InitLOD();
	scene::IMeshBuffer* b =
		static_cast<scene::IMeshSceneNode*>(m->lodSelector->GetMeshForLevel(0))->getMesh()->getMeshBuffer(0);
	ASSERT_EQ(video::EVT_COMPONENT_ARRAYS, b->getVertexType());
	video::S3DVertexComponentArrays* v = static_cast<video::S3DVertexComponentArrays*>(b->getVertices());
	const f32 u0 = v->TexCoord[0].Offset[0], v0 = v->TexCoord[0].Offset[1];
	m->UpdateTex(1);
	m->UpdateTex(3);
	EXPECT_FLOAT_EQ(u0 + 0.5f, v->TexCoord[0].Offset[0]);
	EXPECT_FLOAT_EQ(v0 + 0.5f, v->TexCoord[0].Offset[1]);
	m->UpdateTex(3);
	EXPECT_FLOAT_EQ(v0 + 0.5f, v->TexCoord[0].Offset[1]);
	m->UpdateTex(0);
	EXPECT_FLOAT_EQ(u0, v->TexCoord[0].Offset[0]);
}

TEST_F(SceneObjectTest, AnimationSetsShareFoldersAndLoadOnce)
{
	std::unique_ptr<SceneObject> a = model();
	std::unique_ptr<SceneObject> b = model();
	const int walk = a->FindAnim("char_walk_bdae");
	const int run = b->FindAnim("char_run_bdae");
	ASSERT_GT(walk, 0);
	ASSERT_GT(run, 0);
	EXPECT_EQ(a->animationSet, b->animationSet);
	SceneAnimationSet* set = a->animationSet;
	// self, walk, run and the listed but missing file; the text file is no animation
	EXPECT_EQ(4, set->GetNumAnims());
	EXPECT_EQ(0, set->FindAnim("self"));
	EXPECT_EQ(-1, set->FindAnim("char_walk"));
	EXPECT_EQ(-1, set->FindAnim("char_readme_txt"));
	for (int outside : {-2, -1, 99})
	{
		EXPECT_EQ(nullptr, set->GetAnim(outside)) << outside;
		EXPECT_EQ(nullptr, set->GetAnimName(outside)) << outside;
		EXPECT_EQ(0, set->GetAnimLength(outside)) << outside;
	}
	EXPECT_EQ(0, set->GetAnimLength(walk));
	set->LoadAnim(walk);
	set->LoadAnim(run);
	EXPECT_EQ(1000, set->GetAnimLength(walk));
	EXPECT_EQ(500, set->GetAnimLength(run));
	const int mixed = set->FindMixedAnim(walk, run);
	EXPECT_EQ(mixed, set->FindMixedAnim(walk, run));
	EXPECT_NE(mixed, set->FindMixedAnim(run, walk));
	EXPECT_STREQ("char_walk_bdae+char_run_bdae", set->GetAnimName(mixed));
	EXPECT_EQ(2, set->GetAnim(mixed)->kind);
	EXPECT_EQ(walk, set->GetAnim(mixed)->master);
	EXPECT_EQ(1000, set->GetAnimLength(mixed));
	EXPECT_EQ(-1, set->FindMixedAnim(walk, 99));
	// the damaged entry is read once and stays loaded without animation
	const int lost = set->FindAnim("char_lost_bdae");
	ASSERT_GT(lost, 0);
	set->LoadAnim(lost);
	set->LoadAnim(lost);
	EXPECT_EQ(1, set->GetAnim(lost)->kind);
	EXPECT_EQ(-1, set->GetAnim(lost)->firstAnimation);
	EXPECT_EQ(0, set->GetAnimLength(lost));
	// joined names that an entry cannot hold (127 characters) are refused
	int longer = mixed, last = mixed;
	for (int i = 0; i < 10 && longer != -1; ++i)
	{
		last = longer;
		longer = set->FindMixedAnim(longer, walk);
	}
	EXPECT_EQ(-1, longer);
	EXPECT_LE(std::strlen(set->GetAnimName(last)), 127u);
	EXPECT_GT(std::strlen(set->GetAnimName(last)) + std::strlen("+char_walk_bdae"), 127u);
}

TEST_F(SceneObjectTest, KeysAreInterpolatedOnlyBelowThirtyFramesASecondUnlessForcedOrMixing)
{
	std::unique_ptr<SceneObject> m = animated(true, false, false);
	m->ForceInterpolation(false);
	m->SwitchAnim(Walk, 0, true);
	const collada::ISceneNodeAnimator* top = m->GetCurrentAnimator();
	ASSERT_NE(nullptr, top);
	struct Case
	{
		int dt;
		bool interpolated;
	} cases[] = {{33, true}, {34, false}, {0, false}, {100, false}, {1, true}};
	for (const Case& c : cases)
	{
		m->Update(c.dt);
		EXPECT_EQ(c.interpolated ? 0 : 1, top->InterpolationMode) << c.dt;
	}
	// without interpolation a 100 ms step shows the key before it: Spine stays at 0
	m->SwitchAnim(Walk, 0, true);
	m->Update(100);
	EXPECT_EQ(0.f, named(*m, "Spine")->getPosition().X);
	m->ForceInterpolation(true);
	m->Update(100);
	EXPECT_NEAR(0.4f, named(*m, "Spine")->getPosition().X, 1e-4);
	m->ForceInterpolation(false);
	m->SwitchAnim(m->FindMixedAnim(Walk, Run), 0, true);
	m->Update(100);
	EXPECT_EQ(0, m->GetCurrentAnimator()->InterpolationMode);
}

TEST_F(SceneObjectTest, RootMotionMovesTheObjectNotTheModel)
{
	std::unique_ptr<SceneObject> m = animated(false, false);
	ASSERT_NE(nullptr, m->motionNode);
	m->SwitchAnim(Walk, 0, true);
	bool looped = false;
	for (int i = 0; i < 9; ++i)
		looped |= m->Update(100);
	EXPECT_FALSE(looped);
	// walk moves Bip01 10 units in 1000 ms: 1 unit per 100 ms step
	EXPECT_NEAR(1.f, m->motionDelta.Z, 1e-3);
	EXPECT_EQ(core::vector3df(0, 0, 0), m->motionNode->getPosition());
	EXPECT_NEAR(0.9f * 2, named(*m, "Spine")->getPosition().X, 1e-3);
	// across the loop the jump back to the start is not given to the object
	EXPECT_TRUE(m->Update(150));
	EXPECT_NEAR(1.f, m->motionDelta.Z, 1e-3);
	EXPECT_EQ(50, m->animationTime % 1000);
}

TEST_F(SceneObjectTest, ALoopingTimeKeepsItsPlaceInTheLoopHoweverLongItPlays)
{
	// steps as large as an animation speed from state data makes them: the time never runs past an int
	std::unique_ptr<SceneObject> m = animated(false, false, false);
	m->SwitchAnim(Walk, 0, true);
	m->Update(250);
	for (int i = 0; i < 4; ++i)
		m->Update(INT_MAX - 1000 + 1000 * (i % 2));
	EXPECT_GE(m->animationTime, 0);
	// the walk lasts 1000 ms: 250 + 2 × (INT_MAX - 1000) + 2 × INT_MAX, taken in its loop
	EXPECT_EQ(m->animationTime % 1000, (int)((250 + 4LL * INT_MAX - 2000) % 1000));
	EXPECT_NEAR(2 * (m->animationTime % 1000) / 1000.f, named(*m, "Spine")->getPosition().X, 0.07f);
}

TEST_F(SceneObjectTest, AnObjectsStateBlendsAndStepsItsModelWithinRangeAtAnySpeed)
{
	std::unique_ptr<SceneObject> m = animated(false, true, false);
	m->SwitchAnim(Walk, 0, true);
	GameObject o(GameObject::TYPE_OBJECT);
	o.Models[0] = o.Model = m.get();
	o.ModelCount = 1;
	o.SetAnimPrefix("char_");
	// a state of the data whose blend time and speed multiply past an int
	Structs::GameObjectState record{};
	record.type = 13;
	record.subAutomat = -1;
	record.animNames = const_cast<char*>("run");
	record.blendTime = 1000000000;
	record.speedPercent = 300;
	record.instructionCode = -1;
	StateAutomat machine(o, nullptr);
	GameObjectState state(machine, record, o);
	state.ResolveAnims(o);
	ASSERT_TRUE(state.HasAnim());
	o.SA_OnFocusGain(state, true);
	EXPECT_EQ(m->currentAnimation, Run);
	EXPECT_EQ(m->transitionTime, INT_MAX) << "the blend is clamped";
	// and a speed whose step runs past an int
	struct Case
	{
		float speed;
		int step;
	};
	for (const Case c : {Case{1e12f, INT_MAX}, Case{-1e12f, INT_MIN}, Case{std::nanf(""), 0}, Case{2.5f, 250}})
	{
		o.AnimSpeed = c.speed;
		EXPECT_EQ(o.AnimStep(100), c.step) << c.speed;
	}
	o.AnimSpeed = 1e12f;
	o.SA_OnUpdate(state, 100);
	EXPECT_GE(m->animationTime, 0);
	// an animation as long as an int holds still has frames
	EXPECT_EQ(GameObject::AnimFrame(100, INT_MAX), 3);
	o.Models[0] = o.Model = nullptr;
	o.ModelCount = 0;
}

TEST_F(SceneObjectTest, LoopOffClampsAndNeverReportsALoop)
{
	std::unique_ptr<SceneObject> m = animated(false, false, false);
	m->SwitchAnim(Walk, 0, true);
	m->SetAnimLoopEnabled(false);
	m->animationTime = 950;
	EXPECT_FALSE(m->Update(100));
	EXPECT_EQ(999, m->animationTime);
	EXPECT_FALSE(m->Update(100));
	EXPECT_EQ(999, m->animationTime);
	// an animation of length 0 stays at time 0, never -1
	m->SwitchAnim(-1, 0, true);
	m->SetAnimLoopEnabled(false);
	EXPECT_FALSE(m->Update(100));
	EXPECT_EQ(0, m->animationTime);
}

TEST_F(SceneObjectTest, TransitionsBlendTheCapturedPoseOut)
{
	std::unique_ptr<SceneObject> m = animated(true, true, false);
	// the first switch starts no transition
	m->SwitchAnim(Walk, 200, true);
	EXPECT_EQ(0, m->transitionTimeLeft);
	m->Update(500); // Spine x = 1
	m->SwitchAnim(Run, 200, true);
	EXPECT_EQ(200, m->transitionTimeLeft);
	ASSERT_NE(nullptr, m->treeSelector.transitionBlender);
	m->Update(50);
	EXPECT_FLOAT_EQ(0.25f, m->treeSelector.transitionBlender->Weights[0]);
	EXPECT_FLOAT_EQ(0.75f, m->treeSelector.transitionBlender->Weights[1]);
	// run at 50 ms: Spine x = -0.2; blended with the captured 1.0
	EXPECT_NEAR(0.25f * -0.2f + 0.75f * 1.f, named(*m, "Spine")->getPosition().X, 1e-3);
	for (int i = 0; i < 3; ++i)
		m->Update(50);
	EXPECT_EQ(nullptr, m->treeSelector.transitionBlender);
	EXPECT_EQ(0, m->treeSelector.current);
	EXPECT_NEAR(-0.8f, named(*m, "Spine")->getPosition().X, 1e-3);
}

TEST_F(SceneObjectTest, MixedAnimationsBlendByWeightAndTheFilterKeepsOtherNodes)
{
	std::unique_ptr<SceneObject> m = animated(true, false);
	const int mixed = m->FindMixedAnim(Walk, Run);
	m->SwitchAnim(mixed, 0, true);
	ASSERT_TRUE(m->IsInMixedAnim());
	m->SetMixedAnimWeight(0, 2, 2);
	m->Update(250);
	// walk: Spine 0.5; run: Spine -1; weights rewritten to halves
	EXPECT_NEAR(-0.25f, named(*m, "Spine")->getPosition().X, 1e-3);
	EXPECT_FLOAT_EQ(0.5f, m->treeSelector.mixBlender->Weights[0]);
	// with the motion filter only Bip01 is driven
	m->SetMotionFilterEnabled(true);
	m->Update(100);
	EXPECT_NEAR(-0.25f, named(*m, "Spine")->getPosition().X, 1e-3);
	EXPECT_NEAR(0.5f * 1.f + 0.5f * 4.f, m->motionDelta.Z, 1e-3);
}

TEST_F(SceneObjectTest, SwitchesTheModelCannotPlayAreIgnored)
{
	std::unique_ptr<SceneObject> m = animated(false, false, false);
	m->SwitchAnim(Walk, 0, true);
	m->SwitchAnim(99, 0, true);
	m->SwitchAnim(m->FindMixedAnim(Walk, Run), 0, true);
	EXPECT_EQ(Walk, m->currentAnimation);
	m->SetMixedAnimWeight(0, 1, 1);
	m->SwitchBackgroundAnim(Walk, 100);
	m->SetBackgroundMixedAnimWeight(0, 1, 1);
	EXPECT_EQ(-1, m->backgroundAnimation);
	EXPECT_EQ(-1, m->GetCurrentBackgroundAnimFrame());
	std::unique_ptr<SceneObject> bare(new SceneObject(ModelId));
	bare->SwitchAnim(2, 0, true);
	EXPECT_EQ(-1, bare->currentAnimation);
	EXPECT_FALSE(bare->Update(40));
}

TEST_F(SceneObjectTest, BackgroundAnimationPlaysUnderTheFilteredCurrentOne)
{
	std::unique_ptr<SceneObject> m = animated(false, false);
	m->InitBackgroundAnimators(false, false);
	m->SetMotionFilterEnabled(true);
	m->SwitchAnim(Run, 0, true);
	m->SwitchBackgroundAnim(Walk, 0);
	m->backgroundAnimationTime = 999;
	EXPECT_EQ(29, m->GetCurrentBackgroundAnimFrame());
	m->backgroundAnimationTime = 1001;
	EXPECT_EQ(0, m->GetCurrentBackgroundAnimFrame());
	EXPECT_EQ(Walk, m->GetCurrentBackgroundMasterAnim());
	m->backgroundAnimationTime = 400;
	m->UpdateBackgroundAnim(100);
	m->Update(100);
	// Spine follows walk at 500 ms (x = 1); Bip01 follows run (4 units per 100 ms)
	EXPECT_NEAR(1.f, named(*m, "Spine")->getPosition().X, 1e-3);
	EXPECT_NEAR(4.f, m->motionDelta.Z, 1e-3);
}

TEST_F(SceneObjectTest, PoseIsDrawnWhereTheAnimationPutsIt)
{
	std::unique_ptr<SceneObject> m = animated(false, false, false);
	SceneObject::DisableLighting(m->root);
	named(*m, "l0_hi")->setVisible(false);
	named(*m, "l1_lo")->setVisible(false);
	scene::ICameraSceneNode* cam = camera(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	cam->setFOV(core::PI / 2);
	cam->setAspectRatio(1);
	// pixel columns looking at x = -0.7, 1.2 and 2.6 units at 15 units, -0.5, 0.8 and 1.7
	// at 10 (the device's landscape turn shows world +x toward column 0 of the read-back)
	const int left = Side - 1 - 30, right = Side - 1 - 34, outside = Side - 1 - 37, row = Side / 2;
	m->SwitchAnim(Walk, 0, true);
	m->Update(0);
	frame();
	// the body's unit square at the origin, 10 units before the camera
	EXPECT_GT(pixel(left, row).r, 128) << pixel(left, row);
	EXPECT_GT(pixel(right, row).r, 128) << pixel(right, row);
	EXPECT_EQ(0, pixel(outside, row).r);
	// half a second on: the body is 1 unit to the side and 5 units further away
	m->Update(500);
	frame();
	EXPECT_EQ(0, pixel(left, row).r) << pixel(left, row);
	EXPECT_GT(pixel(right, row).r, 128) << pixel(right, row);
	EXPECT_EQ(0, pixel(outside, row).r) << pixel(outside, row);
}

TEST_F(SceneObjectTest, BlenderThatDoesNotFitTheSharedBufferUsesItsOwn)
{
	std::unique_ptr<SceneObject> m = animated(true, false, false);
	SceneAnimationSet* set = m->animationSet;
	core::array<u8>* shared = set->GetBlendingBuffer(0, nullptr);
	const u32 size = shared->size();
	ASSERT_GT(size, 0u);
	const u8* before = shared->const_pointer();
	// a blender of three inputs needs more than the buffer sized for two
	CustomSceneNodeAnimatorBlender* wide = new (EMH_DEFAULT) CustomSceneNodeAnimatorBlender();
	for (int i = 0; i < 3; ++i)
	{
		CustomSceneNodeAnimatorSet* child = set->CreateSceneNodeAnimatorSet();
		child->onBind(m->root);
		wide->addAnimator(child);
		child->drop();
	}
	wide->compile(set->GetBlendingBuffer(0, wide));
	EXPECT_EQ(size, shared->size());
	EXPECT_EQ(before, shared->const_pointer());
	EXPECT_TRUE(wide->getValueBlock(0) < before || wide->getValueBlock(0) >= before + size);
	// the model's own mixed tree still blends in the shared buffer
	m->SwitchAnim(m->FindMixedAnim(Walk, Run), 0, true);
	m->SetMixedAnimWeight(0, 1, 1);
	m->Update(250);
	EXPECT_NEAR(-0.25f, named(*m, "Spine")->getPosition().X, 1e-3);
	wide->drop();
}

} // namespace
