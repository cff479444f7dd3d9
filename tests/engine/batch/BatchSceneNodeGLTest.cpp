// Batch meshes compiled through the GL ES driver and batch scene nodes drawn through it,
// checked against the same nodes drawn one by one.
#include "engine/batch/CBatchMesh.h"
#include "engine/batch/CBatchSceneNode.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/CMeshSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/gl/CommonGLDriverTables.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

#include <vector>

using namespace ruv;
using namespace ruv::scene;
using namespace ruv::video;

namespace kvtest
{
namespace
{

//! Notes the node drawn for every compiled segment.
struct CNodeRecorder : public IBatchCompileCallback
{
	explicit CNodeRecorder(ISceneManager* smgr) : Smgr(smgr) {}
	void operator()(IBatchList* list, u32 batch, u32 segment, const SCompileInfo&) override
	{
		static_cast<SNodeSegment*>(list->getSegmentData(batch, segment))->Node = Smgr->getCurrentRenderedNode();
	}
	ISceneManager* Smgr;
};

struct CSortRecorder : public IBatchSortCallback
{
	void operator()(IBatchMesh*, u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment) override
	{
		Moves.push_back({oldBatch, oldSegment, newBatch, newSegment});
	}
	std::vector<std::vector<u32> > Moves;
};

SMaterial unlit(E_MATERIAL_TYPE type = EMT_SOLID, bool cull = false)
{
	SMaterial m;
	m.setMaterialType(type);
	m.setFlag(EMF_LIGHTING, false);
	m.setFlag(EMF_BACK_FACE_CULLING, cull);
	return m;
}

//! A flat square of n × n quads facing the camera, in one colour.
SMeshBuffer* gridBuffer(f32 size, u32 n, SColor color, const SMaterial& m)
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (u32 y = 0; y <= n; ++y)
		for (u32 x = 0; x <= n; ++x)
			b->Vertices.push_back(S3DVertex(size * ((f32)x / n - 0.5f), size * ((f32)y / n - 0.5f), 0, 0, 0, -1,
				color, 0, 0));
	for (u32 y = 0; y < n; ++y)
		for (u32 x = 0; x < n; ++x)
		{
			const u16 i = (u16)(y * (n + 1) + x);
			for (u16 k : {i, (u16)(i + 1), (u16)(i + n + 2), i, (u16)(i + n + 2), (u16)(i + n + 1)})
				b->Indices.push_back(k);
		}
	b->recalculateBoundingBox();
	b->Material = m;
	return b;
}

SMesh* meshOf(SMeshBuffer* b)
{
	SMesh* m = new (EMH_DEFAULT) SMesh();
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	return m;
}

class BatchSceneNodeGLTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		os::Timer::setTime(0);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		Camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
		Group = Smgr->addEmptySceneNode();
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		GLDriverTest::TearDown();
	}

	//! One frame: a tick of the frame counter, the scene drawn, the draws it made.
	u32 frame()
	{
		os::Timer::tick();
		Driver->setClearColor(SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(ECBF_COLOR | ECBF_DEPTH);
		Smgr->update(0);
		CGLCallCounter counter;
		Smgr->drawAll();
		const u32 draws = counter.drawCalls();
		Driver->endScene();
		expectNoGLError("frame");
		return draws;
	}

	//! The scene of the tests: cubes, spheres and meshes in two solid materials, and cubes
	//! and spheres in "trans_add", spread over the view under Group.
	void populate()
	{
		const SMaterial a = unlit(EMT_SOLID, false);
		const SMaterial b = unlit(EMT_SOLID, true);
		const SMaterial t = unlit(EMT_TRANSPARENT_ADD_COLOR, false);
		for (int i = 0; i < 54; ++i)
		{
			const core::vector3df at((f32)(i % 9) * 14 - 56, (f32)(i / 9) * 14 - 35, (f32)(i % 5) * 6);
			ISceneNode* n = nullptr;
			switch (i % 3)
			{
			case 0:
				n = Smgr->addCubeSceneNode(8, Group, i, at, core::vector3df(0.3f, 0.5f, 0));
				*n->getMaterial(0) = (i % 4 == 3) ? t : (i % 2) ? b : a;
				break;
			case 1:
				n = Smgr->addSphereSceneNode(5, 8, Group, i, at);
				*n->getMaterial(0) = (i % 4 == 1) ? t : (i % 2) ? a : b;
				break;
			default:
			{
				SMesh* m = meshOf(gridBuffer(10, 2, SColor(255, 40 + 3 * i, 200 - 2 * i, 90), (i % 4 == 2) ? b : a));
				n = Smgr->addMeshSceneNode(m, Group, i, at);
				m->drop();
			}
			}
			Nodes.push_back(n);
		}
	}

	CBatchSceneNode<SNodeSegment>* compileGroup(CNodeRecorder* recorder = nullptr)
	{
		CBatchMesh<SNodeSegment>* mesh = new (EMH_DEFAULT) CBatchMesh<SNodeSegment>();
		mesh->setCompileCallback(recorder);
		CBatchSceneNode<SNodeSegment>* node = new (EMH_DEFAULT) CBatchSceneNode<SNodeSegment>(-1, mesh, false);
		mesh->drop();
		Smgr->getRootSceneNode()->addChild(node);
		node->drop();
		Smgr->update(0);
		node->compile(Group, false, 0x500000, 0xa0000);
		mesh->setCompileCallback(nullptr);
		return node;
	}

	void expectSameFrame(const std::vector<RGBA>& want, const std::vector<RGBA>& got, const char* what)
	{
		ASSERT_EQ(want.size(), got.size());
		u32 differ = 0;
		for (size_t i = 0; i < want.size(); ++i)
			if (!near(want[i], got[i], 1) && differ++ < 5)
				ADD_FAILURE() << what << ": pixel " << i % surfaceWidth() << "," << i / surfaceWidth() << " "
							  << want[i] << " != " << got[i];
		EXPECT_EQ(0u, differ) << what;
	}

	CSceneManager* Smgr = nullptr;
	ICameraSceneNode* Camera = nullptr;
	ISceneNode* Group = nullptr;
	std::vector<ISceneNode*> Nodes;
};

TEST_F(BatchSceneNodeGLTest, CompiledFrameEqualsTheNodesDrawnOneByOneWithOneDrawPerBatchOrRun)
{
	populate();
	frame();
	const std::vector<RGBA> single = readPixels();
	u32 shown = 0;
	for (const RGBA& p : single)
		shown += (p.r || p.g || p.b) ? 1 : 0;
	ASSERT_GT(shown, 1000u) << "the scene is in view";

	CBatchSceneNode<SNodeSegment>* batch = compileGroup();
	ASSERT_TRUE(batch->isVisible());
	IBatchMesh* mesh = batch->getBatchMesh();
	ASSERT_GE(mesh->getBatchCount(), 3u);
	EXPECT_GE(batch->getSolidBatchCount(), 2u);
	EXPECT_LT(batch->getSolidBatchCount(), mesh->getBatchCount());
	Group->setVisible(false);

	const u32 draws = frame();
	expectSameFrame(single, readPixels(), "batched");
	// every solid batch is whole in view: one draw each; the transparent segments of the one
	// trans_add batch lie at distinct distances with nothing of another node between them
	const u32 solid = batch->getSolidBatchCount();
	EXPECT_EQ(solid + (mesh->getBatchCount() - solid), draws);
}

TEST_F(BatchSceneNodeGLTest, HidingASegmentRemovesExactlyItsPixelsAndTheCacheRebuildsOnlyOnChange)
{
	populate();
	CNodeRecorder recorder(Smgr);
	CBatchSceneNode<SNodeSegment>* batch = compileGroup(&recorder);
	IBatchMesh* mesh = batch->getBatchMesh();
	Group->setVisible(false);

	// a solid mesh node's segment
	ISceneNode* victim = Nodes[5];
	SNodeSegment* record = nullptr;
	for (u32 b = 0; b < batch->getSolidBatchCount() && !record; ++b)
		for (u32 s = 0; s < mesh->getSegmentCount(b); ++s)
			if (static_cast<SNodeSegment*>(mesh->getSegmentData(b, s))->Node == victim)
				record = static_cast<SNodeSegment*>(mesh->getSegmentData(b, s));
	ASSERT_NE(nullptr, record);

	frame();
	const u32 rebuilt = batch->getCacheRebuildCount();
	record->Enabled = false;
	frame();
	EXPECT_EQ(rebuilt + 1, batch->getCacheRebuildCount()) << "one change rebuilds once";
	const std::vector<RGBA> without = readPixels();
	frame();
	EXPECT_EQ(rebuilt + 1, batch->getCacheRebuildCount()) << "an unchanged frame rebuilds nothing";
	expectSameFrame(without, readPixels(), "cached partial draw");

	// the nodes one by one without the victim
	batch->setVisible(false);
	Group->setVisible(true);
	victim->setVisible(false);
	frame();
	expectSameFrame(readPixels(), without, "without the hidden segment");

	// the partial draw without the cache draws the same from a scratch list
	Group->setVisible(false);
	batch->setVisible(true);
	batch->setVisibleIndexCache(false);
	frame();
	expectSameFrame(without, readPixels(), "uncached partial draw");
}

TEST_F(BatchSceneNodeGLTest, ConsecutiveTransparentSegmentsOfOneBatchDrawAsOneRun)
{
	// trans_add and vertex-alpha cubes, far to near: X X Y X, then another node's cube
	const SMaterial x = unlit(EMT_TRANSPARENT_ADD_COLOR);
	const SMaterial y = unlit(EMT_TRANSPARENT_VERTEX_ALPHA);
	const f32 depths[4] = {90, 80, 70, 60};
	const SMaterial* mats[4] = {&x, &x, &y, &x};
	for (int i = 0; i < 4; ++i)
		*Smgr->addCubeSceneNode(6, Group, i, core::vector3df((f32)i * 3, 0, depths[i]))->getMaterial(0) = *mats[i];
	CBatchSceneNode<SNodeSegment>* batch = compileGroup();
	IBatchMesh* mesh = batch->getBatchMesh();
	ASSERT_EQ(2u, mesh->getBatchCount());
	EXPECT_EQ(0u, batch->getSolidBatchCount());
	EXPECT_EQ(4u, mesh->getSegmentCount(0) + mesh->getSegmentCount(1));
	Group->setVisible(false);
	*Smgr->addCubeSceneNode(6, nullptr, 9, core::vector3df(0, 0, 50))->getMaterial(0) = x;
	// the two far X segments together, Y, the near X alone, then the other node
	EXPECT_EQ(4u, frame());
}

TEST_F(BatchSceneNodeGLTest, MeshNodesCompileTheirTransparentBuffersToo)
{
	// a transparent mesh, and a mesh of a solid and a transparent buffer, side by side
	SMesh* clear = meshOf(gridBuffer(20, 2, SColor(255, 0, 90, 200), unlit(EMT_TRANSPARENT_ADD_COLOR)));
	SMesh* mixed = meshOf(gridBuffer(20, 2, SColor(255, 200, 60, 0), unlit()));
	SMeshBuffer* over = gridBuffer(10, 1, SColor(255, 0, 120, 40), unlit(EMT_TRANSPARENT_ADD_COLOR));
	for (u32 i = 0; i < over->Vertices.size(); ++i)
		over->Vertices[i].Pos.Z = -1;
	mixed->addMeshBuffer(over);
	over->drop();
	Smgr->addMeshSceneNode(clear, Group, 1, core::vector3df(-15, 0, 0));
	Smgr->addMeshSceneNode(mixed, Group, 2, core::vector3df(15, 0, 0));
	clear->drop();
	mixed->drop();
	frame();
	const std::vector<RGBA> single = readPixels();

	CBatchSceneNode<SNodeSegment>* batch = compileGroup();
	IBatchMesh* mesh = batch->getBatchMesh();
	EXPECT_EQ(1u, batch->getSolidBatchCount());
	u32 segments = 0;
	for (u32 b = 0; b < mesh->getBatchCount(); ++b)
		segments += mesh->getSegmentCount(b);
	EXPECT_EQ(3u, segments) << "every buffer of both nodes, once";
	Group->setVisible(false);
	frame();
	expectSameFrame(single, readPixels(), "batched");
}

TEST_F(BatchSceneNodeGLTest, SortPutsStaticSegmentsFirstAndRepacksFromACopy)
{
	// one material: a tracked buffer of 5 vertices, then static ones of 5 and 20
	const SMaterial a = unlit();
	SMeshBuffer* tracked = gridBuffer(4, 1, SColor(255, 255, 0, 0), a);
	tracked->Vertices.push_back(tracked->Vertices[0]);
	tracked->BatchTracking = true;
	SMeshBuffer* small = gridBuffer(4, 1, SColor(255, 0, 255, 0), a);
	small->Vertices.push_back(small->Vertices[3]);
	SMeshBuffer* big = gridBuffer(8, 3, SColor(255, 0, 0, 255), a);
	big->Vertices.set_used(20);
	for (SMeshBuffer* b : {tracked, small, big})
		for (u32 i = 0; i < b->Vertices.size(); ++i)
			b->Vertices[i].Pos.Z = (f32)(b == small ? 1 : b == big ? 2 : 0);
	const u32 drop3x3 = big->Indices.size();
	big->Indices.set_used(drop3x3 - 12);

	CBatchMesh<SBoundedSegment>* mesh = new (EMH_DEFAULT) CBatchMesh<SBoundedSegment>();
	CSortRecorder sorted;
	mesh->setSortCallback(&sorted);
	CBatchListCompileData data(mesh, 65536, 8192);
	Driver->beginCompile(&data);
	for (SMeshBuffer* b : {tracked, small, big})
	{
		Driver->setMaterial(b->Material);
		Driver->drawMeshBuffer(b);
	}
	Driver->endCompile();
	ASSERT_EQ(1u, mesh->getBatchCount());
	ASSERT_EQ(3u, mesh->getSegmentCount(0));

	EXPECT_EQ(1u, mesh->sort(Driver));
	EXPECT_EQ(1u, mesh->getTrackedBatchCount());
	// [tracked 0-5, static 5-10, static 10-30] partitions into [static 10-30, static 5-10, tracked]
	const SBoundedSegment* r[3];
	for (u32 s = 0; s < 3; ++s)
		r[s] = static_cast<const SBoundedSegment*>(mesh->getSegmentData(0, s));
	EXPECT_EQ(0u, r[0]->VertexStart);
	EXPECT_EQ(20u, r[0]->VertexEnd);
	EXPECT_EQ(20u, r[1]->VertexStart);
	EXPECT_EQ(25u, r[1]->VertexEnd);
	EXPECT_EQ(25u, r[2]->VertexStart);
	EXPECT_EQ(tracked, r[2]->SourceBuffer);
	EXPECT_EQ(&tracked->getBoundingBox(), r[2]->SegmentBox);
	// every index still names the vertex data it named: each segment's triangles lie in its own plane
	CBatchBuffer* buffer = mesh->getBuffer(0);
	const f32 planes[3] = {2, 1, 0};
	for (u32 s = 0; s < 3; ++s)
	{
		u32 first = 0, end = 0;
		mesh->getSegmentIndexRange(0, s, first, end);
		EXPECT_EQ(s == 0 ? 42u : 6u, end - first) << s;
		for (u32 i = first; i < end; ++i)
		{
			const u16 v = buffer->getIndices()[i];
			EXPECT_GE(v, r[s]->VertexStart);
			EXPECT_LT(v, r[s]->VertexEnd);
			EXPECT_EQ(planes[s], buffer->getPosition(v)->Z) << "segment " << s << " index " << i;
		}
	}
	EXPECT_EQ((std::vector<std::vector<u32> >{{0, 2, 0, 0}, {0, 0, 0, 2}}), sorted.Moves);
	// the driver now writes the tracked buffer's vertices into its new place
	IBatchBinding* binding = tracked->Binding->getBatchBinding();
	ASSERT_NE(nullptr, binding);
	EXPECT_EQ(mesh, binding->BatchList);
	EXPECT_EQ(2u, binding->SegmentId);
	// a static buffer keeps no binding naming the list
	EXPECT_TRUE(!small->Binding || !small->Binding->getBatchBinding()->BatchList);

	const s32 refs = tracked->getReferenceCount();
	mesh->drop();
	EXPECT_EQ(refs - 1, tracked->getReferenceCount()) << "the list held the tracked source";
	EXPECT_EQ(nullptr, binding->BatchList) << "and unhooked its binding";
	for (SMeshBuffer* b : {tracked, small, big})
		b->drop();
}

TEST_F(BatchSceneNodeGLTest, TrackedBufferWrittenThroughItsKeptProcessBufferMovesAndItsBoxFollowsNextFrame)
{
	SMeshBuffer* moving = gridBuffer(20, 1, SColor(255, 255, 255, 255), unlit());
	moving->BatchTracking = true;
	SMesh* m = meshOf(moving);
	Smgr->addMeshSceneNode(m, Group);
	CBatchSceneNode<SNodeSegment>* batch = compileGroup();
	Group->setVisible(false);
	const int cx = surfaceWidth() / 2, cy = surfaceHeight() / 2;
	frame();
	EXPECT_NE(0, pixel(cx, cy).r);

	// the driver's kept process buffer of a compiled buffer is its segment in the batch
	S3DVertexComponentArrays arrays;
	std::memset(&arrays, 0, sizeof(arrays));
	EXPECT_EQ((u32)gldriver::EPBR_READY_IN_BATCH, Driver->getProcessBuffer(0, 4, EVA_POSITION, EPBT_KEPT, arrays,
		&moving->Binding, true));
	for (u32 i = 0; i < 4; ++i)
		reinterpret_cast<core::vector3df*>((u8*)arrays.Position.Data + i * arrays.Position.Stride)->X += 60;
	// another range than the segment's gives no buffer
	EXPECT_EQ((u32)gldriver::EPBR_NO_BUFFER, Driver->getProcessBuffer(0, 3, EVA_POSITION, EPBT_KEPT, arrays,
		&moving->Binding, true));
	moving->BoundingBox = core::aabbox3df(50, -10, 0, 70, 10, 0);
	EXPECT_EQ(core::aabbox3df(-10, -10, 0, 10, 10, 0), batch->getBoundingBox()) << "the same frame";
	frame();
	EXPECT_EQ(0, pixel(cx, cy).r);
	EXPECT_EQ(core::aabbox3df(50, -10, 0, 70, 10, 0), batch->getBoundingBox());

	// a hidden source hides its segment
	moving->Visible = false;
	EXPECT_EQ(0u, frame());
	m->drop();
}

TEST_F(BatchSceneNodeGLTest, SegmentCullingFollowsTheSavedTestAndTheFrustum)
{
	populate();
	CBatchSceneNode<SNodeSegment>* batch = compileGroup();
	Group->setVisible(false);
	frame();
	const std::vector<RGBA> all = readPixels();

	const struct
	{
		const char* name;
		s32 value;
		bool shows;
	} cases[] = {{"false", 0, true}, {"box", 1, true}, {"frustum_box", 2, true}, {"frustum_sphere", 3, false},
		{"frustum_box_3", 4, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		io::CAttributes a;
		batch->serializeAttributes(&a);
		a.setAttribute("SegmentAutomaticCulling", c.name);
		batch->deserializeAttributes(&a);
		EXPECT_EQ(c.value, batch->getSegmentAutomaticCulling());
		const u32 draws = frame();
		EXPECT_EQ(c.shows, draws > 0);
		if (c.shows)
			expectSameFrame(all, readPixels(), c.name);
	}

	// compiled information built again: the segments' boxes are made anew, not left on the old ones
	const u32 boxes = batch->getOwnBoxCount();
	ASSERT_NE(0u, boxes);
	batch->postCompile();
	EXPECT_EQ(boxes, batch->getOwnBoxCount());
	batch->setSegmentAutomaticCulling(EAC_FRUSTUM_BOX);
	frame();
	expectSameFrame(all, readPixels(), "after a second postCompile");

	// looking away, the plane test leaves nothing of the scene
	batch->setSegmentAutomaticCulling(EAC_FRUSTUM_BOX);
	batch->setBatchAutomaticCulling(EAC_OFF);
	Camera->setTarget(core::vector3df(0, 0, -200));
	EXPECT_EQ(0u, frame());
}

} // namespace
} // namespace kvtest

namespace kvtest
{
namespace
{

struct CContentRecorder : public IBatchSegmentContentUpdateCallback
{
	void operator()(IBatchMesh*, u32 batch, u32 segment, bool vertices, bool indices) override
	{
		Calls.push_back({batch, segment, vertices, indices});
	}
	std::vector<std::vector<u32> > Calls;
};

class BatchMeshGLTest : public GLDriverTest
{
protected:
	//! Compiles the buffers, one material, into a new batch mesh.
	CBatchMesh<SBoundedSegment>* compile(std::vector<IMeshBuffer*> buffers)
	{
		CBatchMesh<SBoundedSegment>* mesh = new (EMH_DEFAULT) CBatchMesh<SBoundedSegment>();
		CBatchListCompileData data(mesh, 65536, 8192);
		Driver->beginCompile(&data);
		for (IMeshBuffer* b : buffers)
		{
			Driver->setMaterial(b->getMaterial());
			Driver->drawMeshBuffer(b);
		}
		Driver->endCompile();
		mesh->sort(Driver);
		return mesh;
	}
};

TEST_F(BatchMeshGLTest, SegmentContentIsRewrittenInTheBatchLayoutOrRefusedWhenItDoesNotFit)
{
	SMeshBuffer* quad = gridBuffer(4, 1, SColor(255, 255, 0, 0), unlit());
	SMeshBuffer* next = gridBuffer(4, 1, SColor(255, 0, 255, 0), unlit());
	for (u32 i = 0; i < 4; ++i)
		next->Vertices[i].Pos.X += 100;
	CBatchMesh<SBoundedSegment>* mesh = compile({quad, next});
	CContentRecorder recorder;
	mesh->setSegmentContentUpdateCallback(&recorder);
	ASSERT_EQ(2u, mesh->getSegmentCount(0));

	// sources of vertex type 3: a triangle and a buffer of 9 vertices, from other batches
	SMeshBuffer* tri = gridBuffer(2, 1, SColor(255, 0, 0, 255), unlit());
	tri->Vertices[0].Pos = core::vector3df(7, 8, 9);
	tri->Indices.set_used(3);
	SMeshBuffer* nine = gridBuffer(2, 2, SColor(255, 0, 0, 255), unlit());
	CBatchMesh<SBoundedSegment>* triMesh = compile({tri});
	CBatchMesh<SBoundedSegment>* nineMesh = compile({nine});
	CBatchBuffer* triSource = triMesh->getBuffer(0);
	ASSERT_EQ(4u, triSource->getVertexCount());

	// the batch quantised to 16-bit positions: content is written in that layout
	mesh->getBuffer(0)->quantizeComponents(false, true);
	core::aabbox3df nextBefore;
	mesh->getSegmentBoundingBox(0, 1, nextBefore);

	mesh->updateSegmentContent(0, 0, nineMesh->getBuffer(0), 0xFFFFFFFFu, true, false);
	mesh->updateSegmentContent(0, 0, quad, 0xFFFFFFFFu, false, false);
	EXPECT_TRUE(recorder.Calls.empty()) << "9 vertices in a space of 4, and a source of vertex type 0, are refused";

	mesh->updateSegmentContent(0, 0, triSource, 0xFFFFFFFFu, true, false);
	ASSERT_EQ(1u, recorder.Calls.size());
	EXPECT_EQ((std::vector<u32>{0, 0, 1, 1}), recorder.Calls[0]);
	const SBoundedSegment* r = static_cast<const SBoundedSegment*>(mesh->getSegmentData(0, 0));
	EXPECT_EQ(3u, r->IndexEnd - r->IndexStart);
	EXPECT_EQ(6u, r->CompiledIndexEnd - r->IndexStart);
	const u16* idx = mesh->getBuffer(0)->getIndices();
	for (u32 i = r->IndexEnd; i < r->CompiledIndexEnd; ++i)
		EXPECT_EQ(r->VertexStart, idx[i]) << "the rest of the space is degenerate";
	core::aabbox3df box;
	mesh->getSegmentBoundingBox(0, 0, box);
	// 16-bit positions over the batch's original box: within its quantisation step, and a
	// position outside that box clamped to its edge
	EXPECT_NEAR(7.f, box.maxCorner.X, 0.01f);
	EXPECT_NEAR(2.f, box.maxCorner.Y, 0.01f);
	EXPECT_NEAR(-1.f, box.minCorner.X, 0.01f);
	core::aabbox3df nextAfter;
	mesh->getSegmentBoundingBox(0, 1, nextAfter);
	EXPECT_EQ(nextBefore, nextAfter) << "the next segment's vertices are untouched";

	mesh->updateSegmentContent(0, 1, triSource, 0, false, false);
	ASSERT_EQ(2u, recorder.Calls.size());
	EXPECT_EQ((std::vector<u32>{0, 1, 0, 0}), recorder.Calls[1]);

	// a source index past the source's vertices would name the next segment's vertex once rebased
	const std::vector<u16> before(idx, idx + mesh->getBuffer(0)->getIndexCount());
	triSource->Buffers.IndexBegin[1] = 4;
	mesh->updateSegmentContent(0, 0, triSource, 0xFFFFFFFFu, true, false);
	mesh->updateSegmentContent(0, 0, triSource, 0, true, false);
	EXPECT_EQ(2u, recorder.Calls.size());
	EXPECT_EQ(before, std::vector<u16>(idx, idx + mesh->getBuffer(0)->getIndexCount()));

	for (IMesh* m : {(IMesh*)mesh, (IMesh*)triMesh, (IMesh*)nineMesh})
		m->drop();
	for (SMeshBuffer* b : {quad, next, tri, nine})
		b->drop();
}

//! A square whose primitive and index types say what the test needs.
struct CTypedBuffer : public SMeshBuffer
{
	E_PRIMITIVE_TYPE getPrimitiveType() const override { return Primitive; }
	E_INDEX_TYPE getIndexType() const override { return Index; }
	E_PRIMITIVE_TYPE Primitive = EPT_TRIANGLES;
	E_INDEX_TYPE Index = EIT_16BIT;
};

struct CCompileRecorder : public IBatchCompileCallback
{
	void operator()(IBatchList*, u32 batch, u32 segment, const SCompileInfo& info) override
	{
		Calls.push_back({batch, segment, info.MeshBuffer});
	}
	struct Call
	{
		u32 Batch, Segment;
		const IMeshBuffer* Buffer;
	};
	std::vector<Call> Calls;
};

TEST_F(BatchMeshGLTest, DrawsLeftOutOfTheBatchGiveNoSegmentTheirCompileInformation)
{
	for (const int kind : {0, 1, 2})
	{
		SCOPED_TRACE(kind == 2 ? "an index past its vertices" : kind ? "32-bit indices" : "line list");
		SMeshBuffer* batched = gridBuffer(4, 1, SColor(255, 255, 0, 0), unlit());
		CTypedBuffer* left = new (EMH_DEFAULT) CTypedBuffer();
		SMeshBuffer* square = gridBuffer(4, 1, SColor(255, 0, 255, 0), unlit());
		left->Vertices = square->Vertices;
		left->Indices = square->Indices;
		left->Material = square->Material;
		square->drop();
		if (kind == 2)
			left->Indices[0] = static_cast<u16>(left->Vertices.size());
		else if (kind)
			left->Index = EIT_32BIT;
		else
			left->Primitive = EPT_LINES;
		CBatchMesh<SBoundedSegment>* mesh = new (EMH_DEFAULT) CBatchMesh<SBoundedSegment>();
		CCompileRecorder recorder;
		mesh->setCompileCallback(&recorder);
		CBatchListCompileData data(mesh, 65536, 8192);
		Driver->beginCompile(&data);
		for (IMeshBuffer* b : {(IMeshBuffer*)batched, (IMeshBuffer*)left})
		{
			Driver->setMaterial(b->getMaterial());
			Driver->drawMeshBuffer(b);
		}
		Driver->endCompile();
		EXPECT_EQ(1u, mesh->getSegmentCount(0));
		ASSERT_EQ(1u, recorder.Calls.size());
		EXPECT_EQ(batched, recorder.Calls[0].Buffer);
		mesh->drop();
		batched->drop();
		left->drop();
	}
}

TEST(BatchMesh, RefusesSegmentsPastSixteenBitRecordsAndKeepsItsBoxesWhenEmpty)
{
	CBatchMesh<SNodeSegment>* mesh = new (EMH_DEFAULT) CBatchMesh<SNodeSegment>();
	EXPECT_EQ(0u, mesh->sort(nullptr));
	EXPECT_EQ(core::aabbox3df(-1, -1, -1, 1, 1, 1), mesh->getBoundingBox());
	const u32 b = mesh->addBatch();
	for (u32 i = 0; i < 0xFFFF; ++i)
		ASSERT_EQ(i, mesh->addSegment(b, 0, 3, 0, 3));
	EXPECT_EQ(0xFFFFFFFFu, mesh->addSegment(b, 0, 3, 0, 3));
	EXPECT_EQ(0xFFFFu, mesh->getSegmentCount(b));
	EXPECT_TRUE(mesh->clear());
	EXPECT_EQ(0u, mesh->getBatchCount());
	mesh->drop();
}

} // namespace
} // namespace kvtest
