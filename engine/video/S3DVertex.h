#ifndef RUV_VIDEO_S3DVERTEX_H_INCLUDED
#define RUV_VIDEO_S3DVERTEX_H_INCLUDED

#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

#include <cstddef>

namespace ruv
{
namespace video
{

enum E_VERTEX_TYPE
{
	EVT_STANDARD = 0,
	EVT_2TCOORDS = 1,
	EVT_TANGENTS = 2,
	//! The vertex data is itself an S3DVertexComponentArrays.
	EVT_COMPONENT_ARRAYS = 3
};

//! Names of the fixed vertex types in mesh files, ending with a null entry.
inline const char* const sBuiltInVertexTypeNames[] = {"standard", "2tcoords", "tangents", 0};

//! Storage types of vertex components, in the order of the GL type enumerations from the byte type.
enum E_COMPONENT_TYPE
{
	ECT_BYTE = 0,
	ECT_UNSIGNED_BYTE = 1,
	ECT_SHORT = 2,
	ECT_UNSIGNED_SHORT = 3,
	ECT_RESERVED_4 = 4,
	ECT_RESERVED_5 = 5,
	ECT_FLOAT = 6
};

//! The vertex attribute mask: which components a renderer, batch or processed buffer carries.
enum E_VERTEX_ATTRIBUTE
{
	EVA_POSITION = 0x01,
	EVA_NORMAL = 0x02,
	EVA_COLOR0 = 0x04,
	EVA_TEXCOORD0 = 0x10,
	EVA_TEXCOORD1 = 0x20,
	EVA_TEXCOORD2 = 0x40,
	EVA_TEXCOORD3 = 0x80
};

struct S3DVertex
{
	S3DVertex() {}
	S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor c, f32 tu, f32 tv)
		: Pos(x, y, z), Normal(nx, ny, nz), Color(c), TCoords(tu, tv)
	{
	}
	S3DVertex(const core::vector3d<f32>& pos, const core::vector3d<f32>& normal, SColor color,
	          const core::vector2d<f32>& tcoords)
		: Pos(pos), Normal(normal), Color(color), TCoords(tcoords)
	{
	}

	core::vector3d<f32> Pos;
	core::vector3d<f32> Normal;
	SColor Color;
	core::vector2d<f32> TCoords;

	E_VERTEX_TYPE getType() const { return EVT_STANDARD; }

	//! Positions and normals within the float tolerance, colours and texture coordinates exactly.
	bool operator==(const S3DVertex& o) const
	{
		// the exact fields first: they are the cheap ones and settle most comparisons
		return Color == o.Color && TCoords.X == o.TCoords.X && TCoords.Y == o.TCoords.Y && Pos == o.Pos &&
			Normal == o.Normal;
	}
	bool operator!=(const S3DVertex& o) const { return !(*this == o); }

	//! Exact lexicographic order over position, normal, colour and texture coordinates.
	bool operator<(const S3DVertex& o) const
	{
		if (Pos.X != o.Pos.X)
			return Pos.X < o.Pos.X;
		if (Pos.Y != o.Pos.Y)
			return Pos.Y < o.Pos.Y;
		if (Pos.Z != o.Pos.Z)
			return Pos.Z < o.Pos.Z;
		if (Normal.X != o.Normal.X)
			return Normal.X < o.Normal.X;
		if (Normal.Y != o.Normal.Y)
			return Normal.Y < o.Normal.Y;
		if (Normal.Z != o.Normal.Z)
			return Normal.Z < o.Normal.Z;
		if (Color.color != o.Color.color)
			return Color.color < o.Color.color;
		if (TCoords.X != o.TCoords.X)
			return TCoords.X < o.TCoords.X;
		return TCoords.Y < o.TCoords.Y;
	}
};

struct S3DVertex2TCoords : public S3DVertex
{
	S3DVertex2TCoords() {}
	S3DVertex2TCoords(const core::vector3d<f32>& pos, const core::vector3d<f32>& normal, SColor color,
	                  const core::vector2d<f32>& tcoords, const core::vector2d<f32>& tcoords2)
		: S3DVertex(pos, normal, color, tcoords), TCoords2(tcoords2)
	{
	}

	core::vector2d<f32> TCoords2;

	E_VERTEX_TYPE getType() const { return EVT_2TCOORDS; }
};

struct S3DVertexTangents : public S3DVertex
{
	S3DVertexTangents() {}
	S3DVertexTangents(const core::vector3d<f32>& pos, const core::vector3d<f32>& normal, SColor color,
	                  const core::vector2d<f32>& tcoords, const core::vector3d<f32>& tangent = core::vector3d<f32>(),
	                  const core::vector3d<f32>& binormal = core::vector3d<f32>())
		: S3DVertex(pos, normal, color, tcoords), Tangent(tangent), Binormal(binormal)
	{
	}

	core::vector3d<f32> Tangent;
	core::vector3d<f32> Binormal;

	E_VERTEX_TYPE getType() const { return EVT_TANGENTS; }
};

// The fixed vertices reach GL, batches and files as raw bytes: their layout must
// not move. A field added or reordered has to fail here.
static_assert(offsetof(S3DVertex, Pos) == 0 && offsetof(S3DVertex, Normal) == 12 &&
		offsetof(S3DVertex, Color) == 24 && offsetof(S3DVertex, TCoords) == 28 && sizeof(S3DVertex) == 36,
	"S3DVertex is position, normal, colour, texture coordinates");
// the derived vertices append their fields to the standard one
static_assert(sizeof(S3DVertex2TCoords) == sizeof(S3DVertex) + sizeof(core::vector2d<f32>),
	"S3DVertex2TCoords is a standard vertex and a second set of texture coordinates");
static_assert(sizeof(S3DVertexTangents) == sizeof(S3DVertex) + 2 * sizeof(core::vector3d<f32>),
	"S3DVertexTangents is a standard vertex, a tangent and a binormal");

//! Size in bytes of one vertex of a fixed type; 0 for other types.
inline u32 getVertexPitchFromType(E_VERTEX_TYPE type)
{
	switch (type)
	{
	case EVT_STANDARD:
		return sizeof(S3DVertex);
	case EVT_2TCOORDS:
		return sizeof(S3DVertex2TCoords);
	case EVT_TANGENTS:
		return sizeof(S3DVertexTangents);
	default:
		return 0;
	}
}

//! Structure-of-arrays description of vertex data: per component its storage type, where
//! its values lie and how far apart. Element i lies at Data + i * Stride; quantised values
//! decode as raw * scale + offset. A component is absent when its pointer is null. The
//! description does not own the memory.
struct S3DVertexComponentArrays
{
	struct SComponent
	{
		u32 Type;
		void* Data;
		u32 Stride;
	};

	struct STexCoordComponent : SComponent
	{
		f32 Scale[3];
		f32 Offset[3];
	};

	//! A typed view on one component.
	template <class V, class T>
	struct SAccessorEx
	{
		u32 Type;
		u32 Stride;
		void* Data;
		f32 Scale[3];
		f32 Offset[3];

		T* get(u32 i) const { return (T*)((u8*)Data + (size_t)i * Stride); }
	};

	struct SAccessor
	{
		u32 Type;
		u32 Stride;
		void* Data;
		f32 Scale[3];
		f32 Offset[3];

		SColor* get(u32 i) const { return (SColor*)((u8*)Data + (size_t)i * Stride); }
	};

	typedef SAccessorEx<core::vector3d<f32>, f32> SVector3fAccessor;
	typedef SAccessorEx<core::vector3d<f32>, s16> SVector3sAccessor;
	typedef SAccessorEx<core::vector3d<f32>, s8> SVector3bAccessor;
	typedef SAccessorEx<core::vector2d<f32>, f32> SVector2fAccessor;
	typedef SAccessorEx<core::vector2d<f32>, s16> SVector2sAccessor;

	SComponent Position;
	SComponent Normal;
	STexCoordComponent TexCoord[2];
	SComponent Color0;
	SComponent Color1;
	f32 PositionScale[3];
	f32 PositionOffset[3];

	S3DVertexComponentArrays& operator=(S3DVertex* v)
	{
		assign(v, EVT_STANDARD);
		return *this;
	}
	S3DVertexComponentArrays& operator=(S3DVertex2TCoords* v)
	{
		assign(v, EVT_2TCOORDS);
		return *this;
	}
	S3DVertexComponentArrays& operator=(S3DVertexTangents* v)
	{
		assign(v, EVT_TANGENTS);
		return *this;
	}

	//! Describes vertex data of a type; type 3 copies the description found at data.
	void assign(const void* data, E_VERTEX_TYPE type);

	s32 getPositionAccessor(SVector3fAccessor& a) const { return fill(a, Position, ECT_FLOAT); }
	s32 getPositionAccessor(SVector3sAccessor& a) const
	{
		if (fill(a, Position, ECT_SHORT) != 0)
			return -1;
		for (u32 i = 0; i < 3; ++i)
		{
			a.Scale[i] = PositionScale[i];
			a.Offset[i] = PositionOffset[i];
		}
		return 0;
	}
	s32 getNormalAccessor(SVector3fAccessor& a) const { return fill(a, Normal, ECT_FLOAT); }
	s32 getNormalAccessor(SVector3sAccessor& a) const { return fill(a, Normal, ECT_SHORT); }
	s32 getNormalAccessor(SVector3bAccessor& a) const { return fill(a, Normal, ECT_BYTE); }
	s32 getTexCoordAccessor(u32 set, SVector2fAccessor& a) const
	{
		return set < 2 ? fill(a, TexCoord[set], ECT_FLOAT) : -1;
	}
	s32 getTexCoordAccessor(u32 set, SVector2sAccessor& a) const
	{
		return set < 2 ? fill(a, TexCoord[set], ECT_SHORT) : -1;
	}
	s32 getColor0Accessor(SAccessor& a) const
	{
		if (!Color0.Data || (Color0.Type != ECT_BYTE && Color0.Type != ECT_UNSIGNED_BYTE))
			return -1;
		setAccessor(a, Color0);
		return 0;
	}
	//! Accepts the same byte types as the first colour.
	s32 getColor1Accessor(SAccessor& a) const
	{
		if (!Color1.Data || (Color1.Type != ECT_BYTE && Color1.Type != ECT_UNSIGNED_BYTE))
			return -1;
		setAccessor(a, Color1);
		return 0;
	}

private:
	template <class A>
	static void setAccessor(A& a, const SComponent& c)
	{
		a.Type = c.Type;
		a.Stride = c.Stride;
		a.Data = c.Data;
		for (u32 i = 0; i < 3; ++i)
		{
			a.Scale[i] = 1.f;
			a.Offset[i] = 0.f;
		}
	}

	template <class A>
	static s32 fill(A& a, const SComponent& c, u32 type)
	{
		if (!c.Data || c.Type != type)
			return -1;
		setAccessor(a, c);
		return 0;
	}
};

namespace detail
{
//! Interleaved layout of an attribute mask: stores the stride (and, for masks other than
//! positions alone or positions and normals, each present component's byte offset in its
//! data pointer) and returns the stride. Call assignPointers next with the same mask.
u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays);

//! Points the components of a mask, laid out by getStrides, into the buffer at base.
void assignPointers(void* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays);
} // namespace detail

} // namespace video
} // namespace ruv

#endif
