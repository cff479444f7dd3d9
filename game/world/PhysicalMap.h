#ifndef GAME_WORLD_PHYSICALMAP_H_INCLUDED
#define GAME_WORLD_PHYSICALMAP_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector3d.h"

class GameObject;
class SceneObject;
class ScenePortal;

namespace Physics
{

//! One collision model: its bounds and the model whose root carries the ray selector.
struct Mesh
{
	explicit Mesh(int resourceId);
	~Mesh();
	Mesh(const Mesh&) = delete;
	Mesh& operator=(const Mesh&) = delete;

	//! The segment start .. start + vector against the model; the distance from start on a hit.
	bool CollideRay(const ruv::core::vector3df& start, const ruv::core::vector3df& vector, float& distance,
		ruv::core::triangle3df& triangle) const;

	ruv::core::vector3df maxCorner;
	ruv::core::vector3df minCorner;
	SceneObject* model;
};

Mesh* CreateMeshFromMdl(int resourceId);
//! The overlap of a and b; true when it has positive size on all three axes.
bool ComputeIntersectingAABB(ruv::core::aabbox3df& out, const ruv::core::aabbox3df& a, const ruv::core::aabbox3df& b);
//! Strictly inside on all three axes.
bool IsPointInAABB(const ruv::core::vector3df& p, const ruv::core::aabbox3df& box);
//! p clipped to [-h.x, h.x] × [-h.y, h.y] by scaling along the line from the origin; z copied.
ruv::core::vector3df CollideSegmentWithBox(const ruv::core::vector3df& p, const ruv::core::vector3df& h);

} // namespace Physics

//! The level's collision floors, each a list of collision meshes (its own model first, then the
//! meshes objects add), answering rays and the probes that put objects on the ground.
class PhysicalMap
{
public:
	static constexpr int MaxFloors = 8;
	static constexpr int MaxMeshes = 64;

	struct CollisionResult
	{
		CollisionResult();
		int floor;
		ruv::core::vector3df position;
		float distance;
		GameObject* object;
		ScenePortal* portal;
		ruv::core::triangle3df triangle;
	};

	struct Floor
	{
		Floor();
		//! The new entry's index; -1 (nothing added) when the floor is full.
		int AddMesh(Physics::Mesh* mesh, const ruv::core::matrix4* transform, GameObject* owner);
		void RemoveMesh(int index);
		void EnableMesh(int index, bool on);
		bool IsMeshEnabled(int index) const;
		bool CollideVRay(const ruv::core::vector3df& p, int index) const;
		bool CollideRay(const ruv::core::vector3df& start, const ruv::core::vector3df& direction, float& distance,
			ruv::core::triangle3df& triangle, GameObject*& owner) const;
		float GetHighestY() const;
		float GetLowestY() const;

		int count;
		Physics::Mesh* meshes[MaxMeshes];
		const ruv::core::matrix4* transforms[MaxMeshes];
		unsigned char enabled[MaxMeshes];
		GameObject* owners[MaxMeshes];
	};

	//! Loads the first 8 floor models; more are left out (logged).
	PhysicalMap(int count, const int* modelIds);
	virtual ~PhysicalMap();
	PhysicalMap(const PhysicalMap&) = delete;
	PhysicalMap& operator=(const PhysicalMap&) = delete;

	//! Null outside the floors.
	Floor* GetFloor(int index);
	int GetNumFloors() const { return NumFloors; }
	//! The mesh's index, the same on every floor; -1 when a floor is full.
	int AddMesh(Physics::Mesh* mesh, const ruv::core::matrix4* transform, GameObject* owner);
	void RemoveMesh(int index);
	void GetBoundingBox(ruv::core::aabbox3df& box) const;
	//! direction is a unit vector; floor -1 tries every floor.
	CollisionResult CollideRay(const ruv::core::vector3df& start, const ruv::core::vector3df& direction, int floor);
	CollisionResult CollideFloor(const ruv::core::vector3df& p, int floor);
	CollisionResult CollideHighestFloor(const ruv::core::vector3df& p);
	CollisionResult RetestFloor(const ruv::core::vector3df& p, const CollisionResult& previous);

private:
	Floor Floors[MaxFloors];
	Physics::Mesh* FloorMeshes[MaxFloors];
	int NumFloors;
};

#endif
