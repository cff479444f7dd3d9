#include "engine/skinned/CSkinnedMesh2.h"

#include "engine/mesh/CMeshBuffer.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

namespace
{
template <class T>
IMeshBuffer* copyBuffer(const IMeshBuffer* from)
{
	CMeshBuffer<T>* b = new (EMH_DEFAULT) CMeshBuffer<T>();
	b->Material = from->getMaterial();
	const u32 vertices = from->getVertexCount();
	const T* v = static_cast<const T*>(from->getVertices());
	b->Vertices.reallocate(vertices);
	for (u32 i = 0; v && i < vertices; ++i)
		b->Vertices.push_back(v[i]);
	// 32-bit index lists have no place in a 16-bit buffer; the positions are what is skinned
	if (from->getIndexType() == video::EIT_16BIT && from->getIndices())
	{
		const u32 indices = from->getIndexCount();
		b->Indices.reallocate(indices);
		for (u32 i = 0; i < indices; ++i)
			b->Indices.push_back(from->getIndices()[i]);
	}
	b->BoundingBox = from->getBoundingBox();
	return b;
}

void transformPoint(const core::matrix4& m, const core::vector3df& in, core::vector3df& out)
{
	out.X = in.X * m[0] + in.Y * m[4] + in.Z * m[8] + m[12];
	out.Y = in.X * m[1] + in.Y * m[5] + in.Z * m[9] + m[13];
	out.Z = in.X * m[2] + in.Y * m[6] + in.Z * m[10] + m[14];
}
} // namespace

CSkinnedMesh2::CSkinnedMesh2()
	: Source(nullptr), Skin(nullptr), Skeleton(nullptr), SkeletonMtxPtrCacheDirty(true),
	  BoundingBox(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), FirstVertexOffset(0.f, 0.f, 0.f), SkinnedBuffer(nullptr)
{
}

CSkinnedMesh2::~CSkinnedMesh2()
{
	releaseJointNodes();
	if (Source)
		Source->drop();
	if (Skin)
		Skin->drop();
	if (Skeleton)
		Skeleton->drop();
	if (SkinnedBuffer)
		SkinnedBuffer->drop();
}

void CSkinnedMesh2::releaseJointNodes()
{
	for (u32 i = 0; i < SkeletonNodes.size(); ++i)
		if (SkeletonNodes[i])
			SkeletonNodes[i]->drop();
	SkeletonNodes.clear();
	SkeletonMtxPtrCache.clear();
}

void CSkinnedMesh2::setSkin(const CSkin* skin)
{
	if (!skin)
		return;
	SkeletonMtxPtrCacheDirty = true;
	skin->grab();
	if (Skin)
		Skin->drop();
	Skin = skin;
}

void CSkinnedMesh2::setSkeleton(const ISceneNode* root)
{
	if (!root)
		return;
	SkeletonMtxPtrCacheDirty = true;
	root->grab();
	if (Skeleton)
		Skeleton->drop();
	Skeleton = root;
}

void CSkinnedMesh2::setSource(const IMesh* mesh)
{
	if (!mesh)
		return;
	mesh->grab();
	if (Source)
		Source->drop();
	Source = mesh;
	if (SkinnedBuffer)
		SkinnedBuffer->drop();
	SkinnedBuffer = nullptr;

	// without a buffer 0, or with vertices in separate component arrays, there is nothing to copy
	const IMeshBuffer* from = mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0) : nullptr;
	if (!from)
		return;
	switch (from->getVertexType())
	{
	case video::EVT_STANDARD:
		SkinnedBuffer = copyBuffer<video::S3DVertex>(from);
		break;
	case video::EVT_2TCOORDS:
		SkinnedBuffer = copyBuffer<video::S3DVertex2TCoords>(from);
		break;
	case video::EVT_TANGENTS:
		SkinnedBuffer = copyBuffer<video::S3DVertexTangents>(from);
		break;
	default:
		break;
	}
}

void CSkinnedMesh2::prepareSkeletonMtxPtrCache()
{
	if (!SkeletonMtxPtrCacheDirty || !Skin || !Skeleton)
		return;
	releaseJointNodes();
	const u32 n = Skin->JointNames.size();
	SkeletonMtxPtrCache.reallocate(n);
	SkeletonNodes.reallocate(n);
	SkeletonMtxCache.set_used(0);
	SkeletonMtxCache.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		const ISceneNode* node = Skeleton->getSceneNodeFromScopeID(Skin->JointNames[i].c_str());
		if (node)
			node->grab();
		SkeletonNodes.push_back(node);
		SkeletonMtxPtrCache.push_back(node ? &node->getAbsoluteTransformation() : nullptr);
		SkeletonMtxCache.push_back(core::matrix4());
	}
	SkeletonMtxPtrCacheDirty = false;
}

void CSkinnedMesh2::prepareSkeletonMtxCache()
{
	prepareSkeletonMtxPtrCache();
	if (!Skin)
		return;
	const u32 n = core::min_(SkeletonMtxCache.size(), SkeletonMtxPtrCache.size());
	for (u32 i = 0; i < n; ++i)
	{
		// a joint without inverse bind matrix binds as the identity
		const core::matrix4 identity;
		const core::matrix4& inverse = i < Skin->InverseBindMatrices.size() ? Skin->InverseBindMatrices[i] : identity;
		// a joint no node stands for stays where its bind pose puts it
		const core::matrix4& node = SkeletonMtxPtrCache[i] ? *SkeletonMtxPtrCache[i] : identity;
		if (node.getKnownIdentity())
			SkeletonMtxCache[i] = inverse;
		else if (inverse.getKnownIdentity())
			SkeletonMtxCache[i] = node;
		else
			SkeletonMtxCache[i].setbyproduct_nocheck(node, inverse);
	}
}

void CSkinnedMesh2::skin()
{
	if (!Source || !Skin || !Skeleton || !SkinnedBuffer)
		return;
	prepareSkeletonMtxCache();
	const IMeshBuffer* src = Source->getMeshBufferCount() ? Source->getMeshBuffer(0) : nullptr;
	if (!src || src->getVertexType() != SkinnedBuffer->getVertexType())
		return;

	const u32 n = core::min_(src->getVertexCount(), SkinnedBuffer->getVertexCount(),
		Skin->VertexInfluenceCounts.size());
	const u32 pairs = Skin->InfluencePairs.size();
	const u32 joints = SkeletonMtxCache.size();
	const u32 weights = Skin->Weights.size();
	u32 at = 0;
	for (u32 v = 0; v < n; ++v)
	{
		const core::vector3df& source = *src->getPosition(v);
		core::vector3df sum(0.f, 0.f, 0.f);
		f32 total = 0.f;
		const u32 c = Skin->VertexInfluenceCounts[v];
		for (u32 k = 0; k < c; ++k, at += 2)
		{
			// pairs past the end of the list, and indices past the joints or weights, count for nothing
			if (at + 1 >= pairs)
				continue;
			const u32 joint = Skin->InfluencePairs[at];
			const u32 weight = Skin->InfluencePairs[at + 1];
			if (joint >= joints || weight >= weights)
				continue;
			const f32 w = Skin->Weights[weight];
			if (w == 0.f)
				continue;
			core::vector3df bind, posed;
			transformPoint(Skin->BindShapeMatrix, source, bind);
			transformPoint(SkeletonMtxCache[joint], bind, posed);
			sum += posed * w;
			total += w;
		}
		// without any weight the vertex keeps the position setSource copied
		if (total == 0.f)
			continue;
		*SkinnedBuffer->getPosition(v) = total == 1.f ? sum : sum * (1.f / total);
	}

	if (src->getVertexCount() && SkinnedBuffer->getVertexCount())
		FirstVertexOffset = *src->getPosition(0) - *SkinnedBuffer->getPosition(0);
	BoundingBox = src->getBoundingBox();
	BoundingBox.minCorner -= FirstVertexOffset;
	BoundingBox.maxCorner -= FirstVertexOffset;
	SkinnedBuffer->setDirty(EBT_VERTEX);
}

IMesh* CSkinnedMesh2::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	skin();
	return this;
}

void CSkinnedMesh2::OnAnimate(u32 timeMs)
{
	skin();
}

} // namespace scene
} // namespace ruv
