#ifndef RUV_NODES_CSKYDOMESCENENODE_H_INCLUDED
#define RUV_NODES_CSKYDOMESCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

template <class T>
class CMeshBuffer;

//! A textured dome of radius 1000 around the camera, drawn first without depth
//! (type "sky_"); detached at construction.
class CSkyDomeSceneNode : public ISceneNode
{
public:
	//! Resolutions of 0, or a dome past 65536 vertices, give an empty dome.
	CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
		f64 spherePercentage, s32 id);
	~CSkyDomeSceneNode() override;

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }

	const CMeshBuffer<video::S3DVertex>* getBuffer() const { return Buffer; }

private:
	CMeshBuffer<video::S3DVertex>* Buffer;
};

} // namespace scene
} // namespace ruv

#endif
