#include "engine/collision/CSceneCollisionManager.h"

#include "engine/collision/CollisionMath.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/IVideoDriver.h"

#include <cfloat>
#include <climits>

namespace ruv
{
namespace scene
{

CSceneCollisionManager::CSceneCollisionManager(ISceneManager* smanager, video::IVideoDriver* driver)
	: SceneManager(smanager), Driver(driver)
{
	if (Driver)
		Driver->grab();
}

CSceneCollisionManager::~CSceneCollisionManager()
{
	if (Driver)
		Driver->drop();
}

s32 CSceneCollisionManager::prepareTriangles(const ITriangleSelector* selector)
{
	s32 count = selector->getTriangleCount();
	if (count < 0)
		count = 0;
	Triangles.set_used((u32)count);
	return count;
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask,
	bool noDebugObjects)
{
	const core::line3d<f32> ln = getRayFromScreenCoordinates(pos, nullptr);
	if (isWithinRoundingOf(ln.start.X, ln.end.X) && isWithinRoundingOf(ln.start.Y, ln.end.Y) &&
		isWithinRoundingOf(ln.start.Z, ln.end.Z))
		return nullptr;
	return getSceneNodeFromRayBB(ln, idBitMask, noDebugObjects, nullptr);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromRayBB(core::line3d<f32> ray, s32 idBitMask, bool noDebugObjects,
	ISceneNode* root)
{
	ISceneNode* best = nullptr;
	f32 dist = FLT_MAX;
	if (!root && SceneManager)
		root = SceneManager->getRootSceneNode();
	if (root)
		getPickedNodeBB(root, ray, idBitMask, noDebugObjects, dist, best);
	return best;
}

void CSceneCollisionManager::getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits,
	bool noDebugObjects, f32& outbestdistance, ISceneNode*& outbestnode)
{
	const core::list<ISceneNode*>& children = root->getChildren();
	for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
	{
		ISceneNode* current = *it;
		if (!current->isVisible())
			continue;

		const bool tested = !(noDebugObjects && current->isDebugObject()) && (bits == 0 || (bits & current->getID()));
		if (tested)
		{
			core::matrix4 inverse;
			if (!current->getAbsoluteTransformation().getInverse(inverse))
				continue;

			core::line3df local(ray);
			inverse.transformVect(local.start);
			inverse.transformVect(local.end);
			const core::aabbox3df& box = current->getBoundingBox();
			if (segmentMeetsBox(local, box))
			{
				core::vector3df edges[8];
				box.getEdges(edges);
				f32 distance = 0.f;
				for (u32 e = 0; e < 8; ++e)
				{
					const f32 d = edges[e].getDistanceFromSQ(local.start);
					if (d > distance)
						distance = d;
				}
				if (outbestdistance > distance)
				{
					outbestdistance = distance;
					outbestnode = current;
				}
			}
		}
		getPickedNodeBB(current, ray, bits, noDebugObjects, outbestdistance, outbestnode);
	}
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask,
	bool noDebugObjects)
{
	if (!camera)
		return nullptr;
	const core::vector3df start = camera->getAbsolutePosition();
	core::vector3df dir = camera->getTarget() - start;
	dir.normalize();
	const core::vector3df end = start + dir * camera->getFarValue();
	return getSceneNodeFromRayBB(core::line3df(start, end), idBitMask, noDebugObjects, nullptr);
}

bool CSceneCollisionManager::getCollisionPoint(const core::line3d<f32>& ray, ITriangleSelector* selector,
	core::vector3df& outIntersection, core::triangle3df& outTriangle)
{
	if (!selector)
		return false;
	const s32 capacity = prepareTriangles(selector);
	s32 count = 0;
	selector->getTriangles(Triangles.pointer(), capacity, count, ray, nullptr);
	if (count > capacity)
		count = capacity;
	if (count <= 0)
		return false;

	core::vector3df dir = ray.getVector();
	dir.normalize();
	const f32 lengthSq = ray.getLengthSQ();
	core::aabbox3df rayBox(ray.start);
	rayBox.addInternalPoint(ray.end);

	// Every triangle that passes the box test is intersected: a small far triangle does
	// not hide a large one whose hit lies nearer although its corners lie farther.
	f32 nearest = FLT_MAX;
	bool found = false;
	core::vector3df hit;
	for (s32 i = 0; i < count; ++i)
	{
		const core::triangle3df& t = Triangles[(u32)i];
		if (triangleOutsideBox(t, rayBox.minCorner, rayBox.maxCorner))
			continue;
		if (!segmentHitsTriangle(t, ray.start, ray.end, dir, lengthSq, hit))
			continue;
		const f32 d0 = hit.getDistanceFromSQ(ray.start);
		if (nearest > d0)
		{
			nearest = d0;
			outTriangle = t;
			outIntersection = hit;
			found = true;
		}
	}
	return found;
}

core::line3d<f32> CSceneCollisionManager::getRayFromScreenCoordinates(core::position2d<s32> pos,
	ICameraSceneNode* camera)
{
	core::line3d<f32> ln(0, 0, 0, 0, 0, 0);
	// without a driver there is neither an orientation nor a viewport to measure the pixel in
	if (!SceneManager || !Driver)
		return ln;
	Driver->Orientation3D_ScreenPos2Internal(pos.X, pos.Y);

	if (!camera)
		camera = SceneManager->getActiveCamera();
	if (!camera)
		return ln;
	const SViewFrustum* f = camera->getViewFrustum();
	if (!f)
		return ln;

	const core::rect<s32>& viewPort = Driver->getViewPort();
	const s32 w = viewPort.getWidth();
	const s32 h = viewPort.getHeight();
	if (w <= 0 || h <= 0)
		return ln;

	const core::vector3df farLeftUp = SViewFrustum::getCorner(f->planes[SViewFrustum::VF_FAR_PLANE],
		f->planes[SViewFrustum::VF_TOP_PLANE], f->planes[SViewFrustum::VF_LEFT_PLANE]);
	const core::vector3df farRightUp = SViewFrustum::getCorner(f->planes[SViewFrustum::VF_FAR_PLANE],
		f->planes[SViewFrustum::VF_TOP_PLANE], f->planes[SViewFrustum::VF_RIGHT_PLANE]);
	const core::vector3df farLeftDown = SViewFrustum::getCorner(f->planes[SViewFrustum::VF_FAR_PLANE],
		f->planes[SViewFrustum::VF_BOTTOM_PLANE], f->planes[SViewFrustum::VF_LEFT_PLANE]);
	const core::vector3df lefttoright = farRightUp - farLeftUp;
	const core::vector3df uptodown = farLeftDown - farLeftUp;

	const f32 dx = (f32)pos.X / (f32)w;
	const f32 dy = (f32)pos.Y / (f32)h;

	if (camera->isOrthogonal())
		ln.start = f->cameraPosition + lefttoright * (dx - 0.5f) + uptodown * (dy - 0.5f);
	else
		ln.start = f->cameraPosition;
	ln.end = farLeftUp + lefttoright * dx + uptodown * dy;
	return ln;
}

namespace
{
//! floor(v) as an int: NaN has no pixel, everything else is clamped to the int range.
bool floorToInt(f32 v, s32& out)
{
	if (v != v)
		return false;
	const f32 f = std::floor(v);
	if (f <= (f32)INT_MIN)
		out = INT_MIN;
	else if (f >= (f32)INT_MAX)
		out = INT_MAX;
	else
		out = (s32)f;
	return true;
}
} // namespace

core::position2d<s32> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
	ICameraSceneNode* camera)
{
	if (!SceneManager || !Driver)
		return core::position2d<s32>(-1000, -1000);
	if (!camera)
		camera = SceneManager->getActiveCamera();
	if (!camera)
		return core::position2d<s32>(-1000, -1000);

	const core::rect<s32>& viewPort = Driver->getViewPort();
	const s32 hw = viewPort.getWidth() / 2;
	const s32 hh = viewPort.getHeight() / 2;

	const core::matrix4 trans = camera->getProjectionMatrix() * camera->getViewMatrix();
	f32 transformed[4];
	trans.transformVect(transformed, pos);

	if (transformed[3] < 0)
		return core::position2d<s32>(-10000, -10000);
	const f32 zDiv = transformed[3] == 0.0f ? 1.0f : 1.0f / transformed[3];

	s32 x, y;
	if (!floorToInt(0.5f + zDiv * ((f32)hw * transformed[0]), x) ||
		!floorToInt(0.5f + (f32)hh * (zDiv * transformed[1]), y))
		return core::position2d<s32>(-10000, -10000);
	// the sums wrap nowhere: they are done in 64 bits and clamped like the floors
	const s64 sx = (s64)hw + x;
	const s64 sy = (s64)hh - y;
	s32 X = (s32)(sx < INT_MIN ? INT_MIN : sx > INT_MAX ? INT_MAX : sx);
	s32 Y = (s32)(sy < INT_MIN ? INT_MIN : sy > INT_MAX ? INT_MAX : sy);
	Driver->Orientation3D_Internal2ScreenPos(X, Y);
	return core::position2d<s32>(X, Y);
}

} // namespace scene
} // namespace ruv
