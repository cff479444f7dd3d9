#ifndef RUV_SCENE_ESCENENODEANIMATORTYPES_H_INCLUDED
#define RUV_SCENE_ESCENENODEANIMATORTYPES_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace scene
{

//! What an animator answers to getType(); scene files name them by SceneNodeAnimatorTypeNames.
enum ESCENE_NODE_ANIMATOR_TYPE : s32
{
	ESNAT_FLY_CIRCLE = 0,
	ESNAT_FLY_STRAIGHT,
	ESNAT_FOLLOW_SPLINE,
	ESNAT_ROTATION,
	ESNAT_TEXTURE,
	ESNAT_DELETION,
	ESNAT_COLLISION_RESPONSE,
	ESNAT_CAMERA_FPS,
	ESNAT_CAMERA_MAYA,
	ESNAT_COUNT,
	//! Every other animator (the asset animators, sets and blenders).
	ESNAT_UNKNOWN = 10
};

//! The names of types 0 to 8, then null.
extern const c8* const SceneNodeAnimatorTypeNames[];

} // namespace scene
} // namespace ruv

#endif
