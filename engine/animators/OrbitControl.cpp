#include "engine/animators/OrbitControl.h"

#include "engine/animators/CameraControl.h"
#include "engine/core/vector2d.h"
#include "engine/scene/SViewFrustum.h"

#include <cmath>

namespace ruv
{
namespace scene
{

void sinCosDegrees(f32 degrees, f32& s, f32& c)
{
	const f64 r = (f64)degrees * core::DEGTORAD64;
	s = (f32)std::sin(r);
	c = (f32)std::cos(r);
}

SOrbitControl::SOrbitControl(f32 rotateSpeed, f32 zoomSpeed, f32 translateSpeed)
	: Zooming(false), Rotating(false), Moving(false), Translating(false), ZoomSpeed(zoomSpeed),
	  RotateSpeed(rotateSpeed), TranslateSpeed(translateSpeed), RotateStart(0, 0), ZoomStart(0, 0),
	  TranslateStart(0, 0), CurrentZoom(70.f), RotX(0), RotY(0), Pivot(0, 0, 0), MousePos(0.5f, 0.5f)
{
	MouseKeys[0] = MouseKeys[1] = MouseKeys[2] = false;
}

bool SOrbitControl::onButton(s32 kind)
{
	switch (kind)
	{
	case ECME_LEFT_DOWN: MouseKeys[0] = true; return true;
	case ECME_RIGHT_DOWN: MouseKeys[2] = true; return true;
	case ECME_MIDDLE_DOWN: MouseKeys[1] = true; return true;
	case ECME_LEFT_UP: MouseKeys[0] = false; return true;
	case ECME_RIGHT_UP: MouseKeys[2] = false; return true;
	case ECME_MIDDLE_UP: MouseKeys[1] = false; return true;
	default: return false;
	}
}

void SOrbitControl::step(const core::vector3df& position, const core::vector3df& up, const SViewFrustum& frustum,
	f32& nRotX, f32& nRotY, f32& nZoom, core::vector3df& target)
{
	nRotX = RotX;
	nRotY = RotY;
	nZoom = CurrentZoom;

	if ((MouseKeys[0] && MouseKeys[2]) || MouseKeys[1])
	{
		if (!Zooming)
		{
			ZoomStart = MousePos;
			Zooming = true;
		}
		else
		{
			nZoom = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
			if (nZoom < 0.1f)
				nZoom = 0.1f;
		}
	}
	else
	{
		if (Zooming)
		{
			// a release below zero keeps the old zoom; the 0.1 floor holds only while dragging
			const f32 v = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
			if (v >= 0)
				CurrentZoom = v;
			nZoom = CurrentZoom;
		}
		Zooming = false;
	}

	const core::vector3df d = position - target;
	const core::vector3df tx = unitOrZero(up.crossProduct(d));
	const core::plane3df* planes = frustum.planes;
	const core::vector3df left = SViewFrustum::getCorner(planes[SViewFrustum::VF_FAR_PLANE],
		planes[SViewFrustum::VF_BOTTOM_PLANE], planes[SViewFrustum::VF_LEFT_PLANE]);
	const core::vector3df right = SViewFrustum::getCorner(planes[SViewFrustum::VF_FAR_PLANE],
		planes[SViewFrustum::VF_BOTTOM_PLANE], planes[SViewFrustum::VF_RIGHT_PLANE]);
	const core::vector3df w = up.Y > 0 ? d : -d;
	const core::vector3df ty = unitOrZero(w.crossProduct(left - right));

	core::vector3df translate = Pivot;
	const f32 dx = TranslateStart.X - MousePos.X;
	const f32 dy = TranslateStart.Y - MousePos.Y;
	const core::vector3df offset = ty * dy * TranslateSpeed + tx * dx * TranslateSpeed;
	if (MouseKeys[2] && !Zooming)
	{
		if (!Translating)
		{
			TranslateStart = MousePos;
			Translating = true;
		}
		else
			translate = Pivot + offset;
	}
	else
	{
		if (Translating)
		{
			translate = Pivot + offset;
			Pivot = translate;
		}
		Translating = false;
	}

	const f32 rx = (RotateStart.X - MousePos.X) * RotateSpeed;
	const f32 ry = (RotateStart.Y - MousePos.Y) * RotateSpeed;
	if (MouseKeys[0] && !Zooming)
	{
		if (!Rotating)
		{
			RotateStart = MousePos;
			Rotating = true;
		}
		else
		{
			nRotX = RotX + rx;
			nRotY = RotY + ry;
		}
	}
	else
	{
		if (Rotating)
		{
			RotX += rx;
			RotY += ry;
			nRotX = RotX;
			nRotY = RotY;
		}
		Rotating = false;
	}
	target = translate;
}

void SOrbitControl::updateAnimationState(const core::vector3df& position, const core::vector3df& target)
{
	core::vector3df p = position - target;
	RotX = (f32)core::vector2df(p.X, p.Z).getAngle();
	f32 s, c;
	sinCosDegrees(RotX, s, c);
	const f32 x = p.X * c - p.Z * s;
	RotY = -(f32)core::vector2df(x, p.Y).getAngle();
	CurrentZoom = (position - target).getLength();
}

} // namespace scene
} // namespace ruv
