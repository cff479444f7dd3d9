#ifndef RUV_ANIMATORS_CSCENENODEANIMATORCOLLISIONRESPONSE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORCOLLISIONRESPONSE_H_INCLUDED

#include "engine/core/triangle3d.h"
#include "engine/scene/ISceneNodeAnimatorCollisionResponse.h"

namespace ruv
{
namespace scene
{

class ISceneManager;

//! Replays the displacement its node received since the previous run from the node's
//! previous position, as an ellipsoid sliding through the world, adds gravity, and puts
//! the node where the collision ends. A camera's target follows the correction.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
	CSceneNodeAnimatorCollisionResponse(ISceneManager* scenemanager, ITriangleSelector* world, ISceneNode* object,
		const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingSpeed = 0.0005f);
	~CSceneNodeAnimatorCollisionResponse() override;

	bool isFalling() const override { return Falling; }
	void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
	core::vector3df getEllipsoidRadius() const override { return Radius; }
	void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
	core::vector3df getGravity() const override { return Gravity; }
	void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
	core::vector3df getEllipsoidTranslation() const override { return Translation; }
	void setWorld(ITriangleSelector* newWorld) override;
	ITriangleSelector* getWorld() const override { return World; }

	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }
	ISceneNodeAnimator* createClone() override;

	//! Binds to the node: its position and the current time start anew.
	void setNode(ISceneNode* node);

	//! Whether a camera's target moves with the correction (true by default).
	void setAnimateCameraTarget(bool enable) { AnimateCameraTarget = enable; }

private:
	core::vector3df LastPosition;
	core::vector3df Radius;
	core::vector3df Gravity;
	core::vector3df Translation;
	ITriangleSelector* World;
	ISceneNode* Object;
	ISceneManager* SceneManager;
	u32 LastTime;
	u32 FallStartTime;
	f32 SlidingSpeed;
	bool Falling;
	bool IsCamera;
	bool AnimateCameraTarget;
	core::triangle3df RefTriangle;
};

} // namespace scene
} // namespace ruv

#endif
