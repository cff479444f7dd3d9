#include "engine/video/S3DVertex.h"

#include <cstdint>
#include <cstring>

namespace ruv
{
namespace video
{

namespace
{
void setComponent(S3DVertexComponentArrays::SComponent& c, u32 type, const u8* data, u32 stride)
{
	c.Type = type;
	c.Data = const_cast<u8*>(data);
	c.Stride = stride;
}
} // namespace

void S3DVertexComponentArrays::assign(const void* data, E_VERTEX_TYPE type)
{
	const u8* d = (const u8*)data;
	u32 size;
	switch (type)
	{
	case EVT_STANDARD:
	case EVT_2TCOORDS:
	case EVT_TANGENTS:
		size = getVertexPitchFromType(type);
		break;
	case EVT_COMPONENT_ARRAYS:
		std::memcpy(this, data, sizeof(S3DVertexComponentArrays));
		return;
	default:
		return;
	}
	const u8* const tcoords = d + offsetof(S3DVertex, TCoords);
	// the second set follows the standard vertex
	const u8* const tcoords2 = d + sizeof(S3DVertex);
	setComponent(Position, ECT_FLOAT, d + offsetof(S3DVertex, Pos), size);
	setComponent(Normal, ECT_FLOAT, d + offsetof(S3DVertex, Normal), size);
	setComponent(TexCoord[0], ECT_FLOAT, tcoords, size);
	// a standard vertex offers its one set as both sets; a tangent vertex has no second set
	setComponent(TexCoord[1], ECT_FLOAT, type == EVT_STANDARD ? tcoords : (type == EVT_2TCOORDS ? tcoords2 : 0), size);
	setComponent(Color0, ECT_UNSIGNED_BYTE, d + offsetof(S3DVertex, Color), size);
	setComponent(Color1, ECT_UNSIGNED_BYTE, 0, size);
}

namespace detail
{

u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays)
{
	if (mask == EVA_POSITION)
	{
		arrays.Position.Stride = 12;
		return 12;
	}
	if (mask == (EVA_POSITION | EVA_NORMAL))
	{
		arrays.Position.Stride = 24;
		arrays.Normal.Stride = 24;
		return 24;
	}
	u32 offset = 0;
	if (mask & EVA_POSITION)
		offset += 12;
	if (mask & EVA_NORMAL)
	{
		arrays.Normal.Data = (void*)(uintptr_t)offset;
		offset += 12;
	}
	if (mask & EVA_COLOR0)
	{
		arrays.Color0.Data = (void*)(uintptr_t)offset;
		offset += 4;
	}
	for (u32 k = 0; k < 4; ++k)
	{
		if (mask & (EVA_TEXCOORD0 << k))
		{
			// only two sets exist in the description; higher sets take room but no pointer
			if (k < 2)
				arrays.TexCoord[k].Data = (void*)(uintptr_t)offset;
			offset += 8;
		}
	}
	return offset;
}

void assignPointers(void* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays)
{
	u8* b = (u8*)base;
	if (mask == EVA_POSITION)
	{
		arrays.Position.Data = b;
		return;
	}
	if (mask == (EVA_POSITION | EVA_NORMAL))
	{
		arrays.Position.Data = b;
		arrays.Normal.Data = b + 12;
		return;
	}
	if (mask & EVA_POSITION)
	{
		arrays.Position.Data = b;
		arrays.Position.Stride = stride;
	}
	if (mask & EVA_NORMAL)
	{
		arrays.Normal.Data = b + (uintptr_t)arrays.Normal.Data;
		arrays.Normal.Stride = stride;
	}
	if (mask & EVA_COLOR0)
	{
		arrays.Color0.Data = b + (uintptr_t)arrays.Color0.Data;
		arrays.Color0.Stride = stride;
	}
	for (u32 k = 0; k < 2; ++k)
	{
		if (mask & (EVA_TEXCOORD0 << k))
		{
			arrays.TexCoord[k].Data = b + (uintptr_t)arrays.TexCoord[k].Data;
			arrays.TexCoord[k].Stride = stride;
		}
	}
}

} // namespace detail
} // namespace video
} // namespace ruv
