#ifndef RUV_COLLADA_SKINNINGMATH_H_INCLUDED
#define RUV_COLLADA_SKINNINGMATH_H_INCLUDED

// The vertex loops of the deforming asset meshes: linear blend skinning by
// affine joint matrices and the weighted sum of morph targets.

#include "engine/core/CMatrix4.h"
#include "engine/core/vector3d.h"

namespace ruv
{
namespace collada
{
namespace skinning
{

//! p = a * b, affine: rows 0 to 2 only, elements 3, 7, 11 and 15 of a and b unread.
void affineProduct(const f32* a, const f32* b, f32* p);
//! The point through the affine matrix, in place.
void transformPoint(const f32* m, core::vector3df& p);

//! One buffer's skinning: vertices [Start, End) of the source arrays (element v
//! at its pointer plus v times its stride) into the destination arrays. The
//! influences were checked against the joints and weights beforehand.
struct SSkinInput
{
	u32 Start = 0, End = 0;
	//! Influence count of every vertex, by vertex index.
	const u8* Counts = nullptr;
	//! Pairs (joint, weight index) from the buffer's first vertex on.
	const u16* Pairs = nullptr;
	const f32* Weights = nullptr;
	//! The joints' skinning matrices, 16 floats each, packed.
	const f32* Matrices = nullptr;
	u32 JointCount = 0;
	//! Applied to a vertex whose weights sum to 0; null for the identity.
	const f32* BindShape = nullptr;
	const u8* SourcePositions = nullptr;
	u32 SourcePositionStride = 12;
	u8* Positions = nullptr;
	u32 PositionStride = 12;
	//! Null for positions alone.
	const u8* SourceNormals = nullptr;
	u32 SourceNormalStride = 12;
	u8* Normals = nullptr;
	u32 NormalStride = 12;
};

void skinVertices(const SSkinInput& in);

//! One weighted source of a blend: element v at Data plus v times Stride.
struct SBlendSource
{
	const u8* Data;
	u32 Stride;
	f32 Weight;
};

//! Writes (or, with add, adds) the weighted sum of n sources' count vectors
//! (none: zeros); one source of weight 1 written alone is copied.
void blendSources(u8* dst, u32 dstStride, const SBlendSource* sources, u32 n, u32 count, bool add);

//! The same for positions and normals of the same entries in one pass:
//! sources[2i] the positions and sources[2i + 1] the normals of entry i.
void blendSourcePairs(u8* positions, u32 positionStride, u8* normals, u32 normalStride, const SBlendSource* sources,
	u32 n, u32 count, bool add);

} // namespace skinning
} // namespace collada
} // namespace ruv

#endif
