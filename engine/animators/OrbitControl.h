#ifndef RUV_ANIMATORS_ORBITCONTROL_H_INCLUDED
#define RUV_ANIMATORS_ORBITCONTROL_H_INCLUDED

#include "engine/core/position2d.h"
#include "engine/core/vector3d.h"

namespace ruv
{
namespace scene
{

struct SViewFrustum;

//! The drag state of an orbit control, shared by the orbit animator and the orbit camera node:
//! left drag orbits, right drag pans the pivot, middle (or left and right) drag zooms.
struct SOrbitControl
{
	SOrbitControl(f32 rotateSpeed, f32 zoomSpeed, f32 translateSpeed);

	//! Buttons from a mouse event kind; false for kinds that are no button.
	bool onButton(s32 kind);
	//! Runs the drags for one frame. position and up are the camera's; the results of
	//! this frame come back in nRotX, nRotY, nZoom and the look-at point target.
	void step(const core::vector3df& position, const core::vector3df& up, const SViewFrustum& frustum,
		f32& nRotX, f32& nRotY, f32& nZoom, core::vector3df& target);
	//! Rotation and zoom that reproduce position seen from target.
	void updateAnimationState(const core::vector3df& position, const core::vector3df& target);

	bool MouseKeys[3];
	bool Zooming;
	bool Rotating;
	bool Moving;
	bool Translating;
	f32 ZoomSpeed;
	f32 RotateSpeed;
	f32 TranslateSpeed;
	core::position2d<f32> RotateStart;
	core::position2d<f32> ZoomStart;
	core::position2d<f32> TranslateStart;
	f32 CurrentZoom;
	f32 RotX;
	f32 RotY;
	core::vector3df Pivot;
	core::position2d<f32> MousePos;
};

//! Sine and cosine of an angle in degrees, in double precision.
void sinCosDegrees(f32 degrees, f32& s, f32& c);

} // namespace scene
} // namespace ruv

#endif
