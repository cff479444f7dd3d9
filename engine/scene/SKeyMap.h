#ifndef RUV_SCENE_SKEYMAP_H_INCLUDED
#define RUV_SCENE_SKEYMAP_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{

//! Actions a first-person camera binds to keys.
enum EKEY_ACTION
{
	EKA_MOVE_FORWARD = 0,
	EKA_MOVE_BACKWARD = 1,
	EKA_STRAFE_LEFT = 2,
	EKA_STRAFE_RIGHT = 3,
	EKA_JUMP_UP = 4,
	EKA_COUNT = 5
};

//! One key binding handed to a first-person camera.
struct SKeyMap
{
	s32 Action;
	s32 KeyCode;
};

} // namespace ruv

#endif
