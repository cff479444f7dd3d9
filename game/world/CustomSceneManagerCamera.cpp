// The game scene manager's cameras: blends through the interpolation camera, the scene
// clock that advances them, and the projection of world points onto the screen.
#include "game/world/CustomSceneManager.h"

#include "engine/video/IVideoDriver.h"
#include "game/world/CustomCameraSceneNode.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace
{

//! Where a camera looks for blending: its target node, else 100 units along its -z axis.
core::vector3df lookAt(ICameraSceneNode* cam)
{
	if (ISceneNode* target = cam->getTargetNode())
		return target->getAbsolutePosition();
	core::vector3df p(0, 0, -100);
	cam->getAbsoluteTransformation().transformVect(p);
	return p;
}

//! The ancestor of node right under root; null for a node under the root itself or outside it.
ISceneNode* rigOf(ISceneNode* node, ISceneNode* root)
{
	for (ISceneNode* n = node; n; n = n->getParent())
		if (n->getParent() == root)
			return n != node ? n : nullptr;
	return nullptr;
}

} // namespace

void CustomSceneManager::SetInterpolationCameras(ICameraSceneNode* from, ICameraSceneNode* to)
{
	// the blend holds both ends: their owners may let them go while it runs
	if (from)
		from->grab();
	if (to)
		to->grab();
	if (InterpolationFrom)
		InterpolationFrom->drop();
	if (InterpolationTo)
		InterpolationTo->drop();
	InterpolationFrom = from;
	InterpolationTo = to;
}

ICameraSceneNode* CustomSceneManager::getFinalActiveCamera() const
{
	return InterpolationTo ? InterpolationTo : ActiveCamera;
}

void CustomSceneManager::CloneCamera(ICameraSceneNode* to, ICameraSceneNode* from)
{
	if (!to || !from)
		return;
	to->setTarget(from->getTarget());
	to->setPosition(from->getAbsolutePosition());
	if (to->getFOV() != from->getFOV())
		to->setFOV(from->getFOV());
}

void CustomSceneManager::setActiveCameraWithInterpolation(ICameraSceneNode* camera, int durationMs)
{
	if (!camera)
		return;
	for (ISceneNode* n = camera; n; n = n->getParent())
		if (n->getParent() == this)
		{
			n->setVisible(true);
			n->OnAnimate(LastAnimateTime);
			break;
		}
	ICameraSceneNode* interp = InterpolationCamera;
	const bool blending = interp && ActiveCamera == interp;
	// a blend of no time (speed 1000 / 0, t NaN), or one with nothing to start from, switches at once
	if (durationMs <= 0 || !interp || (!blending && !ActiveCamera) || (blending && !InterpolationTo))
	{
		SetInterpolationCameras(nullptr, nullptr);
		InterpolationFactor = 1.0f;
		CSceneManager::setActiveCamera(camera);
		return;
	}
	InterpolationFactor = (blending && InterpolationFactor >= 0 && InterpolationFactor <= 1)
		? 1.0f - InterpolationFactor : 0.0f;
	InterpolationSpeed = 1000.0f / (float)durationMs;
	if (blending)
		SetInterpolationCameras(InterpolationTo, camera);
	else
	{
		SetInterpolationCameras(ActiveCamera, camera);
		CloneCamera(interp, ActiveCamera);
	}
	CSceneManager::setActiveCamera(interp);
}

void CustomSceneManager::setActiveCameraWithSmoothness(ICameraSceneNode* camera, float smoothness)
{
	ICameraSceneNode* interp = InterpolationCamera;
	if (!camera || !interp)
		return;
	SetInterpolationCameras(interp, camera);
	InterpolationSpeed = 0;
	InterpolationFactor = 1.0f - smoothness;
	if (ActiveCamera != interp)
		CloneCamera(interp, ActiveCamera);
	interp->updateAbsolutePosition(false);
	CSceneManager::setActiveCamera(interp);
}

void CustomSceneManager::OnAnimate(u32 timeMs)
{
	SetNodeFlags(0);
	if (InterpolationTo)
	{
		// a signed step: a clock that went back gives no step rather than a wrapped huge one
		const s32 step = (s32)(timeMs - LastAnimateTime);
		InterpolationFactor += (float)(step > 0 ? step : 0) * 0.001f * InterpolationSpeed;
		if (InterpolationFactor >= 1.0f)
		{
			ICameraSceneNode* to = InterpolationTo;
			CSceneManager::setActiveCamera(to);
			SetInterpolationCameras(nullptr, nullptr);
		}
	}
	LastAnimateTime = timeMs;
}

void CustomSceneManager::updateCamera()
{
	if (!InterpolationTo || !InterpolationFrom || !InterpolationCamera)
		return;
	// found again here: the rig of the last frame may have left the tree since
	if (ISceneNode* rig = rigOf(getFinalActiveCamera(), this))
		rig->updateAbsolutePosition(true);
	const float t = InterpolationFactor;
	ICameraSceneNode* from = InterpolationFrom;
	ICameraSceneNode* to = InterpolationTo;
	const core::vector3df a = from->getAbsolutePosition(), b = to->getAbsolutePosition();
	InterpolationCamera->setPosition(a + (b - a) * t);
	const core::vector3df la = lookAt(from), lb = lookAt(to);
	InterpolationCamera->setTarget(la + (lb - la) * t);
	const f32 f = from->getFOV(), g = to->getFOV();
	if (f != g)
		InterpolationCamera->setFOV(f + t * (g - f));
	InterpolationCamera->updateAbsolutePosition(false);
}

bool CustomSceneManager::GetScreenPosition(const core::vector3df& p, core::vector2df& out)
{
	ICameraSceneNode* cam = ActiveCamera;
	if (!cam || !Driver)
		return false;
	const core::rect<s32>& v = Driver->getViewPort();
	core::matrix4 M = cam->getProjectionMatrix();
	M *= cam->getViewMatrix();
	const f32 w = p.X * M[3] + p.Y * M[7] + p.Z * M[11] + M[15];
	if (w < 0)
		return false;
	const s32 halfW = (v.getWidth()) / 2;
	const s32 halfH = (v.getHeight()) / 2;
	const f32 z = w == 0 ? 1.f : 1.f / w;
	const f64 fx = std::floor(0.5 + (f64)(z * halfW * (p.X * M[0] + p.Y * M[4] + p.Z * M[8] + M[12])));
	const f64 fy = std::floor(0.5 + (f64)(z * halfH * (p.X * M[1] + p.Y * M[5] + p.Z * M[9] + M[13])));
	// a point no screen coordinate holds (NaN, or far past the edges) has no position
	if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9))
		return false;
	s32 X = halfW + (s32)fx;
	s32 Y = halfH - (s32)fy;
	Driver->Orientation3D_Internal2ScreenPos(X, Y);
	out.set((f32)Y, (f32)(80 - X + halfH));
	return true;
}

core::vector2df CustomSceneManager::GetScreenPosition(const core::vector3df& p)
{
	core::vector2df out(-1, -1);
	GetScreenPosition(p, out);
	return out;
}
