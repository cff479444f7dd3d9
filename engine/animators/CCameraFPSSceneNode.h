#ifndef RUV_ANIMATORS_CCAMERAFPSSCENENODE_H_INCLUDED
#define RUV_ANIMATORS_CCAMERAFPSSCENENODE_H_INCLUDED

#include "engine/animators/CameraControl.h"
#include "engine/core/position2d.h"
#include "engine/scene/CCameraSceneNode.h"

namespace ruv
{
namespace gui
{
class ICursorControl;
} // namespace gui

namespace scene
{

//! A camera (type "camF") with a first-person control of its own: it reads the cursor
//! itself, takes keys through its OnEvent and moves only while it is the active camera.
//! Its pitch and yaw (degrees) live in the X and Y of its rotation.
class CCameraFPSSceneNode : public CCameraSceneNode
{
public:
	//! parent and mgr are not used: the node gets its manager when it is added to a scene.
	//! A null map or a size of 0 gives the default keys; a negative size gives none.
	CCameraFPSSceneNode(ISceneNode* parent, ISceneManager* mgr, gui::ICursorControl* cursorControl, s32 id = -1,
		f32 rotateSpeed = 100.f, f32 moveSpeed = 500.f, f32 jumpSpeed = 0.f, SKeyMap* keyMapArray = nullptr,
		s32 keyMapSize = 0, bool noVerticalMovement = false);
	~CCameraFPSSceneNode() override;

	void OnAnimate(u32 timeMs) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_FPS; }
	bool OnEvent(const SEvent& event) override;
	//! Turns the view toward the point; the look-at point follows at the next animation.
	void setTarget(const core::vector3df& target) override;
	void setInputReceiverEnabled(bool enabled) override;

	virtual void setRotateSpeed(f32 speed) { RotateSpeed = speed; }
	virtual void setMoveSpeed(f32 speed) { MoveSpeed = speed; }
	virtual f32 getRotateSpeed() const { return RotateSpeed; }
	virtual f32 getMoveSpeed() const { return MoveSpeed; }

	void allKeysUp();
	void animate(u32 timeMs);
	bool isKeyDown(u32 action) const { return action < CAM_KEY_FLAGS && CursorKeys[action]; }

private:
	bool CursorKeys[CAM_KEY_FLAGS];
	gui::ICursorControl* CursorControl;
	f32 MoveSpeed;
	f32 RotateSpeed;
	f32 JumpSpeed;
	bool FirstUpdate;
	u32 LastAnimationTime;
	core::vector3df TargetVector;
	core::array<SCamKeyMap> KeyMap;
	core::position2d<f32> CenterCursor;
	bool NoVerticalMovement;
};

} // namespace scene
} // namespace ruv

#endif
