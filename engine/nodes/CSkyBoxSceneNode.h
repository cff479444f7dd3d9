#ifndef RUV_NODES_CSKYBOXSCENENODE_H_INCLUDED
#define RUV_NODES_CSKYBOXSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

class ISceneManager;

//! Six textured faces of a cube re-centred on the camera, drawn first without depth
//! (type "sky_"); detached at construction.
class CSkyBoxSceneNode : public ISceneNode
{
public:
	//! The faces' textures (each may be null) get clamped wrap modes.
	CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
		video::ITexture* front, video::ITexture* back, s32 id);

	void OnRegisterSceneNode() override;
	//! renderData is the face number plus one.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	//! Null beyond the six faces.
	video::SMaterial* getMaterial(u32 i) override { return i < 6 ? &Materials[i] : nullptr; }
	u32 getMaterialCount() const override { return 6; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }
	//! A copy with the table's vertices and this node's materials; the arguments are not used.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
	using ISceneNode::clone;

protected:
	core::aabbox3df Box;
	u16 Indices[4];
	video::S3DVertex Vertices[24];
	video::SMaterial Materials[6];
};

} // namespace scene
} // namespace ruv

#endif
