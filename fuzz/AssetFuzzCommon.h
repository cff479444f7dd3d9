#ifndef KV_FUZZ_ASSETFUZZCOMMON_H_INCLUDED
#define KV_FUZZ_ASSETFUZZCOMMON_H_INCLUDED

// What the asset fuzz targets share: a file system, a null driver that reads
// every index and every vertex element a draw names (so that the sanitizers
// see any stray read) and checks that every index lies in the vertex range the
// draw gives, and an asset cache over them; and the walks that pick nodes of a
// scene for the targets to remove or keep.

#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CNullDriver.h"
#include "tests/engine/support/ProcessBufferDriver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kvfuzz
{

//! Reads what a mesh buffer draw would hand to the graphics library.
class ReadingDriver : public ruv::video::CNullDriver
{
public:
	explicit ReadingDriver(ruv::io::IFileSystem* fs) : CNullDriver(fs, ruv::core::dimension2d<ruv::s32>(64, 64)) {}

	void drawMeshBuffer(const ruv::scene::IMeshBuffer* mb) override
	{
		CNullDriver::drawMeshBuffer(mb);
		if (!mb || mb->getVertexType() != ruv::video::EVT_COMPONENT_ARRAYS)
			return;
		const auto* a = static_cast<const ruv::video::S3DVertexComponentArrays*>(mb->getVertices());
		const ruv::u16* indices = mb->getIndices();
		// the asset buffers refuse indices outside their vertex range
		for (ruv::u32 i = 0; indices && i < mb->getIndexCount(); ++i)
			if (indices[i] < mb->getVertexIndexStart() || indices[i] >= mb->getVertexIndexEnd())
				std::abort();
		for (ruv::u32 i = 0; indices && i < mb->getIndexCount(); ++i)
			readVertex(*a, indices[i]);
		for (ruv::u32 v = mb->getVertexIndexStart(); v < mb->getVertexIndexEnd(); ++v)
			readVertex(*a, v);
	}

	//! Component-array lists (the particle quads) are read the same way.
	void drawVertexPrimitiveList(const void* vertices, const void* indexList, ruv::u32 vertexStart,
		ruv::u32 vertexEnd, ruv::u32 primitiveCount, ruv::video::E_VERTEX_TYPE vType, ruv::scene::E_PRIMITIVE_TYPE pType,
		ruv::video::E_INDEX_TYPE iType, ruv::video::IDriverBinding** binding) override
	{
		CNullDriver::drawVertexPrimitiveList(
			vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, binding);
		if (!vertices || vType != ruv::video::EVT_COMPONENT_ARRAYS || iType != ruv::video::EIT_16BIT ||
			pType != ruv::scene::EPT_TRIANGLES)
			return;
		const auto* a = static_cast<const ruv::video::S3DVertexComponentArrays*>(vertices);
		const ruv::u16* indices = static_cast<const ruv::u16*>(indexList);
		for (ruv::u32 i = 0; indices && i < primitiveCount * 3; ++i)
			if (indices[i] < vertexStart || indices[i] >= vertexEnd)
				std::abort();
		for (ruv::u32 i = 0; indices && i < primitiveCount * 3; ++i)
			readVertex(*a, indices[i]);
		for (ruv::u32 v = vertexStart; v < vertexEnd; ++v)
			readVertex(*a, v);
	}

	//! Hands out scratch process buffers as the GL driver does, so that deforming
	//! meshes write their vertices; null answers otherwise.
	ruv::u32 getProcessBuffer(ruv::u32 start, ruv::u32 end, ruv::u32 mask, ruv::video::E_PROCESS_BUFFER_TYPE type,
		ruv::video::S3DVertexComponentArrays& a, ruv::video::IDriverBinding** binding, bool allocate) override
	{
		return ProcessBuffers ? kvtest::takeScratch(start, end, mask, type, a)
							  : CNullDriver::getProcessBuffer(start, end, mask, type, a, binding, allocate);
	}
	void releaseProcessBuffer(ruv::video::E_PROCESS_BUFFER_TYPE type, void* p, ruv::u32 start, ruv::u32 stride) override
	{
		if (ProcessBuffers)
			kvtest::giveScratch(type, p, start, stride);
	}

	//! A sum of every byte read, so that no read is optimised away.
	ruv::u32 Sum = 0;
	bool ProcessBuffers = false;

private:
	static ruv::u32 scalarSize(ruv::u32 type) { return type == 6 ? 4 : (type == 2 || type == 3) ? 2 : 1; }

	void read(const ruv::video::S3DVertexComponentArrays::SComponent& c, ruv::u32 scalars, ruv::u32 v)
	{
		if (!c.Data)
			return;
		const ruv::u8* p = static_cast<const ruv::u8*>(c.Data) + static_cast<size_t>(v) * c.Stride;
		for (ruv::u32 k = 0; k < scalars * scalarSize(c.Type); ++k)
			Sum += p[k];
	}

	void readVertex(const ruv::video::S3DVertexComponentArrays& a, ruv::u32 v)
	{
		read(a.Position, 3, v);
		read(a.Normal, 3, v);
		read(a.TexCoord[0], 2, v);
		read(a.TexCoord[1], 2, v);
		read(a.Color0, 4, v);
	}
};

//! A file system, the reading driver and an asset cache over them.
struct AssetServices
{
	AssetServices()
		: FileSystem(new (ruv::EMH_DEFAULT) ruv::io::CFileSystem()),
		  Driver(new (ruv::EMH_DEFAULT) ReadingDriver(FileSystem)),
		  Cache(new (ruv::EMH_DEFAULT) ruv::collada::CResFileManager(nullptr))
	{
		Cache->setServices(FileSystem, Driver);
	}
	~AssetServices()
	{
		Cache->unloadAll();
		Cache->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! The bytes as a loaded asset file, copied by the loader; an empty handle when refused.
	ruv::collada::CColladaDatabase load(const uint8_t* data, size_t size, const char* name)
	{
		Block.assign(size / 4 + 1, 0);
		std::memcpy(Block.data(), data, size);
		ruv::io::IReadFile* file = ruv::io::createMemoryReadFile(Block.data(), static_cast<long>(size), name, false);
		ruv::collada::CColladaDatabase db(file, false, &ruv::collada::CColladaDatabase::DefaultFactory);
		file->drop();
		return db;
	}

	ruv::io::IFileSystem* FileSystem;
	ReadingDriver* Driver;
	ruv::collada::CResFileManager* Cache;
	std::vector<uint32_t> Block;
};

//! Every node below node, parents before children, each grabbed (the caller drops them).
inline void grabDescendants(ruv::scene::ISceneNode* node, std::vector<ruv::scene::ISceneNode*>& out)
{
	for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
	{
		(*it)->grab();
		out.push_back(*it);
		grabDescendants(*it, out);
	}
}

//! Removes from their parents the nodes whose bit of picks is set (picks cycles),
//! and drops the grabs of all: a removed node nobody else holds goes at once.
inline void removePicked(std::vector<ruv::scene::ISceneNode*>& nodes, const uint8_t* picks, size_t pickCount)
{
	for (size_t i = 0; i < nodes.size() && pickCount; ++i)
		if (picks[(i / 8) % pickCount] & (1u << (i % 8)))
			nodes[i]->remove();
	for (ruv::scene::ISceneNode* n : nodes)
		n->drop();
	nodes.clear();
}

} // namespace kvfuzz

#endif
