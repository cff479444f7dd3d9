#ifndef RUV_SCENE_ICAMERASCENENODE_H_INCLUDED
#define RUV_SCENE_ICAMERASCENENODE_H_INCLUDED

#include "engine/os/IEventReceiver.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

struct SViewFrustum;

//! A node that defines how the scene is seen: from its absolute position toward a
//! target, through a perspective or orthographic projection.
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
	ICameraSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale)
		: ISceneNode(id, position, rotation, scale), IsOrthogonal(false)
	{
	}

	//! Takes m whole; it stays in use until a setter or the manager recomputes the projection.
	virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) = 0;
	virtual const core::matrix4& getProjectionMatrix() const = 0;
	virtual const core::matrix4& getViewMatrix() const = 0;
	//! Offers the event to the camera's event-receiving animators.
	bool OnEvent(const SEvent& event) override = 0;
	virtual void setTarget(const core::vector3df& pos) = 0;
	virtual const core::vector3df& getTarget() const = 0;
	//! Stock cameras follow a point, not a node.
	virtual const ISceneNode* getTargetNode() const { return nullptr; }
	virtual ISceneNode* getTargetNode() { return nullptr; }
	virtual void setUpVector(const core::vector3df& pos) = 0;
	virtual const core::vector3df& getUpVector() const = 0;
	virtual f32 getNearValue() const = 0;
	virtual f32 getFarValue() const = 0;
	virtual f32 getAspectRatio() const = 0;
	//! The vertical field of view in radians.
	virtual f32 getFOV() const = 0;
	virtual void setNearValue(f32 zn) = 0;
	virtual void setFarValue(f32 zf) = 0;
	virtual void setAspectRatio(f32 aspect) = 0;
	virtual void setFOV(f32 fovy) = 0;
	virtual const SViewFrustum* getViewFrustum() const = 0;
	virtual void setInputReceiverEnabled(bool enabled) = 0;
	virtual bool isInputReceiverEnabled() const = 0;
	virtual bool isOrthogonal() const { return IsOrthogonal; }

protected:
	bool IsOrthogonal;
};

} // namespace scene
} // namespace ruv

#endif
