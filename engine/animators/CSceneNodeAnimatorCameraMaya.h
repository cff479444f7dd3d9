#ifndef RUV_ANIMATORS_CSCENENODEANIMATORCAMERAMAYA_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORCAMERAMAYA_H_INCLUDED

#include "engine/animators/ISceneNodeAnimatorCameraMaya.h"
#include "engine/animators/OrbitControl.h"

namespace ruv
{
namespace gui
{
class ICursorControl;
} // namespace gui

namespace scene
{

class ICameraSceneNode;

//! Orbit control of a plain camera ("cam_"); it keeps a reference on the cursor control.
class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimatorCameraMaya
{
public:
	CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed = -1500.f,
		f32 zoomSpeed = 200.f, f32 translationSpeed = 1500.f);
	~CSceneNodeAnimatorCameraMaya() override;

	//! The time is not used: the control follows the pointer.
	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent& event) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_MAYA; }

	f32 getMoveSpeed() const override { return Control.TranslateSpeed; }
	void setMoveSpeed(f32 moveSpeed) override { Control.TranslateSpeed = moveSpeed; }
	f32 getRotateSpeed() const override { return Control.RotateSpeed; }
	void setRotateSpeed(f32 rotateSpeed) override { Control.RotateSpeed = rotateSpeed; }
	f32 getZoomSpeed() const override { return Control.ZoomSpeed; }
	void setZoomSpeed(f32 zoomSpeed) override { Control.ZoomSpeed = zoomSpeed; }

	bool isMouseKeyDown(s32 index) const { return index >= 0 && index < 3 && Control.MouseKeys[index]; }
	void allKeysUp() { Control.MouseKeys[0] = Control.MouseKeys[1] = Control.MouseKeys[2] = false; }
	void updateAnimationState() { Control.updateAnimationState(Position, Target); }
	f32 getCurrentZoom() const { return Control.CurrentZoom; }

private:
	gui::ICursorControl* CursorControl;
	core::vector3df Position;
	SOrbitControl Control;
	core::vector3df Target;
	ICameraSceneNode* OldCamera;
};

} // namespace scene
} // namespace ruv

#endif
