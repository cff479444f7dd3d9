#ifndef RUV_SCENE_ISCENENODEANIMATORCOLLISIONRESPONSE_H_INCLUDED
#define RUV_SCENE_ISCENENODEANIMATORCOLLISIONRESPONSE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

class ITriangleSelector;

//! Makes its node collide with a world of triangles as an ellipsoid, under gravity.
class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
	virtual bool isFalling() const = 0;
	virtual void setEllipsoidRadius(const core::vector3df& radius) = 0;
	virtual core::vector3df getEllipsoidRadius() const = 0;
	//! Per millisecond, stored as given.
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual core::vector3df getGravity() const = 0;
	virtual void setEllipsoidTranslation(const core::vector3df& translation) = 0;
	virtual core::vector3df getEllipsoidTranslation() const = 0;
	virtual void setWorld(ITriangleSelector* newWorld) = 0;
	virtual ITriangleSelector* getWorld() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
