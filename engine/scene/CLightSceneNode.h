#ifndef RUV_SCENE_CLIGHTSCENENODE_H_INCLUDED
#define RUV_SCENE_CLIGHTSCENENODE_H_INCLUDED

#include "engine/scene/ILightSceneNode.h"

namespace ruv
{
namespace scene
{

//! The stock light (type "lght"). Each frame it refreshes its light description from
//! its absolute transformation, registers in the light pass, and its render hands the
//! description to the driver.
class CLightSceneNode : public ILightSceneNode
{
public:
	//! Detached; the manager's add operation attaches it.
	CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius);

	void setLightData(const video::SLight& light) override { LightData = light; }
	const video::SLight& getLightData() const override { return LightData; }
	video::SLight& getLightData() override { return LightData; }

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return BBox; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	using ISceneNode::clone;
	//! A copy under newParent (or this light's parent); detached, with newManager (or
	//! this light's manager) and one reference for the caller, when there is no parent.
	virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

	//! Takes the absolute transformation into the light data and derives position, direction and box.
	void doLightRecalc();

protected:
	video::SLight LightData;
	core::aabbox3df BBox;
};

} // namespace scene
} // namespace ruv

#endif
