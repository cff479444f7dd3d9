#ifndef RUV_ANIMATORS_ISCENENODEANIMATORCAMERAMAYA_H_INCLUDED
#define RUV_ANIMATORS_ISCENENODEANIMATORCAMERAMAYA_H_INCLUDED

#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! An orbit control of a plain camera: the mouse orbits, pans and zooms about a pivot.
class ISceneNodeAnimatorCameraMaya : public ISceneNodeAnimator
{
public:
	//! The translate speed.
	virtual f32 getMoveSpeed() const = 0;
	virtual void setMoveSpeed(f32 moveSpeed) = 0;
	virtual f32 getRotateSpeed() const = 0;
	virtual void setRotateSpeed(f32 rotateSpeed) = 0;
	virtual f32 getZoomSpeed() const = 0;
	virtual void setZoomSpeed(f32 zoomSpeed) = 0;
};

} // namespace scene
} // namespace ruv

#endif
