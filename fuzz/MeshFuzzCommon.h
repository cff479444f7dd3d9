#ifndef KV_FUZZ_MESH_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_MESH_FUZZ_COMMON_H_INCLUDED

// What every mesh file target checks of a result: no buffer beyond what 16-bit
// indices address and every index below its buffer's vertex count; and, for the
// readers that make positions from integers, every position finite.

#include "engine/io/CFileSystem.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"

#include <cmath>
#include <cstdlib>

namespace kvfuzz
{

//! Readers that keep the format's 16-bit cut may give larger buffers: maxVertices says so.
//! Readers that build triangle lists themselves also promise whole triangles.
inline void checkMesh(ruv::scene::IMesh* mesh, ruv::u32 maxVertices = 65536, bool wholeTriangles = false)
{
	if (!mesh)
		return;
	for (ruv::u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const ruv::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		const ruv::u32 vertices = buffer->getVertexCount();
		if (vertices > maxVertices || (wholeTriangles && buffer->getIndexCount() % 3))
			std::abort();
		for (ruv::u32 i = 0; i < buffer->getIndexCount(); ++i)
			if (buffer->getIndices()[i] >= vertices)
				std::abort();
	}
}

//! A file system where texture names from the input open nothing on the disk.
class CEmptyFileSystem : public ruv::io::CFileSystem
{
public:
	ruv::io::IReadFile* createAndOpenFile(const ruv::c8* filename) override { return nullptr; }
	using ruv::io::CFileSystem::existFile;
	bool existFile(const ruv::c8* filename) const override { return false; }
};

//! Every vertex position of the buffer is a finite number.
inline void checkFinitePositions(const ruv::scene::IMeshBuffer* buffer)
{
	for (ruv::u32 v = 0; buffer && v < buffer->getVertexCount(); ++v)
	{
		const ruv::core::vector3df* p = buffer->getPosition(v);
		if (p && !(std::isfinite(p->X) && std::isfinite(p->Y) && std::isfinite(p->Z)))
			std::abort();
	}
}

inline void checkFinitePositions(ruv::scene::IMesh* mesh)
{
	for (ruv::u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
		checkFinitePositions(mesh->getMeshBuffer(b));
}

inline ruv::scene::IMesh* frame(ruv::scene::IAnimatedMesh* mesh)
{
	return mesh ? mesh->getMesh(0) : nullptr;
}

//! Asks an animated mesh for frames inside, at and past its ends under several
//! loops, checking every mesh it gives (and its positions, when finitePositions).
inline void checkFrames(ruv::scene::IAnimatedMesh* mesh, ruv::u32 maxVertices = 65536, bool finitePositions = false)
{
	if (!mesh)
		return;
	// frame counts come from the file: the numbers asked for stay inside s32
	const ruv::s64 total = mesh->getFrameCount();
	const ruv::s32 count = (ruv::s32)(total < 0x7FFFFFFF ? total : 0x7FFFFFFF);
	const ruv::s32 four = (ruv::s32)(4 * total < 0x7FFFFFFF ? 4 * total : 0x7FFFFFFF);
	const ruv::s32 frames[] = {0, 1, 7, -1, four, count, count - 1};
	const ruv::s32 loops[][2] = {{-1, -1}, {0, count}, {3, 3}, {-9, 4}, {count, count}, {5, 1}};
	for (ruv::s32 f : frames)
		for (const auto& loop : loops)
		{
			ruv::scene::IMesh* m = mesh->getMesh(f, 255, loop[0], loop[1]);
			checkMesh(m, maxVertices, true);
			if (finitePositions)
				checkFinitePositions(m);
		}
}

} // namespace kvfuzz

#endif
