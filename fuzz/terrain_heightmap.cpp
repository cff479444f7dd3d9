// Loads a terrain height map from arbitrary bytes: the first byte picks a headerless
// file of 8-, 16- or 32-bit samples or an image (by its content), the rest is the
// file. The terrain is loaded on a node over the null driver, then given one level
// and index pass through a camera, one fixed-level mesh and the indices of a patch.
// Every index lies inside its buffer; heights made from integer samples or image
// pixels give finite positions.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/mesh/CDynamicMeshBuffer.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <cstdlib>

using namespace ruv;
using namespace ruv::scene;

namespace
{

//! Every index of a buffer in either index width lies below its vertex count.
void checkBuffer(const IMeshBuffer& b)
{
	for (u32 i = 0; i < b.getIndexCount(); ++i)
	{
		const u32 index = b.getIndexType() == video::EIT_32BIT ? reinterpret_cast<const u32*>(b.getIndices())[i]
																 : b.getIndices()[i];
		if (index >= b.getVertexCount())
			std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, fs, nullptr);
	smgr->addCameraSceneNode(nullptr, core::vector3df(40, 80, -20), core::vector3df(40, 0, 40));
	const E_TERRAIN_PATCH_SIZE sizes[] = {ETPS_9, ETPS_17, ETPS_33, ETPS_65, ETPS_129};
	CTerrainSceneNode* node = new (EMH_DEFAULT) CTerrainSceneNode(fs, -1, (data[0] >> 5) + 1,
		sizes[(data[0] >> 2) % 5], core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1));
	smgr->getRootSceneNode()->addChild(node);

	io::IReadFile* file = new (EMH_DEFAULT)
		io::CMemoryReadFile(const_cast<uint8_t*>(data + 1), static_cast<long>(size - 1), "heightmap", false);
	const s32 kind = data[0] & 3;
	const bool loaded = kind == 3 ? node->loadHeightMap(file) : node->loadHeightMapRAW(file, 8 << kind);
	file->drop();
	if (loaded)
	{
		smgr->update(16.f);
		smgr->drawAll();
		CDynamicMeshBuffer mb(video::EVT_2TCOORDS, video::EIT_16BIT);
		node->getMeshBufferForLOD(mb, 1);
		core::array<u32> indices;
		node->getIndicesForPatch(indices, 0, 0, -1);
		node->getHeight(3.5f, 2.25f);
		checkBuffer(mb);
		checkBuffer(*node->getRenderBuffer());
		for (u32 i = 0; i < indices.size(); ++i)
			if (indices[i] >= node->getRenderBuffer()->getVertexCount())
				std::abort();
		// 32-bit samples are floats of the file's
		if (kind != 2)
		{
			kvfuzz::checkFinitePositions(&mb);
			kvfuzz::checkFinitePositions(node->getRenderBuffer());
		}
	}
	node->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
