#ifndef RUV_CORE_ENGINE_LIMITS_H_INCLUDED
#define RUV_CORE_ENGINE_LIMITS_H_INCLUDED

// The engine's own caps on what outside input may ask for. Limits that a file
// format fixes itself (16-bit indices, header sizes) stay with its reader;
// the ones chosen here, to keep a hostile file from driving a huge
// allocation or a deep recursion, all live in this one header.

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace limits
{

//! Image and texture sides and pixel counts read from files.
const s64 MaxImageSide = 8192;
const s64 MaxImagePixels = 4096 * 4096;
//! The most bytes one decoded image may take (pixels at 4 bytes, with a full mip chain).
const u64 MaxImageBytes = static_cast<u64>(MaxImagePixels) * 4 * 2;
//! Vertices along one side of a height-map terrain: a terrain keeps two vertex copies
//! and an index list of its whole grid, so its side is capped far below an image's.
const s64 MaxTerrainSide = 2049;

//! Deflate cannot expand data by more than about 1032:1, so a larger claim in
//! an archive is damage and must not size an allocation.
const u64 MaxDeflateRatio = 1032;

//! Strings that a "count" in an attribute file may ask for.
const u32 MaxAttributeStringCount = 65536;

//! Nested "node" elements of a scene file read by recursion; deeper content is skipped.
const u32 MaxSceneFileNesting = 256;

//! Visits one walk of a skinned mesh's joint tree may make per joint. A tree visits
//! each joint once and a joint with two parents twice, but joints that share children
//! layer upon layer would double the visits with every layer.
const u32 MaxJointVisitsPerJoint = 16;

//! Nested elements of a GUI file read by recursion; deeper content is skipped.
const u32 MaxGUIFileNesting = 256;
//! The highest texture number a font description may give (the bank's table is padded up to it).
const s32 MaxFontTextureIndex = 255;
//! GUI element positions from files stay within +-2^29, so that widths and edge offsets fit in 32 bits.
const s64 MaxGUICoordinate = s64(1) << 29;

//! The largest mesh file a reader takes into memory whole.
const u64 MaxMeshFileBytes = u64(1) << 30;

//! Vertices all key frames of one key-frame model may hold together (each frame a
//! de-indexed triangle list).
const u64 MaxKeyFrameVertices = u64(1) << 23;

//! Nested frames of an X file read by recursion; deeper frames are skipped whole.
const u32 MaxXFrameNesting = 256;
//! Materials of one X mesh: each becomes a buffer whose number a skin weight keeps in 16 bits.
const u32 MaxXMeshMaterials = 65535;

} // namespace limits
} // namespace ruv

#endif
