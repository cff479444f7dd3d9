#ifndef RUV_ANIMATORS_CAMERACONTROL_H_INCLUDED
#define RUV_ANIMATORS_CAMERACONTROL_H_INCLUDED

// What the first-person and orbit controls share, as animators and as camera nodes.

#include "engine/animators/AnimatorTime.h"
#include "engine/core/ruvArray.h"
#include "engine/core/vector3d.h"
#include "engine/scene/SKeyMap.h"

namespace ruv
{
namespace scene
{

//! A key binding as a camera control keeps it.
struct SCamKeyMap
{
	s32 Action;
	s32 KeyCode;
};

//! Kinds of mouse events (SEvent::MouseInput.Event).
enum ECAM_MOUSE_EVENT
{
	ECME_LEFT_DOWN = 0,
	ECME_RIGHT_DOWN = 1,
	ECME_MIDDLE_DOWN = 2,
	ECME_LEFT_UP = 3,
	ECME_RIGHT_UP = 4,
	ECME_MIDDLE_UP = 5,
	ECME_MOVED = 6,
	ECME_WHEEL = 7,
	ECME_COUNT = 8
};

//! Pressed-key flags a control keeps: one per action and a sixth that no key sets.
const u32 CAM_KEY_FLAGS = 6;

//! The arrows and J for forward, backward, left, right and jump.
void setDefaultCamKeyMap(core::array<SCamKeyMap>& map);
//! Appends the bindings of actions 0 to 4 among the first count records; others are skipped.
//! A null array has no records, whatever the count says.
void appendCamKeyMap(core::array<SCamKeyMap>& map, const SKeyMap* keys, u32 count);

//! Yaw and pitch of v in degrees, both in [0, 360): +Z is (0, 0), straight up pitch 270.
void getHorizontalAngle(const core::vector3df& v, f32& pitch, f32& yaw);

//! Holds a pitch in [0, 360) within 88 degrees of the horizon.
f32 holdPitch(f32 pitch);

//! The unit view direction of a pitch and yaw in degrees.
core::vector3df viewDirection(f32 pitch, f32 yaw);

//! v scaled to unit length, or v itself when it is zero.
core::vector3df unitOrZero(const core::vector3df& v);

} // namespace scene
} // namespace ruv

#endif
