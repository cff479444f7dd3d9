#ifndef RUV_COLLISION_CSCENECOLLISIONMANAGER_H_INCLUDED
#define RUV_COLLISION_CSCENECOLLISIONMANAGER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ISceneCollisionManager.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class ISceneManager;

//! The scene manager's picking and collision queries, and the ellipsoid sliding of a
//! body through a selector's triangles.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
	//! No reference is held on the scene manager; one is held on the driver.
	CSceneCollisionManager(ISceneManager* smanager, video::IVideoDriver* driver);
	~CSceneCollisionManager() override;

	bool getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
		core::vector3df& outCollisionPoint, core::triangle3df& outTriangle) override;
	core::vector3df getCollisionResultPosition(ITriangleSelector* selector,
		const core::vector3df& ellipsoidPosition, const core::vector3df& ellipsoidRadius,
		const core::vector3df& ellipsoidDirectionAndSpeed, core::triangle3df& triout, bool& outFalling,
		f32 slidingSpeed = 0.0005f,
		const core::vector3df& gravityDirectionAndSpeed = core::vector3df(0.f, 0.f, 0.f)) override;
	core::line3d<f32> getRayFromScreenCoordinates(core::position2d<s32> pos,
		ICameraSceneNode* camera = nullptr) override;
	core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
		ICameraSceneNode* camera = nullptr) override;
	ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
		bool noDebugObjects = false) override;
	ISceneNode* getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask = 0, bool noDebugObjects = false,
		ISceneNode* root = nullptr) override;
	ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
		bool noDebugObjects = false) override;

	//! Smallest root of a·t² + b·t + c in the open interval (0, maxR).
	static bool getLowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32* root);

private:
	struct SCollisionData
	{
		core::vector3df Radii;
		core::vector3df WorldVelocity;
		core::vector3df WorldPosition;
		core::vector3df StepVelocity;
		core::vector3df StepDirection;
		core::vector3df StepStart;
		bool HitFound;
		f32 HitDistance;
		core::vector3df HitPoint;
		core::triangle3df HitTriangle;
		s32 HitUpdates;
		f32 CloseDistance;
		ITriangleSelector* Selector;
	};

	void getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits, bool noDebugObjects,
		f32& outbestdistance, ISceneNode*& outbestnode);

	core::vector3df collideEllipsoidWithWorld(ITriangleSelector* selector, const core::vector3df& position,
		const core::vector3df& radius, const core::vector3df& velocity, f32 slidingSpeed,
		const core::vector3df& gravity, core::triangle3df& triout, bool& outFalling);
	core::vector3df collideWithWorld(s32 recursionDepth, SCollisionData& colData, core::vector3df pos,
		core::vector3df vel);
	void testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle);

	//! Sizes the scratch array for the selector; the selector's count, at least 0.
	s32 prepareTriangles(const ITriangleSelector* selector);

	ISceneManager* SceneManager;
	video::IVideoDriver* Driver;
	core::array<core::triangle3df> Triangles;
};

} // namespace scene
} // namespace ruv

#endif
