#ifndef RUV_LOADERS_MESHWRITERTRIANGLES_H_INCLUDED
#define RUV_LOADERS_MESHWRITERTRIANGLES_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/mesh/IMeshBuffer.h"

namespace ruv
{
namespace scene
{

//! The indices of a buffer's whole triangles, read by its index type, leaving out every
//! triangle that names a vertex the buffer does not have: the writers never reach
//! past the vertex array whatever the buffer holds. The largest index kept is returned.
inline u32 collectWritableTriangles(const IMeshBuffer* buffer, core::array<u32>& out)
{
	out.set_used(0);
	u32 largest = 0;
	if (!buffer || !buffer->getIndices())
		return largest;
	const u32 vertexCount = buffer->getVertexCount();
	const u32 count = buffer->getIndexCount() / 3 * 3;
	const bool wide = buffer->getIndexType() == video::EIT_32BIT;
	const u16* narrow = buffer->getIndices();
	const u32* full = reinterpret_cast<const u32*>(narrow);
	out.reallocate(count);
	for (u32 t = 0; t < count; t += 3)
	{
		u32 tri[3];
		bool inRange = true;
		for (u32 k = 0; k < 3; ++k)
		{
			tri[k] = wide ? full[t + k] : narrow[t + k];
			inRange = inRange && tri[k] < vertexCount;
		}
		if (!inRange)
			continue;
		for (u32 k = 0; k < 3; ++k)
		{
			out.push_back(tri[k]);
			if (tri[k] > largest)
				largest = tri[k];
		}
	}
	return largest;
}

} // namespace scene
} // namespace ruv

#endif
