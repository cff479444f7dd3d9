#ifndef RUV_NODES_CTERRAINSCENENODE_H_INCLUDED
#define RUV_NODES_CTERRAINSCENENODE_H_INCLUDED

#include "engine/nodes/ITerrainSceneNode.h"
#include "engine/scene/ETerrainElements.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace scene
{

//! The stock terrain (type "terr"); detached at construction.
class CTerrainSceneNode : public ITerrainSceneNode
{
public:
	CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
		const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
		: ITerrainSceneNode(id, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	//! True when the height map was loaded; nothing is read yet, so false.
	bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor) { return false; }

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }

	//! No height map is read yet: no vertices and no patches.
	IMeshBuffer* getRenderBuffer() override { return nullptr; }
	s32 getPatchCountPerSide() const override { return 0; }
	const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const override { return Box; }
	s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX = 0, s32 patchZ = 0, s32 LOD = 0) override
	{
		indices.set_used(0);
		return -1;
	}

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
