#ifndef KV_FUZZ_MESH_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_MESH_FUZZ_COMMON_H_INCLUDED

// What every mesh file target checks of a result: no buffer beyond what 16-bit
// indices address and every index below its buffer's vertex count.

#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"

#include <cstdlib>

namespace kvfuzz
{

inline void checkMesh(ruv::scene::IMesh* mesh)
{
	if (!mesh)
		return;
	for (ruv::u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const ruv::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		const ruv::u32 vertices = buffer->getVertexCount();
		if (vertices > 65536)
			std::abort();
		for (ruv::u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (buffer->getIndices()[i] >= vertices)
				std::abort();
	}
}

inline ruv::scene::IMesh* frame(ruv::scene::IAnimatedMesh* mesh)
{
	return mesh ? mesh->getMesh(0) : nullptr;
}

} // namespace kvfuzz

#endif
