#ifndef RUV_NODES_CVOLUMELIGHTSCENENODE_H_INCLUDED
#define RUV_NODES_CVOLUMELIGHTSCENENODE_H_INCLUDED

#include "engine/nodes/IVolumeLightSceneNode.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

template <class T>
class CMeshBuffer;

//! A blended light shaft drawn in the transparent pass (type "cube"); detached at construction.
class CVolumeLightSceneNode : public IVolumeLightSceneNode
{
public:
	CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale);
	~CVolumeLightSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ISceneNode* clone() override;

	void setSubDivideU(u32 inU) override;
	void setSubDivideV(u32 inV) override;
	u32 getSubDivideU() const override { return SubdivideU; }
	u32 getSubDivideV() const override { return SubdivideV; }
	void setFootColour(video::SColor inColour) override;
	void setTailColour(video::SColor inColour) override;
	video::SColor getFootColour() const override { return FootColour; }
	video::SColor getTailColour() const override { return TailColour; }

	//! Rebuilds the geometry from the settings.
	void constructLight();
	const CMeshBuffer<video::S3DVertex>* getBuffer() const { return Buffer; }
	f32 getLightDistance() const { return LPDistance; }
	const core::vector3df& getLightDimensions() const { return LightDimensions; }

private:
	void addToBuffer(const video::S3DVertex& v);

	CMeshBuffer<video::S3DVertex>* Buffer;
	f32 LPDistance;
	u32 SubdivideU;
	u32 SubdivideV;
	video::SColor FootColour;
	video::SColor TailColour;
	core::vector3df LightDimensions;
	//! While building: the vertices added so far, by colour and texture coordinates.
	void* WeldIndex;
};

} // namespace scene
} // namespace ruv

#endif
