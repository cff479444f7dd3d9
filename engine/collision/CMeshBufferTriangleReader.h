#ifndef RUV_COLLISION_CMESHBUFFERTRIANGLEREADER_H_INCLUDED
#define RUV_COLLISION_CMESHBUFFERTRIANGLEREADER_H_INCLUDED

#include "engine/core/triangle3d.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

class IMeshBuffer;

//! Reads the triangles of one mesh buffer as the collision code stores them: point A is
//! the last index of the triangle, C the first (the reverse of the index order).
/** Buffers come from loaders that read files, so nothing is trusted: only whole
triangles are read, an index not below the vertex count drops its triangle, 32-bit
indices are read as such, strips and fans give their triangles and other primitive
types give none. Component arrays are read through their float or 16-bit position
accessor; a buffer with neither gives no triangles. */
class CMeshBufferTriangleReader
{
public:
	explicit CMeshBufferTriangleReader(const IMeshBuffer* buffer);

	//! Upper bound of the triangles the buffer describes (dropped ones included).
	u32 getTriangleCount() const { return TriangleCount; }

	//! Triangle i in stored order; false when one of its indices is out of range.
	bool getTriangle(u32 i, core::triangle3df& out) const;

private:
	u32 index(u32 i) const;
	bool position(u32 k, core::vector3df& out) const;

	const IMeshBuffer* Buffer;
	const void* Indices;
	bool Indices32;
	u32 IndexCount;
	u32 VertexCount;
	u32 TriangleCount;
	//! 0 triangle list, 1 strip, 2 fan.
	u32 Layout;
	//! 0 the buffer's positions, 1 float components, 2 16-bit components.
	u32 PositionSource;
	video::S3DVertexComponentArrays::SVector3fAccessor FloatPositions;
	video::S3DVertexComponentArrays::SVector3sAccessor ShortPositions;
};

} // namespace scene
} // namespace ruv

#endif
