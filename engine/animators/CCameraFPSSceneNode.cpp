#include "engine/animators/CCameraFPSSceneNode.h"

#include "engine/core/ruvMath.h"
#include "engine/os/ICursorControl.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

CCameraFPSSceneNode::CCameraFPSSceneNode(ISceneNode* parent, ISceneManager* mgr,
	gui::ICursorControl* cursorControl, s32 id, f32 rotateSpeed, f32 moveSpeed, f32 jumpSpeed, SKeyMap* keyMapArray,
	s32 keyMapSize, bool noVerticalMovement)
	: CCameraSceneNode(id, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100)), CursorControl(cursorControl),
	  MoveSpeed(moveSpeed / 1000.f), RotateSpeed(rotateSpeed), JumpSpeed(jumpSpeed), FirstUpdate(true),
	  LastAnimationTime(0), TargetVector(0, 0, 0), CenterCursor(0, 0), NoVerticalMovement(noVerticalMovement)
{
	if (CursorControl)
		CursorControl->grab();
	recalculateViewArea();
	allKeysUp();
	if (!keyMapArray || keyMapSize == 0)
		setDefaultCamKeyMap(KeyMap);
	else if (keyMapSize > 0)
		appendCamKeyMap(KeyMap, keyMapArray, (u32)keyMapSize);
}

CCameraFPSSceneNode::~CCameraFPSSceneNode()
{
	if (CursorControl)
		CursorControl->drop();
}

void CCameraFPSSceneNode::allKeysUp()
{
	for (bool& k : CursorKeys)
		k = false;
}

void CCameraFPSSceneNode::setInputReceiverEnabled(bool enabled)
{
	if (!InputReceiverEnabled && enabled)
		FirstUpdate = true;
	InputReceiverEnabled = enabled;
}

bool CCameraFPSSceneNode::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_KEY_INPUT_EVENT)
		return false;
	// while the receiver is off every binding of the key follows it, and nothing is absorbed
	for (u32 i = 0; i < KeyMap.size(); ++i)
		if (KeyMap[i].KeyCode == event.KeyInput.Key)
		{
			CursorKeys[KeyMap[i].Action] = event.KeyInput.PressedDown;
			if (InputReceiverEnabled)
				return true;
		}
	return false;
}

void CCameraFPSSceneNode::animate(u32 timeMs)
{
	// a node not yet in a scene has no manager and so is not the active camera
	const bool active = SceneManager && SceneManager->getActiveCamera() == this;

	if (FirstUpdate)
	{
		if (CursorControl && active)
		{
			CursorControl->setPosition(0.5f, 0.5f);
			CenterCursor = CursorControl->getRelativePosition();
		}
		LastAnimationTime = os::Timer::getTime();
		FirstUpdate = false;
	}

	f32 dt = 0.f;
	if (active)
	{
		dt = (f32)elapsedSince(timeMs, LastAnimationTime);
		LastAnimationTime = timeMs;
	}

	core::vector3df pos = getPosition();
	Target.set(0, 0, 1);

	if (CursorControl && InputReceiverEnabled && active)
	{
		const core::position2d<f32> c = CursorControl->getRelativePosition();
		if (!core::equals(c.X, CenterCursor.X, 0.000001f) || !core::equals(c.Y, CenterCursor.Y, 0.000001f))
		{
			Rotation.X = core::clamp(Rotation.X - (0.5f - c.Y) * RotateSpeed, -88.f, 88.f);
			Rotation.Y -= (0.5f - c.X) * RotateSpeed;
			CursorControl->setPosition(0.5f, 0.5f);
			CenterCursor = CursorControl->getRelativePosition();
		}
	}

	Target = viewDirection(Rotation.X, Rotation.Y);
	core::vector3df move = Target;
	if (NoVerticalMovement)
		move.Y = 0;
	move = unitOrZero(move);

	if (InputReceiverEnabled && active)
	{
		const f32 step = dt * MoveSpeed;
		if (CursorKeys[EKA_MOVE_FORWARD])
			pos += move * step;
		if (CursorKeys[EKA_MOVE_BACKWARD])
			pos -= move * step;
		core::vector3df strafe = UpVector.crossProduct(Target);
		if (NoVerticalMovement)
			strafe.Y = 0;
		strafe = unitOrZero(strafe);
		if (CursorKeys[EKA_STRAFE_LEFT])
			pos += strafe * step;
		if (CursorKeys[EKA_STRAFE_RIGHT])
			pos -= strafe * step;
		if (CursorKeys[EKA_JUMP_UP])
			pos += UpVector * (dt * JumpSpeed);
	}

	ISceneNode::setPosition(pos);
	TargetVector = Target;
	Target += pos;
}

void CCameraFPSSceneNode::OnAnimate(u32 timeMs)
{
	// an animator or a child may remove the camera while it animates
	grab();
	animate(timeMs);
	animateAnimators(timeMs);
	updateAbsolutePosition(false);
	Target = getPosition() + TargetVector;
	animateChildren(timeMs);
	Flags &= ~(u32)ESNF_ABSOLUTE_CHANGED;
	drop();
}

void CCameraFPSSceneNode::setTarget(const core::vector3df& target)
{
	updateAbsolutePosition(false);
	f32 pitch, yaw;
	getHorizontalAngle(target - getAbsolutePosition(), pitch, yaw);
	Rotation.Y = yaw;
	Rotation.X = pitch > 88.f ? pitch - 360.f : pitch;
}

} // namespace scene
} // namespace ruv
