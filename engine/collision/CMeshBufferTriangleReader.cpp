#include "engine/collision/CMeshBufferTriangleReader.h"

#include "engine/mesh/IMeshBuffer.h"

#include <cstring>

namespace ruv
{
namespace scene
{

CMeshBufferTriangleReader::CMeshBufferTriangleReader(const IMeshBuffer* buffer)
	: Buffer(buffer), Indices(nullptr), Indices32(false), IndexCount(0), VertexCount(0), TriangleCount(0),
	  Layout(0), PositionSource(0), FloatPositions(), ShortPositions()
{
	if (!buffer)
		return;
	Indices = buffer->getIndices();
	IndexCount = Indices ? buffer->getIndexCount() : 0;
	Indices32 = buffer->getIndexType() == video::EIT_32BIT;
	VertexCount = buffer->getVertexCount();

	switch (buffer->getPrimitiveType())
	{
	case EPT_TRIANGLES:
		Layout = 0;
		TriangleCount = IndexCount / 3;
		break;
	case EPT_TRIANGLE_STRIP:
		Layout = 1;
		TriangleCount = IndexCount >= 3 ? IndexCount - 2 : 0;
		break;
	case EPT_TRIANGLE_FAN:
		Layout = 2;
		TriangleCount = IndexCount >= 3 ? IndexCount - 2 : 0;
		break;
	default:
		TriangleCount = 0;
		return;
	}

	if (buffer->getVertexType() == video::EVT_COMPONENT_ARRAYS)
	{
		const video::S3DVertexComponentArrays* arrays =
			static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
		if (arrays && arrays->getPositionAccessor(FloatPositions) == 0)
			PositionSource = 1;
		else if (arrays && arrays->getPositionAccessor(ShortPositions) == 0)
			PositionSource = 2;
		else
			TriangleCount = 0;
	}
	else if (buffer->getVertexType() > video::EVT_TANGENTS)
		TriangleCount = 0;
}

u32 CMeshBufferTriangleReader::index(u32 i) const
{
	if (Indices32)
		return static_cast<const u32*>(Indices)[i];
	return static_cast<const u16*>(Indices)[i];
}

bool CMeshBufferTriangleReader::position(u32 k, core::vector3df& out) const
{
	if (k >= VertexCount)
		return false;
	switch (PositionSource)
	{
	case 1:
	{
		f32 v[3];
		std::memcpy(v, FloatPositions.get(k), sizeof(v));
		out.set(v[0], v[1], v[2]);
		return true;
	}
	case 2:
	{
		s16 v[3];
		std::memcpy(v, ShortPositions.get(k), sizeof(v));
		out.set(ShortPositions.Offset[0] + ShortPositions.Scale[0] * (f32)v[0],
			ShortPositions.Offset[1] + ShortPositions.Scale[1] * (f32)v[1],
			ShortPositions.Offset[2] + ShortPositions.Scale[2] * (f32)v[2]);
		return true;
	}
	default:
		out = *Buffer->getPosition(k);
		return true;
	}
}

bool CMeshBufferTriangleReader::getTriangle(u32 i, core::triangle3df& out) const
{
	if (i >= TriangleCount)
		return false;
	u32 i0, i1, i2;
	switch (Layout)
	{
	case 1:
		// every second strip triangle is turned so that all keep the first one's winding
		i0 = index(i + (i & 1));
		i1 = index(i + 1 - (i & 1));
		i2 = index(i + 2);
		break;
	case 2:
		i0 = index(0);
		i1 = index(i + 1);
		i2 = index(i + 2);
		break;
	default:
		i0 = index(3 * i);
		i1 = index(3 * i + 1);
		i2 = index(3 * i + 2);
		break;
	}
	return position(i2, out.cornerA) && position(i1, out.cornerB) && position(i0, out.cornerC);
}

} // namespace scene
} // namespace ruv
