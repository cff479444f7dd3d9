#include "engine/skinned/CMorphingMesh.h"

#include "engine/mesh/CMeshBuffer.h"

namespace ruv
{
namespace scene
{

namespace
{
//! w × c clamped to 0..255 before it becomes an integer, then added with saturation.
u32 addChannel(u32 d, u32 c, f32 w)
{
	const f32 a = w * (f32)c;
	const u32 add = a > 0.f ? (a >= 255.f ? 255u : (u32)a) : 0u;
	const u32 sum = d + add;
	return sum > 255u ? 255u : sum;
}

template <class V>
void zeroBlended(V* v, u32 n)
{
	for (u32 i = 0; i < n; ++i)
	{
		v[i].Pos.set(0.f, 0.f, 0.f);
		v[i].Normal.set(0.f, 0.f, 0.f);
		v[i].Color = video::SColor(0u);
		v[i].TCoords.set(0.f, 0.f);
	}
}

template <class V>
IMeshBuffer* copyBuffer(const IMeshBuffer* from)
{
	CMeshBuffer<V>* to = new (EMH_DEFAULT) CMeshBuffer<V>();
	if (!to)
		return 0;
	to->Material = from->getMaterial();
	const V* v = static_cast<const V*>(from->getVertices());
	const u32 n = from->getVertexCount();
	to->Vertices.reallocate(n);
	for (u32 i = 0; i < n; ++i)
		to->Vertices.push_back(v[i]);
	const u16* idx = from->getIndices();
	const u32 ni = from->getIndexCount();
	to->Indices.reallocate(ni);
	for (u32 i = 0; i < ni; ++i)
		to->Indices.push_back(idx[i]);
	to->BoundingBox = from->getBoundingBox();
	return to;
}
} // namespace

template <class V>
void AddWeightedVertexArrays(V* destination, const IMesh* const* meshes, const f32* weights, s32 vertexCount,
	s32 meshCount)
{
	const video::E_VERTEX_TYPE type = V().getType();
	for (s32 i = 0; i < meshCount; ++i)
	{
		const f32 w = weights[i];
		if (w == 0.f)
			continue;
		// a mesh that cannot supply every vertex in this layout would be read past its end
		const IMeshBuffer* mb = meshes[i] ? meshes[i]->getMeshBuffer(0u) : 0;
		if (!mb || mb->getVertexType() != type || (s64)mb->getVertexCount() < (s64)vertexCount)
			continue;
		const V* s = static_cast<const V*>(mb->getVertices());
		for (s32 j = 0; j < vertexCount; ++j)
		{
			V& d = destination[j];
			d.Pos += s[j].Pos * w;
			d.Normal += s[j].Normal * w;
			d.TCoords += s[j].TCoords * w;
			const video::SColor c = s[j].Color;
			d.Color.setAlpha(addChannel(d.Color.getAlpha(), c.getAlpha(), w));
			d.Color.setRed(addChannel(d.Color.getRed(), c.getRed(), w));
			d.Color.setGreen(addChannel(d.Color.getGreen(), c.getGreen(), w));
			d.Color.setBlue(addChannel(d.Color.getBlue(), c.getBlue(), w));
		}
	}
}

template void AddWeightedVertexArrays<video::S3DVertex>(video::S3DVertex*, const IMesh* const*, const f32*, s32, s32);
template void AddWeightedVertexArrays<video::S3DVertex2TCoords>(
	video::S3DVertex2TCoords*, const IMesh* const*, const f32*, s32, s32);
template void AddWeightedVertexArrays<video::S3DVertexTangents>(
	video::S3DVertexTangents*, const IMesh* const*, const f32*, s32, s32);

CMorphingMesh::CMorphingMesh()
	: Changed(false), Buffer(0), Source(0),
	  BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f))
{
}

CMorphingMesh::~CMorphingMesh()
{
	// the last entry is the source, whose reference Source holds
	for (u32 i = 0; i + 1 < Targets.size(); ++i)
		Targets[i]->drop();
	if (Source)
		Source->drop();
	if (Buffer)
		Buffer->drop();
}

u32 CMorphingMesh::getMeshBufferCount() const
{
	return Buffer ? 1 : 0;
}

IMeshBuffer* CMorphingMesh::getMeshBuffer(u32 nr) const
{
	return nr == 0 ? Buffer : 0;
}

IMeshBuffer* CMorphingMesh::getMeshBuffer(const video::SMaterial& material) const
{
	return Buffer && Buffer->getMaterial() == material ? Buffer : 0;
}

const core::aabbox3d<f32>& CMorphingMesh::getBoundingBox() const
{
	return BoundingBox;
}

void CMorphingMesh::setBoundingBox(const core::aabbox3d<f32>& box)
{
	BoundingBox = box;
}

void CMorphingMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
	if (Buffer)
		Buffer->getMaterial().setFlag(flag, newvalue);
}

void CMorphingMesh::setSource(IMesh* source)
{
	if (!source)
		return;
	// taken before the old one goes, so that setting the held source keeps it alive
	source->grab();
	if (Source)
		Source->drop();
	Source = source;
	if (!Targets.empty())
		Targets[Targets.size() - 1] = source;
	else
	{
		TargetWeights.push_back(1.f);
		Targets.push_back(source);
	}
}

void CMorphingMesh::addTargets(IMesh* target, f32 weight)
{
	if (!Source || !target)
		return;
	target->grab();
	Targets[Targets.size() - 1] = target;
	Targets.push_back(Source);
	const f32 w = TargetWeights[TargetWeights.size() - 1];
	TargetWeights[TargetWeights.size() - 1] = weight;
	TargetWeights.push_back(w - weight);
}

void CMorphingMesh::reserveTargets(u32 count)
{
	// a reservation below the current size would cut held targets and the source off
	u32 room = count + 1;
	if (room < Targets.size())
		room = Targets.size();
	Targets.reallocate(room);
	TargetWeights.reallocate(room);
}

void CMorphingMesh::init()
{
	const IMeshBuffer* from = Source && Source->getMeshBufferCount() ? Source->getMeshBuffer(0u) : 0;
	if (!from)
		return;
	if (Buffer)
	{
		Buffer->drop();
		Buffer = 0;
	}
	switch (from->getVertexType())
	{
	case video::EVT_STANDARD:
		Buffer = copyBuffer<video::S3DVertex>(from);
		break;
	case video::EVT_2TCOORDS:
		Buffer = copyBuffer<video::S3DVertex2TCoords>(from);
		break;
	case video::EVT_TANGENTS:
		Buffer = copyBuffer<video::S3DVertexTangents>(from);
		break;
	default:
		break;
	}
	if (Buffer)
		BoundingBox = Buffer->getBoundingBox();
}

void CMorphingMesh::prepare()
{
	if (!Changed || !Buffer)
		return;
	const u32 n = Buffer->getVertexCount();
	const IMesh* const* meshes = Targets.const_pointer();
	const f32* weights = TargetWeights.const_pointer();
	const s32 count = (s32)Targets.size();
	switch (Buffer->getVertexType())
	{
	case video::EVT_STANDARD:
	{
		video::S3DVertex* v = static_cast<video::S3DVertex*>(Buffer->getVertices());
		zeroBlended(v, n);
		AddWeightedVertexArrays(v, meshes, weights, (s32)n, count);
		break;
	}
	case video::EVT_2TCOORDS:
	{
		video::S3DVertex2TCoords* v = static_cast<video::S3DVertex2TCoords*>(Buffer->getVertices());
		zeroBlended(v, n);
		AddWeightedVertexArrays(v, meshes, weights, (s32)n, count);
		break;
	}
	case video::EVT_TANGENTS:
	{
		video::S3DVertexTangents* v = static_cast<video::S3DVertexTangents*>(Buffer->getVertices());
		zeroBlended(v, n);
		AddWeightedVertexArrays(v, meshes, weights, (s32)n, count);
		break;
	}
	default:
		break;
	}
	Changed = false;
}

} // namespace scene
} // namespace ruv
