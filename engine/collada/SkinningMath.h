#ifndef RUV_COLLADA_SKINNINGMATH_H_INCLUDED
#define RUV_COLLADA_SKINNINGMATH_H_INCLUDED

// The vertex loops of the deforming asset meshes: linear blend skinning by
// affine 3x4 joint matrices and the weighted sum of morph targets.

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
	//! The joints' skinning matrices, MatrixStride bytes apart.
	const core::matrix4* Matrices = nullptr;
	u32 MatrixStride = sizeof(core::matrix4);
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

//! Adds (or, with first, writes) weight times count source vectors into the
//! destination; a weight of exactly 1 copies or adds as they are.
void blendVectors(u8* dst, u32 dstStride, const u8* src, u32 srcStride, u32 count, f32 weight, bool first);

} // namespace skinning
} // namespace collada
} // namespace ruv

#endif
