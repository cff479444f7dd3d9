#ifndef RUV_ANIMATORS_CSCENENODEANIMATORCAMERAFPS_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORCAMERAFPS_H_INCLUDED

#include "engine/animators/CameraControl.h"
#include "engine/animators/ISceneNodeAnimatorCameraFPS.h"
#include "engine/core/position2d.h"

namespace ruv
{
namespace gui
{
class ICursorControl;
} // namespace gui

namespace scene
{

//! First-person control of a plain camera ("cam_"); it keeps a reference on the cursor control.
class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS
{
public:
	//! A null map or a size of 0 or less gives the default keys. The map is copied, for clones.
	CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed = 100.f,
		f32 moveSpeed = 500.f, f32 jumpSpeed = 0.f, SKeyMap* keyMapArray = nullptr, s32 keyMapSize = 0,
		bool noVerticalMovement = false);
	~CSceneNodeAnimatorCameraFPS() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! The clone has the key map this animator was built with, not one set later.
	ISceneNodeAnimator* createClone() override;
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent& event) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_FPS; }

	f32 getMoveSpeed() const override { return MoveSpeed; }
	void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
	f32 getRotateSpeed() const override { return RotateSpeed; }
	void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
	//! A null map gives an empty key map.
	void setKeyMap(SKeyMap* map, u32 count) override;
	void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }

	void allKeysUp();
	const core::array<SCamKeyMap>& getKeyMap() const { return KeyMap; }
	bool isKeyDown(u32 action) const { return action < CAM_KEY_FLAGS && CursorKeys[action]; }

private:
	gui::ICursorControl* CursorControl;
	f32 MoveSpeed;
	f32 RotateSpeed;
	f32 JumpSpeed;
	u32 LastAnimationTime;
	core::vector3df TargetVector;
	core::array<SCamKeyMap> KeyMap;
	core::position2d<f32> CenterCursor;
	core::position2d<f32> CursorPos;
	bool CursorKeys[CAM_KEY_FLAGS];
	bool FirstUpdate;
	bool NoVerticalMovement;
	// the constructor's key map, copied: callers hand in arrays that do not outlive the animator
	core::array<SKeyMap> CtorKeyMap;
};

} // namespace scene
} // namespace ruv

#endif
