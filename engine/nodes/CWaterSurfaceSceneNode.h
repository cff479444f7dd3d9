#ifndef RUV_NODES_CWATERSURFACESCENENODE_H_INCLUDED
#define RUV_NODES_CWATERSURFACESCENENODE_H_INCLUDED

#include "engine/nodes/CMeshSceneNode.h"

namespace ruv
{
namespace scene
{

//! A mesh node whose copy of its rest mesh waves up and down (type "watr"); it attaches
//! itself to the parent.
class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
	CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
		ISceneManager* mgr, s32 id, const core::vector3df& position, const core::vector3df& rotation,
		const core::vector3df& scale);
	~CWaterSurfaceSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_WATER_SURFACE; }

	IMesh* getRestMesh() const { return OriginalMesh; }

protected:
	void animateWaterSurface();

	f32 WaveLength;
	f32 WaveSpeed;
	f32 WaveHeight;
	IMesh* OriginalMesh;
};

} // namespace scene
} // namespace ruv

#endif
