#include "engine/animators/CCameraMayaSceneNode.h"

#include "engine/animators/CameraControl.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace scene
{

CCameraMayaSceneNode::CCameraMayaSceneNode(s32 id, f32 rotateSpeed, f32 zoomSpeed, f32 translationSpeed)
	: CCameraSceneNode(id, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100)), OrbitPosition(0, 0, 0),
	  Control(rotateSpeed, zoomSpeed, translationSpeed)
{
	Target.set(0, 0, 0);
	Control.MousePos = core::position2d<f32>(0, 0);
	recalculateViewArea();
}

bool CCameraMayaSceneNode::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_MOUSE_INPUT_EVENT || !InputReceiverEnabled)
		return false;
	const s32 kind = event.MouseInput.Event;
	if (kind == ECME_MOVED)
	{
		// a node outside a scene has no driver to measure the screen by: nothing changes
		video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
		if (driver)
		{
			const core::dimension2d<s32>& size = driver->getScreenSize();
			if (size.width > 0 && size.height > 0)
				Control.MousePos = core::position2d<f32>((f32)event.MouseInput.X / (f32)size.width,
					(f32)event.MouseInput.Y / (f32)size.height);
		}
		return true;
	}
	Control.onButton(kind);
	return true;
}

void CCameraMayaSceneNode::animate()
{
	f32 nRotX, nRotY, nZoom;
	core::vector3df target = Target;
	Control.step(OrbitPosition, UpVector, ViewArea, nRotX, nRotY, nZoom, target);

	f32 sx, cx, sy, cy;
	sinCosDegrees(nRotX, sx, cx);
	sinCosDegrees(nRotY, sy, cy);
	Target = target;
	OrbitPosition = target + core::vector3df(cy * cx, sy, -cy * sx) * nZoom;
	UpVector.set(-sy * cx, cy, sy * sx);
}

void CCameraMayaSceneNode::OnAnimate(u32 timeMs)
{
	animate();
	ISceneNode::setPosition(OrbitPosition);
	updateAbsolutePosition(false);
}

void CCameraMayaSceneNode::setPosition(const core::vector3df& position)
{
	OrbitPosition = position;
	updateAnimationState();
	ISceneNode::setPosition(position);
}

void CCameraMayaSceneNode::setTarget(const core::vector3df& target)
{
	Target = target;
	Control.Pivot = target;
	updateAnimationState();
}

} // namespace scene
} // namespace ruv
