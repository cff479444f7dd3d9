#ifndef RUV_NODES_CBILLBOARDSCENENODE_H_INCLUDED
#define RUV_NODES_CBILLBOARDSCENENODE_H_INCLUDED

#include "engine/nodes/IBillboard.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

//! Turns (o) by the inverse of the unit quaternion q: o + 2W (o × q) + 2 (q × (q × o)).
core::vector3df turnByInverseQuaternion(const core::vector3df& o, const core::quaternion& q);

//! A rectangle rebuilt every frame to face the active camera, centred on the node
//! (type "bill"); detached at construction.
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
	CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
		video::SColor colorTop, video::SColor colorBottom);

	//! A width or height of exactly 0 is stored as 1.
	void setSize(const core::dimension2d<f32>& size) override;
	const core::dimension2d<f32>& getSize() const override { return Size; }
	void setColor(const video::SColor& overallColor) override;
	void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
	void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

	void OnRegisterSceneNode() override;
	//! Rebuilds the quad from the camera; draws it unless renderData is null.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial* getMaterial(u32 i) override { return &Material; }
	u32 getMaterialCount() const override { return 1; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }
	//! A copy with white colours (the colours are not taken over).
	ISceneNode* clone() override;

	const video::S3DVertex* getVertices() const { return Vertices; }

protected:
	core::dimension2d<f32> Size;
	core::aabbox3df Box;
	video::SMaterial Material;
	video::S3DVertex Vertices[4];
	u16 Indices[6];
};

} // namespace scene
} // namespace ruv

#endif
