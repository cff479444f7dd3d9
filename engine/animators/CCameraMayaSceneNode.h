#ifndef RUV_ANIMATORS_CCAMERAMAYASCENENODE_H_INCLUDED
#define RUV_ANIMATORS_CCAMERAMAYASCENENODE_H_INCLUDED

#include "engine/animators/OrbitControl.h"
#include "engine/scene/CCameraSceneNode.h"

namespace ruv
{
namespace scene
{

//! A camera (type "camM") with an orbit control of its own, fed by its OnEvent. It turns
//! the other way round the vertical axis from the orbit animator, and runs no animators.
class CCameraMayaSceneNode : public CCameraSceneNode
{
public:
	CCameraMayaSceneNode(s32 id = -1, f32 rotateSpeed = -1500.f, f32 zoomSpeed = 200.f,
		f32 translationSpeed = 1500.f);

	//! Runs the control; the node's animators and children are not animated.
	void OnAnimate(u32 timeMs) override;
	void setPosition(const core::vector3df& position) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_MAYA; }
	bool OnEvent(const SEvent& event) override;
	//! Makes the point the pivot as well.
	void setTarget(const core::vector3df& target) override;

	virtual void setRotateSpeed(f32 speed) { Control.RotateSpeed = speed; }
	//! The translate speed.
	virtual void setMoveSpeed(f32 speed) { Control.TranslateSpeed = speed; }
	virtual f32 getRotateSpeed() const { return Control.RotateSpeed; }
	virtual f32 getMoveSpeed() const { return Control.TranslateSpeed; }

	bool isMouseKeyDown(s32 index) const { return index >= 0 && index < 3 && Control.MouseKeys[index]; }
	void allKeysUp() { Control.MouseKeys[0] = Control.MouseKeys[1] = Control.MouseKeys[2] = false; }
	void animate();
	void updateAnimationState() { Control.updateAnimationState(OrbitPosition, Target); }

private:
	core::vector3df OrbitPosition;
	SOrbitControl Control;
};

} // namespace scene
} // namespace ruv

#endif
