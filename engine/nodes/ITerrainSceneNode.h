#ifndef RUV_NODES_ITERRAINSCENENODE_H_INCLUDED
#define RUV_NODES_ITERRAINSCENENODE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{

class IMesh;
class IMeshBuffer;
class IDynamicMeshBuffer;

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
	//! Indices written for the visible patches by the last registration.
	virtual u32 getIndexCount() const = 0;
	//! The mesh holding the loaded, untransformed height buffer.
	virtual IMesh* getMesh() = 0;
	//! Fills mb with the whole terrain at one level of detail.
	virtual void getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const = 0;
	//! Every patch's current level, in patch order; returns their count.
	virtual s32 getCurrentLODOfPatches(core::array<s32>& LODs) const = 0;
	virtual void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD) = 0;
	virtual const core::vector3df& getTerrainCenter() const = 0;
	//! The height under the world point (x, z); −999999.9 outside the grid.
	virtual f32 getHeight(f32 x, f32 z) const = 0;
	virtual void setCameraMovementDelta(f32 delta) = 0;
	virtual void setCameraRotationDelta(f32 delta) = 0;
	virtual void setDynamicSelectorUpdate(bool bVal) = 0;
	virtual bool overrideLODDistance(s32 LOD, f64 newDistance) = 0;
	virtual void scaleTexture(f32 resolution = 1.f, f32 resolution2 = 0.f) = 0;
	virtual bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
		s32 smoothFactor = 0) = 0;
	virtual bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel = 16,
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 smoothFactor = 0) = 0;
};

} // namespace scene
} // namespace ruv

#endif
