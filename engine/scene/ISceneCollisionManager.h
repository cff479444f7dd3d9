#ifndef RUV_SCENE_ISCENECOLLISIONMANAGER_H_INCLUDED
#define RUV_SCENE_ISCENECOLLISIONMANAGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/line3d.h"
#include "engine/core/position2d.h"
#include "engine/core/triangle3d.h"

namespace ruv
{
namespace scene
{

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

//! Picking and collision queries on a scene; the scene manager owns one.
/** Pixel coordinates are relative to the driver's viewport. The queries share scratch
storage: they are not re-entrant. */
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
	~ISceneCollisionManager() override {}

	//! The nearest hit of the segment on the selector's triangles, with its triangle.
	virtual bool getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
		core::vector3df& outCollisionPoint, core::triangle3df& outTriangle) = 0;

	//! Where an ellipsoid at position ends when it moves by velocity, sliding along the
	//! selector's triangles, then by gravity; falling tells whether gravity met nothing.
	virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector,
		const core::vector3df& ellipsoidPosition, const core::vector3df& ellipsoidRadius,
		const core::vector3df& ellipsoidDirectionAndSpeed, core::triangle3df& triout, bool& outFalling,
		f32 slidingSpeed = 0.0005f, const core::vector3df& gravityDirectionAndSpeed = core::vector3df(0.f, 0.f, 0.f)) = 0;

	//! The picking ray through a pixel; a null camera means the active camera.
	virtual core::line3d<f32> getRayFromScreenCoordinates(core::position2d<s32> pos,
		ICameraSceneNode* camera = nullptr) = 0;

	//! The pixel a world point projects to; a null camera means the active camera.
	virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
		ICameraSceneNode* camera = nullptr) = 0;

	virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
		bool noDebugObjects = false) = 0;

	//! Among the descendants of root (null: the scene's root).
	virtual ISceneNode* getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask = 0,
		bool noDebugObjects = false, ISceneNode* root = nullptr) = 0;

	virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
		bool noDebugObjects = false) = 0;
};

} // namespace scene
} // namespace ruv

#endif
