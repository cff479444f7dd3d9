#ifndef RUV_ANIMATORS_ISCENENODEANIMATORCAMERAFPS_H_INCLUDED
#define RUV_ANIMATORS_ISCENENODEANIMATORCAMERAFPS_H_INCLUDED

#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
struct SKeyMap;

namespace scene
{

//! A first-person control of a plain camera: the pointer turns, keys move.
class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
	//! Units per millisecond.
	virtual f32 getMoveSpeed() const = 0;
	virtual void setMoveSpeed(f32 moveSpeed) = 0;
	virtual f32 getRotateSpeed() const = 0;
	virtual void setRotateSpeed(f32 rotateSpeed) = 0;
	//! Replaces the key map; records of unknown actions are dropped.
	virtual void setKeyMap(SKeyMap* map, u32 count) = 0;
	virtual void setVerticalMovement(bool allow) = 0;
};

} // namespace scene
} // namespace ruv

#endif
