#include "engine/animators/CSceneNodeAnimatorCameraFPS.h"

#include "engine/os/ICursorControl.h"
#include "engine/scene/ICameraSceneNode.h"

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
	f32 moveSpeed, f32 jumpSpeed, SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement)
	: CursorControl(cursorControl), MoveSpeed(moveSpeed / 1000.f), RotateSpeed(rotateSpeed),
	  JumpSpeed(jumpSpeed), LastAnimationTime(0), TargetVector(0, 0, 0), CenterCursor(0, 0), CursorPos(0, 0),
	  FirstUpdate(true), NoVerticalMovement(noVerticalMovement)
{
	if (CursorControl)
		CursorControl->grab();
	allKeysUp();
	if (!keyMapArray || keyMapSize <= 0)
	{
		setDefaultCamKeyMap(KeyMap);
		return;
	}
	CtorKeyMap.reallocate((u32)keyMapSize);
	for (s32 i = 0; i < keyMapSize; ++i)
		CtorKeyMap.push_back(keyMapArray[i]);
	setKeyMap(keyMapArray, (u32)keyMapSize);
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
	if (CursorControl)
		CursorControl->drop();
}

void CSceneNodeAnimatorCameraFPS::allKeysUp()
{
	for (bool& k : CursorKeys)
		k = false;
}

void CSceneNodeAnimatorCameraFPS::setKeyMap(SKeyMap* map, u32 count)
{
	KeyMap.clear();
	appendCamKeyMap(KeyMap, map, count);
}

bool CSceneNodeAnimatorCameraFPS::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == ECME_MOVED)
	{
		if (CursorControl)
			CursorPos = CursorControl->getRelativePosition();
		else
			// an event may carry any 32-bit position: the offset from the centre is taken wide
			CursorPos = core::position2d<f32>((f32)(s64(event.MouseInput.X) - 320) / 640.f + 0.5f,
				(f32)(s64(event.MouseInput.Y) - 240) / 480.f + 0.5f);
		return true;
	}
	if (event.EventType == EET_KEY_INPUT_EVENT)
	{
		for (u32 i = 0; i < KeyMap.size(); ++i)
			if (KeyMap[i].KeyCode == event.KeyInput.Key)
			{
				CursorKeys[KeyMap[i].Action] = event.KeyInput.PressedDown;
				return true;
			}
	}
	return false;
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || node->getType() != ESNT_CAMERA)
		return;
	ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

	if (FirstUpdate)
	{
		if (CursorControl)
			CursorPos = CenterCursor = CursorControl->getRelativePosition();
		LastAnimationTime = timeMs;
		FirstUpdate = false;
	}
	const f32 dt = (f32)elapsedSince(timeMs, LastAnimationTime);
	LastAnimationTime = timeMs;

	core::vector3df pos = camera->getPosition();
	core::vector3df target = camera->getTarget() - camera->getAbsolutePosition();
	f32 pitch, yaw;
	getHorizontalAngle(target, pitch, yaw);

	if (CursorControl)
	{
		if (CursorPos.X != CenterCursor.X || CursorPos.Y != CenterCursor.Y)
		{
			pitch = holdPitch(pitch - RotateSpeed * (0.5f - CursorPos.Y));
			yaw += (0.5f - CursorPos.X) * RotateSpeed;
			CursorControl->setPosition(0.5f, 0.5f);
			CenterCursor = CursorPos = CursorControl->getRelativePosition();
		}
	}
	else
	{
		// no cursor to put back in the middle: the pointer's distance from it keeps turning the view
		pitch = holdPitch(pitch - RotateSpeed * (0.5f - CursorPos.Y));
		CenterCursor = CursorPos;
		yaw += (0.5f - CursorPos.X) * RotateSpeed;
	}

	target = viewDirection(pitch, yaw) * 100.f;
	core::vector3df move = target;
	if (NoVerticalMovement)
		move = viewDirection(0.f, yaw) * 100.f;
	move = unitOrZero(move);

	const f32 step = dt * MoveSpeed;
	if (CursorKeys[EKA_MOVE_FORWARD])
		pos += move * step;
	if (CursorKeys[EKA_MOVE_BACKWARD])
		pos -= move * step;

	const core::vector3df up = camera->getUpVector();
	core::vector3df strafe = up.crossProduct(target);
	if (NoVerticalMovement)
		strafe.Y = 0;
	strafe = unitOrZero(strafe);
	if (CursorKeys[EKA_STRAFE_LEFT])
		pos += strafe * step;
	if (CursorKeys[EKA_STRAFE_RIGHT])
		pos -= strafe * step;
	if (CursorKeys[EKA_JUMP_UP])
		pos += up * (dt * JumpSpeed);

	camera->setPosition(pos);
	TargetVector = target;
	camera->setTarget(pos + target);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed * 1000.f, JumpSpeed,
		CtorKeyMap.empty() ? nullptr : CtorKeyMap.pointer(), (s32)CtorKeyMap.size(), NoVerticalMovement);
}

} // namespace scene
} // namespace ruv
