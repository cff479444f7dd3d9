#ifndef RUV_SCENE_CDUMMYTRANSFORMATIONSCENENODE_H_INCLUDED
#define RUV_SCENE_CDUMMYTRANSFORMATIONSCENENODE_H_INCLUDED

#include "engine/scene/IDummyTransformationSceneNode.h"

namespace ruv
{
namespace scene
{

//! The dummy transformation node (type "dmmy"): it draws nothing.
class CDummyTransformationSceneNode : public IDummyTransformationSceneNode
{
public:
	explicit CDummyTransformationSceneNode(s32 id);

	core::matrix4& getRelativeTransformationMatrix() override { return RelativeTransformationMatrix; }
	//! The node's own relative matrix is rebuilt from the components, so a shear in m is lost.
	void setRelativeTransformationMatrix(const core::matrix4& m) override;

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_DUMMY_TRANSFORMATION; }
	//! A detached copy with one reference for the caller.
	ISceneNode* clone() override;

protected:
	core::matrix4 RelativeTransformationMatrix;
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
