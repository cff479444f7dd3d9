#ifndef RUV_VIDEO_SMATERIALBYTES_H_INCLUDED
#define RUV_VIDEO_SMATERIALBYTES_H_INCLUDED

// A quick equality of materials for the per-frame paths that meet the same material
// again and again: two materials whose fields hold the same bytes, none of them a NaN,
// are equal; anything else is left to the field by field comparison.

#include "engine/video/SMaterial.h"

#include <cstring>

namespace ruv
{
namespace video
{

//! The material's fields (two words, the layers, twelve state words and the change
//! mask), without the padding after them, whose bytes a copy does not carry.
const size_t MaterialFieldBytes = 2 * 4 + MATERIAL_MAX_TEXTURES * sizeof(SMaterialLayer) + 12 * 4 + 4;
static_assert(MaterialFieldBytes <= sizeof(SMaterial) && sizeof(SMaterial) - MaterialFieldBytes < 8,
	"the material holds the fields counted here and no more");

inline bool sameFieldBytes(const SMaterial& a, const SMaterial& b)
{
	return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), MaterialFieldBytes) == 0;
}

//! Whether every float of the material equals itself (none is NaN).
inline bool ordinaryFloats(const SMaterial& a)
{
	const f32 v[6] = {a.getShininess(), a.getThickness(), a.getMaterialTypeParam(), a.getMaterialTypeParam2(),
		a.getPolygonOffsetFactor(), a.getPolygonOffsetUnits()};
	return v[0] == v[0] && v[1] == v[1] && v[2] == v[2] && v[3] == v[3] && v[4] == v[4] && v[5] == v[5];
}

//! True only when a == b holds: the same field bytes with no NaN among them. False says nothing.
inline bool surelyEqualMaterials(const SMaterial& a, const SMaterial& b)
{
	return sameFieldBytes(a, b) && ordinaryFloats(a);
}

} // namespace video
} // namespace ruv

#endif
