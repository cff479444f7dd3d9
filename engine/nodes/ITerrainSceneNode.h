#ifndef RUV_NODES_ITERRAINSCENENODE_H_INCLUDED
#define RUV_NODES_ITERRAINSCENENODE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

class IMeshBuffer;

//! A height-map terrain with level of detail, cut into square patches.
class ITerrainSceneNode : public ISceneNode
{
public:
	ITerrainSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale)
	{
	}

	using ISceneNode::getBoundingBox;
	//! The buffer holding the terrain's vertices, or null before a height map is loaded.
	virtual IMeshBuffer* getRenderBuffer() = 0;
	//! Number of patches along each side of the terrain.
	virtual s32 getPatchCountPerSide() const = 0;
	//! The box of patch patchX × patches per side + patchZ.
	virtual const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const = 0;
	//! Fills the 32-bit triangle list of one patch and returns the index count: −1 for a
	//! patch or level outside the terrain's range, −2 when level −1 (each patch's current
	//! level) was asked and that level is negative.
	virtual s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX = 0, s32 patchZ = 0, s32 LOD = 0) = 0;
};

} // namespace scene
} // namespace ruv

#endif
