#include "engine/skinned/SSkinMeshBuffer.h"

namespace ruv
{
namespace scene
{

SSkinMeshBuffer::SSkinMeshBuffer()
	: ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER),
	  VertexType(video::EVT_STANDARD),
	  BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f))
{
}

namespace
{
template <class V>
void boxOf(const core::array<V>& vertices, core::aabbox3d<f32>& box)
{
	if (vertices.empty())
	{
		box.reset(core::vector3d<f32>(0.f, 0.f, 0.f));
		return;
	}
	box.reset(vertices[0].Pos);
	for (u32 i = 1; i < vertices.size(); ++i)
		box.addInternalPoint(vertices[i].Pos);
}

//! Appends a tangent vertex per source vertex, sharing position, normal, colour and first coordinate.
template <class V>
void appendAsTangents(const core::array<V>& from, core::array<video::S3DVertexTangents>& to)
{
	to.reallocate(to.size() + from.size());
	for (u32 i = 0; i < from.size(); ++i)
		to.push_back(video::S3DVertexTangents(from[i].Pos, from[i].Normal, from[i].Color, from[i].TCoords));
}
} // namespace

void SSkinMeshBuffer::recalculateBoundingBox()
{
	switch (VertexType)
	{
	case video::EVT_STANDARD:
		boxOf(StandardVertices, BoundingBox);
		break;
	case video::EVT_2TCOORDS:
		boxOf(TwoTCoordVertices, BoundingBox);
		break;
	case video::EVT_TANGENTS:
		boxOf(TangentVertices, BoundingBox);
		break;
	default:
		break;
	}
}

void SSkinMeshBuffer::MoveTo_2TCoords()
{
	if (VertexType != video::EVT_STANDARD)
		return;
	TwoTCoordVertices.reallocate(TwoTCoordVertices.size() + StandardVertices.size());
	for (u32 i = 0; i < StandardVertices.size(); ++i)
	{
		const video::S3DVertex& v = StandardVertices[i];
		TwoTCoordVertices.push_back(
			video::S3DVertex2TCoords(v.Pos, v.Normal, v.Color, v.TCoords, core::vector2d<f32>(0.f, 0.f)));
	}
	StandardVertices.clear();
	VertexType = video::EVT_2TCOORDS;
}

void SSkinMeshBuffer::MoveTo_Tangents()
{
	if (VertexType == video::EVT_STANDARD)
	{
		appendAsTangents(StandardVertices, TangentVertices);
		StandardVertices.clear();
	}
	else if (VertexType == video::EVT_2TCOORDS)
	{
		appendAsTangents(TwoTCoordVertices, TangentVertices);
		TwoTCoordVertices.clear();
	}
	else
		return;
	VertexType = video::EVT_TANGENTS;
}

} // namespace scene
} // namespace ruv
