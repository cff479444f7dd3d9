#include "engine/collada/CColladaSkinnedMesh.h"

#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/SkinningMath.h"
#include "engine/core/ruvMemory.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>
#include <utility>

namespace ruv
{

using namespace collada;

namespace
{

u32 componentMask(const scene::IMeshBuffer* b)
{
	return b->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVA_POSITION | video::EVA_NORMAL : video::EVA_POSITION;
}

} // namespace

void IColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex)
{
	scene::IMeshBuffer* b = bufferIndex < getMeshBufferCount() ? getMeshBuffer(bufferIndex) : nullptr;
	video::S3DVertexComponentArrays* a = componentArraysOf(b);
	if (!a)
		return;
	const bool enabled = isSkinningEnabled();
	if (!enabled)
		setIsSkinningEnabled(true);
	if (driver && a->Position.Data)
		driver->releaseProcessBuffer(video::EPBT_FRAME, a->Position.Data, b->getVertexIndexStart(), a->Position.Stride);
	a->Position.Data = nullptr;
	a->Normal.Data = nullptr;
	Prepared = false;
	if (!enabled)
		setIsSkinningEnabled(false);
}

CColladaSkinnedMesh::CColladaSkinnedMesh(const CColladaDatabase& db, SController& controller, Ref names,
	IRootSceneNode* root, bool perFrameBuffers, video::IVideoDriver* driver)
	: IColladaSkinnedMesh(db), BindShapeIdentity(true), CacheDirty(false), JointsUnresolved(true),
	  SourcePrepared(false), Source(nullptr), Skin(nullptr), Names(names), AttachNode(nullptr),
	  JointNames(nullptr), InverseBind(nullptr), Weights(nullptr), InfluenceCounts(nullptr), Influences(nullptr),
	  JointBoxes(nullptr), AttachCount(0)
{
	const CResImage& img = db.image();
	if (const c8* id = img.text(controller.ID))
		UID = id;
	Skin = img.ref<SSkin>(controller.Data);
	if (Skin)
	{
		for (u32 k = 0; k < 16; ++k)
			BindShape[k] = Skin->BindShape[k];
		BindShapeIdentity = BindShape.isIdentity();
	}
	if (!instanciateMesh(root))
	{
		os::Printer::log("Skin without a source mesh", UID, ELL_WARNING);
		return;
	}
	if (!checkSkin())
	{
		// a skin that does not hold draws nothing rather than reading outside its records
		forgetInRoot(root, Source);
		Source->drop();
		Source = nullptr;
		Materials.clear();
		Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
		return;
	}
	prepareSkinBuffers(perFrameBuffers, driver);
}

void CColladaSkinnedMesh::forgetInRoot(IRootSceneNode* root, IColladaMesh* mesh)
{
	if (!root || !mesh || mesh->getReferenceCount() != 1)
		return;
	IRootSceneNode::forget<CColladaSkinnedMesh>(root->SkinnedMeshes, dynamic_cast<CColladaSkinnedMesh*>(mesh));
	IRootSceneNode::forget<CColladaMorphingMesh>(root->MorphingMeshes, dynamic_cast<CColladaMorphingMesh*>(mesh));
	// what the mesh built for itself goes with it
	if (CColladaSkinnedMesh* skin = dynamic_cast<CColladaSkinnedMesh*>(mesh))
		forgetInRoot(root, skin->getSourceMesh());
}

CColladaSkinnedMesh::~CColladaSkinnedMesh()
{
	// a later post-load must not find the mesh in the root's list
	if (RootEntry)
		IRootSceneNode::forget<CColladaSkinnedMesh>(RootEntry->SkinnedMeshes, this);
	for (u32 i = 0; i < Buffers.size(); ++i)
		Buffers[i].Buffer->drop();
	if (Source)
		Source->drop();
}

bool CColladaSkinnedMesh::instanciateMesh(IRootSceneNode* root)
{
	const c8* url = Skin ? Database.image().text(Skin->Source) : nullptr;
	if (!url || !*url)
		return false;
	SControllerNesting nesting;
	if (nesting.tooDeep())
		return false;
	Source = Database.constructGeometry(url + 1, root);
	if (!Source)
		Source = Database.constructController(url + 1, root);
	if (!Source)
		return false;
	Materials.set_used(Source->getMeshBufferCount());
	for (u32 i = 0; i < Materials.size(); ++i)
		Materials[i] = nullptr;
	Box = Source->getBoundingBox();
	return true;
}

bool CColladaSkinnedMesh::checkSkin()
{
	const CResImage& img = Database.image();
	const c8* reason = nullptr;
	const s32 joints = Skin->JointCount;
	const u32 n = Source->getMeshBufferCount();
	u32 maxEnd = 0;
	for (u32 i = 0; i < n && !reason; ++i)
	{
		scene::IMeshBuffer* b = Source->getMeshBuffer(i);
		const video::S3DVertexComponentArrays* a = componentArraysOf(b);
		if (!a || a->Position.Type != video::ECT_FLOAT || (a->Normal.Data && a->Normal.Type != video::ECT_FLOAT))
			reason = "positions or normals that are not floats";
		else
			maxEnd = core::max_(maxEnd, b->getVertexIndexEnd());
	}
	if (!reason && (joints < 0 || Skin->JointBoxCount < 0))
		reason = "negative count";
	const u32 j = joints > 0 ? static_cast<u32>(joints) : 0;
	if (!reason && j)
	{
		// a matrix takes 64 bytes: more joints than that cannot lie in the image
		JointNames = j <= img.size() / 64 ? img.array<Ref>(Skin->Joints, j) : nullptr;
		InverseBind = JointNames ? img.array<f32>(Skin->InverseBindMatrices, j * 16u) : nullptr;
		if (!JointNames || !InverseBind)
			reason = "joints";
		if (!reason && Skin->JointBoxCount && !(JointBoxes = img.array<f32>(Skin->JointBoxes, j * 6u)))
			reason = "joint boxes";
	}
	u64 pairs = 0;
	if (!reason && maxEnd)
	{
		InfluenceCounts = img.array<u8>(Skin->InfluenceCounts, maxEnd);
		if (!InfluenceCounts)
			reason = "influence counts";
		for (u32 v = 0; !reason && v < maxEnd; ++v)
			pairs += InfluenceCounts[v];
	}
	if (!reason && pairs)
	{
		// two u16 per influence; the weights are only known to lie in the image
		Influences = pairs <= img.size() / 4 ? img.array<u16>(Skin->Influences, static_cast<u32>(pairs * 2)) : nullptr;
		const u64 weightBytes = Skin->Weights % 4 ? 0 : img.size() - core::min_(img.size(), Skin->Weights);
		if (!Influences || !Skin->Weights)
			reason = "influences";
		for (u64 k = 0; !reason && k < pairs; ++k)
			if (Influences[2 * k] >= j || (static_cast<u64>(Influences[2 * k + 1]) + 1) * 4 > weightBytes)
				reason = "influence index";
		if (!reason)
			Weights = reinterpret_cast<const f32*>(img.base() + Skin->Weights);
	}
	if (reason)
	{
		os::Printer::log("Skin refused", reason, ELL_ERROR);
		return false;
	}
	return true;
}

void CColladaSkinnedMesh::prepareSkinBuffers(bool perFrameBuffers, video::IVideoDriver* driver)
{
	const u32 n = Source->getMeshBufferCount();
	Buffers.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		scene::IMeshBuffer* source = Source->getMeshBuffer(i);
		SBuffer entry;
		entry.Buffer = new (EMH_DEFAULT) CMeshBufferProxy(source, &Box);
		u32 first = 0;
		for (u32 v = 0; v < source->getVertexIndexStart(); ++v)
			first += InfluenceCounts[v];
		entry.FirstInfluence = 2 * first;
		Buffers.push_back(entry);
		video::S3DVertexComponentArrays& a = entry.Buffer->getArrays();
		if (perFrameBuffers || !driver)
		{
			a.Position.Data = nullptr;
			a.Normal.Data = nullptr;
			continue;
		}
		const u32 mask = componentMask(entry.Buffer);
		// an unlit buffer keeps no normals of its own: the source's must never be skinned over
		if (!(mask & video::EVA_NORMAL))
			a.Normal.Data = nullptr;
		driver->getProcessBuffer(entry.Buffer->getVertexIndexStart(), entry.Buffer->getVertexIndexEnd(), mask,
			video::EPBT_KEPT, a, &entry.Buffer->Binding, true);
		Prepared = true;
	}
}

scene::IMeshBuffer* CColladaSkinnedMesh::getMeshBuffer(u32 index) const
{
	return index < Buffers.size() ? Buffers[index].Buffer : nullptr;
}

void CColladaSkinnedMesh::attach(scene::ISceneNode* node)
{
	++AttachCount;
	if (!Source)
		return;
	JointsUnresolved = true;
	AttachNode = node;
	CacheDirty = true;
	if (SkinningEnabled)
		prepareSkeletonMtxPtrCache();
}

const core::matrix4& CColladaSkinnedMesh::jointTransform(u32 joint) const
{
	// a joint not found (or not bound yet) stands at the origin
	const core::matrix4* m = joint < Cache.size() ? Cache[joint].JointTransform : nullptr;
	return m ? *m : core::IdentityMatrix;
}

void CColladaSkinnedMesh::prepareSkeletonMtxPtrCache()
{
	const u32 n = Skin && Skin->JointCount > 0 && JointNames ? static_cast<u32>(Skin->JointCount) : 0;
	Cache.set_used(n);
	Packed.set_used(16 * n);
	const CResImage& img = Database.image();
	for (u32 j = 0; j < n; ++j)
	{
		const c8* name = img.text(JointNames[j]);
		scene::ISceneNode* node = AttachNode && name ? AttachNode->getSceneNodeFromScopeID(name) : nullptr;
		Cache[j].JointTransform = node ? &node->getAbsoluteTransformation() : nullptr;
	}
	JointsUnresolved = false;
}

void CColladaSkinnedMesh::prepareSkeletonMtxCache()
{
	if (!SkinningEnabled)
		return;
	if (JointsUnresolved)
		prepareSkeletonMtxPtrCache();
	for (u32 j = 0; j < Cache.size(); ++j)
	{
		const core::matrix4& a = jointTransform(j);
		const f32* ib = InverseBind + 16 * j;
		f32* s = Cache[j].Matrix.pointer();
		if (a.getKnownIdentity())
			for (u32 k = 0; k < 16; ++k)
				s[k] = ib[k];
		else
			skinning::affineProduct(a.pointer(), ib, s);
		if (!BindShapeIdentity)
		{
			f32 t[16];
			skinning::affineProduct(s, BindShape.pointer(), t);
			for (u32 k = 0; k < 16; ++k)
				s[k] = t[k];
		}
		Cache[j].Matrix.setKnownIdentity(false);
		// the vertex loop reads the matrices packed, one after another
		for (u32 k = 0; k < 16; ++k)
			Packed[16 * j + k] = s[k];
	}
	CacheDirty = false;
}

void CColladaSkinnedMesh::computeBoundingBox()
{
	prepareSkeletonMtxCache();
	// every joint counts, also past 255
	const u32 n = Cache.size();
	for (u32 j = 0; j < n; ++j)
	{
		const core::matrix4& m = jointTransform(j);
		core::aabbox3df b;
		if (!JointBoxes)
		{
			const core::vector3df p(m[12], m[13], m[14]);
			b = core::aabbox3df(p, p);
		}
		else
		{
			const f32* jb = JointBoxes + 6 * j;
			core::vector3df lo(jb[0], jb[1], jb[2]), hi(jb[3], jb[4], jb[5]);
			if (!m.getKnownIdentity())
			{
				skinning::transformPoint(m.pointer(), lo);
				skinning::transformPoint(m.pointer(), hi);
				if (lo.X > hi.X)
					std::swap(lo.X, hi.X);
				if (lo.Y > hi.Y)
					std::swap(lo.Y, hi.Y);
				if (lo.Z > hi.Z)
					std::swap(lo.Z, hi.Z);
			}
			b = core::aabbox3df(lo, hi);
		}
		if (j == 0)
			Box = b;
		else
		{
			Box.addInternalPoint(b.maxCorner);
			Box.addInternalPoint(b.minCorner);
		}
	}
}

const core::aabbox3df& CColladaSkinnedMesh::getBoundingBox() const
{
	if (CacheDirty && Source)
	{
		CColladaSkinnedMesh* self = const_cast<CColladaSkinnedMesh*>(this);
		self->computeBoundingBox();
		self->CacheDirty = false;
	}
	return Box;
}

void CColladaSkinnedMesh::onAnimate(u32 timeMs)
{
	if (!Source)
		return;
	Source->onAnimate(timeMs);
	CacheDirty = true;
}

void CColladaSkinnedMesh::skin(u32 bufferIndex)
{
	if (bufferIndex >= Buffers.size())
		return;
	// a skin never bound (a module chosen after its root went) looks its joints up
	// now: none is found, and each stands at the origin
	if (CacheDirty || JointsUnresolved)
		prepareSkeletonMtxCache();
	const SBuffer& entry = Buffers[bufferIndex];
	const video::S3DVertexComponentArrays* src = componentArraysOf(Source->getMeshBuffer(bufferIndex));
	video::S3DVertexComponentArrays& dst = entry.Buffer->getArrays();
	if (!dst.Position.Data)
		return;
	if (!src || !src->Position.Data || JointsUnresolved)
	{
		// a source that was not prepared (a morph under a module) has no vertices, and
		// a skin switched off has no joint matrices: degenerate vertices at the origin
		// rather than memory never written
		const u32 start = entry.Buffer->getVertexIndexStart(), end = entry.Buffer->getVertexIndexEnd();
		for (u32 v = start; v < end; ++v)
		{
			std::memset(static_cast<u8*>(dst.Position.Data) + static_cast<size_t>(v) * dst.Position.Stride, 0, 12);
			if (dst.Normal.Data)
				std::memset(static_cast<u8*>(dst.Normal.Data) + static_cast<size_t>(v) * dst.Normal.Stride, 0, 12);
		}
		return;
	}
	skinning::SSkinInput in;
	in.Start = entry.Buffer->getVertexIndexStart();
	in.End = entry.Buffer->getVertexIndexEnd();
	in.Counts = InfluenceCounts;
	in.Pairs = Influences ? Influences + entry.FirstInfluence : nullptr;
	in.Weights = Weights;
	in.Matrices = Packed.size() ? Packed.pointer() : nullptr;
	in.JointCount = Cache.size();
	in.BindShape = BindShapeIdentity ? nullptr : BindShape.pointer();
	in.SourcePositions = static_cast<const u8*>(src->Position.Data);
	in.SourcePositionStride = src->Position.Stride;
	in.Positions = static_cast<u8*>(dst.Position.Data);
	in.PositionStride = dst.Position.Stride;
	// an unlit buffer's process memory holds positions only
	const bool normals = src->Normal.Data && dst.Normal.Data && dst.Normal.Data != src->Normal.Data;
	in.SourceNormals = normals ? static_cast<const u8*>(src->Normal.Data) : nullptr;
	in.SourceNormalStride = src->Normal.Stride;
	in.Normals = normals ? static_cast<u8*>(dst.Normal.Data) : nullptr;
	in.NormalStride = dst.Normal.Stride;
	skinning::skinVertices(in);
}

u32 CColladaSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 i)
{
	if (i >= Buffers.size() || !driver)
		return 16;
	const u32 r = Source->onPrepareBufferForRendering(step, driver, i);
	SourcePrepared = step == EPBS_RENDERING && (r & 4);
	if (!SkinningEnabled)
	{
		// unskinned, the source is drawn as it is now: a morph's arrays exist only while it is prepared
		showSourceArrays(i, true);
		return r;
	}
	CMeshBufferProxy* proxy = Buffers[i].Buffer;
	video::S3DVertexComponentArrays& a = proxy->getArrays();
	const u32 mask = componentMask(proxy);
	if (!(mask & video::EVA_NORMAL))
		a.Normal.Data = nullptr;
	const u32 answer = driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(), mask,
		step == EPBS_REGISTRATION ? video::EPBT_KEPT : video::EPBT_FRAME, a, &proxy->Binding, false);
	if (answer & 4)
	{
		Prepared = true;
		skin(i);
	}
	else if (SourcePrepared)
	{
		// the node gives back only what an answer with bit 4 took: the source's block goes back now
		Source->releaseProcessBuffer(driver, i);
		SourcePrepared = false;
	}
	return answer;
}

void CColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex)
{
	if (SourcePrepared && Source)
	{
		Source->releaseProcessBuffer(driver, bufferIndex);
		SourcePrepared = false;
	}
	IColladaSkinnedMesh::releaseProcessBuffer(driver, bufferIndex);
}

void CColladaSkinnedMesh::setIsSkinningEnabled(bool enabled)
{
	// switching on marks the matrices stale; switching off needs none
	if (!SkinningEnabled)
		CacheDirty = enabled;
	else if (!enabled)
		CacheDirty = false;
	if (!Prepared)
		for (u32 i = 0; i < Buffers.size(); ++i)
			showSourceArrays(i, !enabled);
	IColladaSkinnedMesh::setIsSkinningEnabled(enabled);
}

void CColladaSkinnedMesh::showSourceArrays(u32 i, bool show)
{
	video::S3DVertexComponentArrays& a = Buffers[i].Buffer->getArrays();
	const video::S3DVertexComponentArrays* s = componentArraysOf(Source->getMeshBuffer(i));
	if (!show || !s)
	{
		a.Position.Data = nullptr;
		a.Normal.Data = nullptr;
		return;
	}
	a.Position.Data = s->Position.Data;
	a.Position.Stride = s->Position.Stride;
	a.Normal.Data = s->Normal.Data;
	a.Normal.Stride = s->Normal.Stride;
}

} // namespace ruv
