#include "game/world/PhysicalMap.h"

#include "engine/core/line3d.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "game/memory/Logger.h"
#include "game/objects/GameObject.h"
#include "game/world/SceneObject.h"

#include <cmath>

using namespace ruv;

namespace Physics
{

Mesh::Mesh(int resourceId) : model(new SceneObject(resourceId))
{
	scene::ISceneNode* root = model->root;
	const core::aabbox3df box = root->getTransformedBoundingBox();
	maxCorner = box.maxCorner;
	minCorner = box.minCorner;
	scene::ISceneManager* smgr = SceneObject::GetSceneManager();
	if (!smgr)
		return;
	// a model without an asset mesh gets no selector: its rays miss
	scene::IMeshSceneNode* meshNode =
		dynamic_cast<scene::IMeshSceneNode*>(smgr->getSceneNodeFromType(scene::ESNT_COLLADA_MESH, root));
	if (!meshNode)
		return;
	if (scene::ITriangleSelector* selector = smgr->createOctTreeTriangleSelector(meshNode->getMesh(), meshNode, 32))
	{
		root->setTriangleSelector(selector);
		selector->drop();
	}
}

Mesh::~Mesh() { delete model; }

bool Mesh::CollideRay(const core::vector3df& start, const core::vector3df& vector, float& distance,
	core::triangle3df& triangle) const
{
	scene::ITriangleSelector* selector = model->root->getTriangleSelector();
	scene::ISceneManager* smgr = SceneObject::GetSceneManager();
	if (!selector || !smgr || !smgr->getSceneCollisionManager())
		return false;
	core::vector3df point;
	if (!smgr->getSceneCollisionManager()->getCollisionPoint(core::line3df(start, start + vector), selector, point,
			triangle))
		return false;
	distance = point.getDistanceFrom(start);
	return true;
}

Mesh* CreateMeshFromMdl(int resourceId) { return new Mesh(resourceId); }

bool ComputeIntersectingAABB(core::aabbox3df& out, const core::aabbox3df& a, const core::aabbox3df& b)
{
	out.minCorner = core::vector3df(std::max(a.minCorner.X, b.minCorner.X), std::max(a.minCorner.Y, b.minCorner.Y),
		std::max(a.minCorner.Z, b.minCorner.Z));
	out.maxCorner = core::vector3df(std::min(a.maxCorner.X, b.maxCorner.X), std::min(a.maxCorner.Y, b.maxCorner.Y),
		std::min(a.maxCorner.Z, b.maxCorner.Z));
	return out.maxCorner.X > out.minCorner.X && out.maxCorner.Y > out.minCorner.Y && out.maxCorner.Z > out.minCorner.Z;
}

bool IsPointInAABB(const core::vector3df& p, const core::aabbox3df& b)
{
	return p.X > b.minCorner.X && p.X < b.maxCorner.X && p.Y > b.minCorner.Y && p.Y < b.maxCorner.Y && p.Z > b.minCorner.Z &&
		p.Z < b.maxCorner.Z;
}

core::vector3df CollideSegmentWithBox(const core::vector3df& p, const core::vector3df& h)
{
	float s = 1;
	if (std::fabs(p.X) > h.X && p.X != 0)
		s = std::min(s, h.X / std::fabs(p.X));
	if (std::fabs(p.Y) > h.Y && p.Y != 0)
		s = std::min(s, h.Y / std::fabs(p.Y));
	return core::vector3df(p.X * s, p.Y * s, p.Z);
}

} // namespace Physics

PhysicalMap::CollisionResult::CollisionResult()
	: floor(-1), position(0, 0, 0), distance(0), object(nullptr), portal(nullptr),
	  triangle(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0))
{
}

PhysicalMap::Floor::Floor() : count(0), meshes{}, transforms{}, enabled{}, owners{} {}

int PhysicalMap::Floor::AddMesh(Physics::Mesh* mesh, const core::matrix4* transform, GameObject* owner)
{
	if (count >= MaxMeshes)
		return -1;
	meshes[count] = mesh;
	transforms[count] = transform;
	enabled[count] = 1;
	owners[count] = owner;
	return count++;
}

void PhysicalMap::Floor::RemoveMesh(int index)
{
	if (index < 0 || index >= count)
		return;
	for (int i = index; i + 1 < count; ++i)
	{
		meshes[i] = meshes[i + 1];
		transforms[i] = transforms[i + 1];
		enabled[i] = enabled[i + 1];
		owners[i] = owners[i + 1];
	}
	--count;
}

void PhysicalMap::Floor::EnableMesh(int index, bool on)
{
	if (index >= 0 && index < count)
		enabled[index] = on ? 1 : 0;
}

bool PhysicalMap::Floor::IsMeshEnabled(int index) const { return index >= 0 && index < count && enabled[index] == 1; }

bool PhysicalMap::Floor::CollideVRay(const core::vector3df& p, int index) const
{
	if (index < 0 || index >= count || !owners[index])
		return false;
	core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	owners[index]->GetBoundingVolume(box);
	return p.X >= box.minCorner.X && p.X <= box.maxCorner.X && p.Z >= box.minCorner.Z && p.Z <= box.maxCorner.Z;
}

bool PhysicalMap::Floor::CollideRay(const core::vector3df& start, const core::vector3df& direction, float& distance,
	core::triangle3df& triangle, GameObject*& owner) const
{
	const bool vertical = direction.X == 0 && direction.Z == 0;
	const float length = GetHighestY() - GetLowestY();
	bool hit = false;
	for (int i = 0; i < count; ++i)
	{
		if (enabled[i] != 1 || !meshes[i])
			continue;
		if (vertical && owners[i] && !CollideVRay(start, i))
			continue;
		core::vector3df s = start, d = direction;
		if (transforms[i])
		{
			core::matrix4 inverse;
			if (!transforms[i]->getInverse(inverse))
				inverse.makeIdentity();
			inverse.transformVect(s, start);
			core::vector3df e;
			inverse.transformVect(e, start + direction);
			d = e - s;
		}
		d *= length;
		float dist;
		core::triangle3df tri;
		if (!meshes[i]->CollideRay(s, d, dist, tri))
			continue;
		if (!hit || dist < distance)
		{
			distance = dist;
			triangle = tri;
			owner = owners[i];
			hit = true;
		}
	}
	return hit;
}

float PhysicalMap::Floor::GetHighestY() const { return count > 0 && meshes[0] ? meshes[0]->maxCorner.Y + 1000.0f : 0; }

float PhysicalMap::Floor::GetLowestY() const { return count > 0 && meshes[0] ? meshes[0]->minCorner.Y - 1000.0f : 0; }

PhysicalMap::PhysicalMap(int count, const int* modelIds) : FloorMeshes{}, NumFloors(0)
{
	if (count > MaxFloors)
		logger::error("PhysicalMap: %d collision floors; the first %d are kept\n", count, MaxFloors);
	for (int i = 0; modelIds && i < count && i < MaxFloors; ++i)
	{
		FloorMeshes[i] = Physics::CreateMeshFromMdl(modelIds[i]);
		Floors[i].AddMesh(FloorMeshes[i], nullptr, nullptr);
		++NumFloors;
	}
}

PhysicalMap::~PhysicalMap()
{
	for (Physics::Mesh* m : FloorMeshes)
		delete m;
}

PhysicalMap::Floor* PhysicalMap::GetFloor(int index)
{
	return index >= 0 && index < NumFloors ? &Floors[index] : nullptr;
}

int PhysicalMap::AddMesh(Physics::Mesh* mesh, const core::matrix4* transform, GameObject* owner)
{
	// all floors hold the same list after their own model: refuse when any is full
	for (int i = 0; i < NumFloors; ++i)
		if (Floors[i].count >= MaxMeshes)
		{
			logger::error("PhysicalMap: floor %d holds %d meshes; no more are added\n", i, MaxMeshes);
			return -1;
		}
	int index = -1;
	for (int i = 0; i < NumFloors; ++i)
	{
		const int at = Floors[i].AddMesh(mesh, transform, owner);
		if (i == 0)
			index = at;
	}
	return index;
}

void PhysicalMap::RemoveMesh(int index)
{
	for (int i = 0; i < NumFloors; ++i)
		Floors[i].RemoveMesh(index);
}

void PhysicalMap::GetBoundingBox(core::aabbox3df& box) const
{
	box = core::aabbox3df(0, 0, 0, 0, 0, 0);
	if (NumFloors == 0 || !Floors[0].count || !Floors[0].meshes[0])
		return;
	box = core::aabbox3df(Floors[0].meshes[0]->minCorner, Floors[0].meshes[0]->maxCorner);
	for (int i = 1; i < NumFloors; ++i)
		if (Floors[i].count && Floors[i].meshes[0])
		{
			box.addInternalPoint(Floors[i].meshes[0]->minCorner);
			box.addInternalPoint(Floors[i].meshes[0]->maxCorner);
		}
}

PhysicalMap::CollisionResult PhysicalMap::CollideRay(const core::vector3df& start, const core::vector3df& direction,
	int floor)
{
	CollisionResult r;
	if (floor != -1 && (floor < 0 || floor >= NumFloors))
	{
		r.position = start;
		return r;
	}
	core::vector3df s = start;
	if (floor != -1)
		s.Y = Floors[floor].GetHighestY();
	const int first = floor == -1 ? 0 : floor, last = floor == -1 ? NumFloors - 1 : floor;
	for (int i = first; i <= last; ++i)
	{
		float distance = 0;
		core::triangle3df triangle;
		GameObject* owner = nullptr;
		if (Floors[i].CollideRay(s, direction, distance, triangle, owner) && (r.floor == -1 || distance < r.distance))
		{
			r.floor = i;
			r.distance = distance;
			r.triangle = triangle;
			r.object = owner;
		}
	}
	r.position = r.floor != -1 ? s + direction * r.distance : s;
	return r;
}

PhysicalMap::CollisionResult PhysicalMap::CollideFloor(const core::vector3df& p, int floor)
{
	return CollideRay(p, core::vector3df(0, -1, 0), floor);
}

PhysicalMap::CollisionResult PhysicalMap::CollideHighestFloor(const core::vector3df& p)
{
	CollisionResult r;
	if (NumFloors == 0)
		return r;
	for (int i = 0; i < NumFloors; ++i)
	{
		float distance = 0;
		core::triangle3df triangle;
		GameObject* owner = nullptr;
		if (Floors[i].CollideRay(p, core::vector3df(0, -1, 0), distance, triangle, owner) &&
			(r.floor == -1 || distance < r.distance))
		{
			r.floor = i;
			r.distance = distance;
			r.triangle = triangle;
			r.object = owner;
		}
	}
	r.position = r.floor != -1 ? core::vector3df(p.X, p.Y - r.distance, p.Z) : p;
	return r;
}

namespace
{

//! The downward line through p against the triangle, as the general line test answers it: the
//! line keeps p's x and z, so its point on the plane and the distance to it need none of that
//! test's products with the direction's zero components (this is the per-frame path of every
//! standing object).
bool verticalHit(const core::triangle3df& tri, const core::vector3df& p, core::vector3df& hit, float& distance)
{
	const core::vector3df normal = tri.getNormal().normalize();
	// normal · (0, -1, 0)
	const f32 t2 = -normal.Y;
	if (core::iszero(t2))
		return false;
	const f32 t = -(normal.dotProduct(p) - tri.cornerA.dotProduct(normal)) / t2;
	const core::vector3df point(p.X, p.Y - t, p.Z);
	if (!tri.isPointInside(point))
		return false;
	hit = point;
	distance = std::fabs(point.Y - p.Y);
	return true;
}

} // namespace

PhysicalMap::CollisionResult PhysicalMap::RetestFloor(const core::vector3df& p, const CollisionResult& previous)
{
	CollisionResult r = previous;
	if (verticalHit(previous.triangle, p, r.position, r.distance))
		return r;
	if (previous.floor < 0 || previous.floor >= NumFloors)
	{
		r.floor = -1;
		return r;
	}
	if (Floors[previous.floor].CollideRay(p, core::vector3df(0, -1, 0), r.distance, r.triangle, r.object))
		r.position = core::vector3df(p.X, p.Y - r.distance, p.Z);
	else
		r.floor = -1;
	return r;
}
