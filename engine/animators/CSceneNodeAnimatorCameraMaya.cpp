#include "engine/animators/CSceneNodeAnimatorCameraMaya.h"

#include "engine/animators/CameraControl.h"
#include "engine/os/ICursorControl.h"
#include "engine/scene/ICameraSceneNode.h"

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed,
	f32 zoomSpeed, f32 translationSpeed)
	: CursorControl(cursorControl), Position(0, 0, 0), Control(rotateSpeed, zoomSpeed, translationSpeed),
	  Target(0, 0, 0), OldCamera(nullptr)
{
	if (CursorControl)
	{
		CursorControl->grab();
		Control.MousePos = CursorControl->getRelativePosition();
	}
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya()
{
	if (CursorControl)
		CursorControl->drop();
}

bool CSceneNodeAnimatorCameraMaya::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	const s32 kind = event.MouseInput.Event;
	if (Control.onButton(kind))
		return true;
	if (kind == ECME_MOVED)
	{
		// without a cursor control the position stays where it was
		if (CursorControl)
			Control.MousePos = CursorControl->getRelativePosition();
		return true;
	}
	return kind != ECME_WHEEL && kind != ECME_COUNT;
}

void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node || node->getType() != ESNT_CAMERA)
		return;
	ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
	if (OldCamera != camera)
	{
		Control.Pivot = camera->getTarget();
		OldCamera = camera;
	}
	Target = camera->getTarget();

	f32 nRotX, nRotY, nZoom;
	const core::vector3df up = camera->getUpVector();
	Control.step(Position, up, *camera->getViewFrustum(), nRotX, nRotY, nZoom, Target);

	f32 sx, cx, sy, cy;
	sinCosDegrees(nRotX, sx, cx);
	sinCosDegrees(nRotY, sy, cy);
	Position = Target + core::vector3df(cy * cx, sy, cy * sx) * nZoom;
	const core::vector3df newUp(-sy * cx, cy, -sy * sx);

	camera->setPosition(Position);
	camera->setTarget(Target);
	camera->setUpVector(newUp);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone()
{
	return new (EMH_DEFAULT)
		CSceneNodeAnimatorCameraMaya(CursorControl, Control.RotateSpeed, Control.ZoomSpeed, Control.TranslateSpeed);
}

} // namespace scene
} // namespace ruv
