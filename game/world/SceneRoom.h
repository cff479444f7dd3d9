#ifndef GAME_WORLD_SCENEROOM_H_INCLUDED
#define GAME_WORLD_SCENEROOM_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/core/line3d.h"
#include "engine/core/plane3d.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector3d.h"
#include "game/world/PortalWay.h"

namespace ruv
{
namespace scene
{
class ISceneNode;
struct SViewFrustum;
} // namespace scene
} // namespace ruv

class CustomSceneManager;
class GameObject;
class ManualBatchSceneNode;
class ScenePortal;
struct BatchSegmentGroup;

//! The three planes through which rooms see each other: the near plane and the two side
//! edges of the landscape screen. What lies in front of a plane is outside.
struct SPortalViewFrustum
{
	SPortalViewFrustum() {}
	explicit SPortalViewFrustum(const ruv::scene::SViewFrustum& f);

	//! The side planes, planes[1] and planes[2], as a way's two sides.
	ruv::core::plane3df* sides() { return planes + 1; }
	const ruv::core::plane3df* sides() const { return planes + 1; }
	//! Whether this frustum's sides let in all that other's do.
	bool LetsIn(const SPortalViewFrustum& other) const { return way.LetsIn(sides(), other.way); }
	//! Widens the sides to let in other's too, falling back to the camera's where no portal's holds
	//! both (see PortalWay::Widen); false, and nothing changed, when they let it in already.
	bool Widen(const SPortalViewFrustum& other, const SPortalViewFrustum& camera)
	{
		return way.Widen(sides(), other.way, other.sides(), camera.sides());
	}

	ruv::core::plane3df planes[3];
	//! How the side planes came to be: the camera's, or narrowed by the portals on the way.
	PortalWay way;
};

//! Moves the plane so that it passes through p.
void MovePlane(ruv::core::plane3df& plane, const ruv::core::vector3df& p);

//! A scene node of the level with the box it had when the level was cut.
class BoxedNode
{
public:
	BoxedNode(ruv::scene::ISceneNode* node, CustomSceneManager* manager);
	virtual ~BoxedNode();
	virtual void InitSegmentGroup(ManualBatchSceneNode& batch);
	//! Leaves the scene node to the scene: the node is removed from its parent and released.
	virtual void FreeSceneNode();

	ruv::scene::ISceneNode* GetSceneNode() const { return Node; }
	BatchSegmentGroup* GetSegmentGroup() const { return SegmentGroup; }
	const ruv::core::vector3df& GetPosition() const { return Position; }
	const ruv::core::aabbox3df& GetBox() const { return Box; }
	//! The node's name, "unnamed" without node.
	const char* GetName() const;

protected:
	CustomSceneManager* Manager;
	ruv::scene::ISceneNode* Node;
	BatchSegmentGroup* SegmentGroup;
	ruv::core::vector3df Position;
	ruv::core::aabbox3df Box;
};

//! A box of the level with its geometry, its objects and its portals.
class SceneRoom : public BoxedNode
{
public:
	static constexpr int MaxPortals = 64;

	SceneRoom(ruv::scene::ISceneNode* node, CustomSceneManager* manager);
	~SceneRoom() override;

	void InitSegmentGroup(ManualBatchSceneNode& batch) override;
	void FreeSceneNode() override;
	//! Builds the collision node over the room's batched triangles.
	virtual void InitOctTree(ManualBatchSceneNode& batch);
	virtual int GetType() const { return 0; }

	//! False, and nothing added, when the room is full.
	bool AddPortal(ScenePortal* portal);
	ScenePortal** GetPortals() { return Portals; }
	int GetNumPortals() const { return NumPortals; }
	GameObject* GetFirst() const { return FirstObject; }
	//! Brings the models of the room's objects that need it up to date; how many it did.
	int SynchronizeObjects();
	void SetLODSceneNode(ruv::scene::ISceneNode* node) { LODNode = node; }
	ruv::scene::ISceneNode* GetLODSceneNode() const { return LODNode; }
	BatchSegmentGroup* GetLODSegmentGroup() const { return LODSegmentGroup; }
	ruv::scene::ISceneNode* GetCollisionNode() const { return CollisionNode; }

	//! Stamped by the pass that last visited the room: the drawing walk as it registers the room,
	//! the object manager's update as it updates the room's objects.
	bool WasRendered(int frame) const { return RenderedFrame == frame; }
	void FlagAsRendered(int frame) { RenderedFrame = frame; }
	//! What the drawing walk decided of the room in the frame it names: the portal it first came
	//! in by (null for the room it started in), the widest way it found in, how often it looked on
	//! through the room's portals, and whether it is to look again.
	struct WalkMark
	{
		ruv::u32 frame = ~0u;
		ScenePortal* via = nullptr;
		SPortalViewFrustum frustum;
		int looks = 0;
		bool queued = false;
	};
	WalkMark Walk;
	bool WasCollided(int id) const { return CollidedFrame == id; }
	void FlagAsCollided(int id) { CollidedFrame = id; }
	bool IsActive() const { return Active; }
	void Activate(GameObject*) { Active = true; }
	void Desactivate() { Active = false; }

	ScenePortal* PickPortal(const ruv::core::vector3df& p) const;
	//! Of the portals whose boxes hold p, the one whose opening is nearest: the doorway a door
	//! standing at p shuts.
	ScenePortal* PickDoorway(const ruv::core::vector3df& p) const;
	void AddObject(GameObject* object);
	void RemoveObject(GameObject* object);
	bool IsAdjacent(SceneRoom* other, int depth) const;

	//! Takes a deleted object out of the room's run of objects.
	void OnObjectDeleted(GameObject* object);

protected:
	GameObject* FirstObject;
	ScenePortal* Portals[MaxPortals];
	int NumPortals;
	ruv::scene::ISceneNode* LODNode;
	BatchSegmentGroup* LODSegmentGroup;
	ruv::scene::ISceneNode* CollisionNode;
	int RenderedFrame;
	int CollidedFrame;
	bool Active;

	//! Hangs an empty "RoomCollision" node under the root; null without a scene manager.
	ruv::scene::ISceneNode* MakeCollisionNode();
};

//! An object spanning several rooms; reached through bypass portals from them.
class MultiRoomObject : public SceneRoom
{
public:
	MultiRoomObject(ruv::scene::ISceneNode* node, CustomSceneManager* manager) : SceneRoom(node, manager) {}
	int GetType() const override { return 1; }
};

//! One side of an opening between two rooms.
class ScenePortal : public BoxedNode
{
public:
	static constexpr int MaxBorderObjects = 16;

	ScenePortal(ruv::scene::ISceneNode* node, SceneRoom* room, CustomSceneManager* manager);
	~ScenePortal() override;
	virtual int GetType() const { return 0; }
	//! Whether sight passes; narrows the frustum in place when it does and leaves it as it was when
	//! it does not (the walk keeps one copy of a way for all the portals that hide what lies behind
	//! them). via: the portal the current room was reached through, null in the camera's room.
	virtual bool IntersectViewFrustum(SPortalViewFrustum& frustum, ScenePortal* via);

	SceneRoom* GetRoom() const { return Room; }
	ScenePortal* GetLinked() const { return Linked; }
	const ruv::core::vector3df* GetCorners() const { return Corners; }
	const ruv::core::vector3df& GetNormal() const { return Normal; }
	float GetDistanceSq() const { return DistanceSq; }
	bool IsOpen() const { return IsOpenFlag; }
	void Open() { SetOpen(true); }
	void Close() { SetOpen(false); }
	bool OpenAtCheckpoint;

	//! False when the portal already holds the most objects it can.
	bool AddObject(GameObject* object);
	void RemoveObject(GameObject* object);
	GameObject** GetBorderObjects() { return BorderObjects; }
	int GetNumBorderObjects() const { return NumBorderObjects; }

	ruv::core::vector3df GetCenter() const { return (Corners[0] + Corners[2]) * 0.5f; }
	//! The doorway itself: the box around the opening on both sides (without the margin of the
	//! portal's box), a unit deeper on each side across it, so that walk tiles either side of an
	//! opening on a tile border are both under it.
	ruv::core::aabbox3df GetDoorwayBox() const;
	void MoveCenter(const ruv::core::vector3df& c);
	bool IsFacingCamera() const;
	bool IsCrossingPortal(const ruv::core::vector3df& from, const ruv::core::vector3df& to) const;
	bool GetIntersectionWithLine(const ruv::core::line3df& line, ruv::core::vector3df& point, float& distanceSq,
		ruv::core::triangle3df& triangle) const;
	static bool LinkPortals(ScenePortal* a, ScenePortal* b);
	void PairWithPortal(ScenePortal* other);

protected:
	void SetOpen(bool open);
	//! The quad and normal from the box.
	void MakeQuad();
	//! The absolute position of the manager's active camera, (0,0,0) without one. Inline in
	//! SceneRoom.cpp, the one file that asks it, once for every portal the walk looks through.
	inline ruv::core::vector3df CameraPosition() const;

	SceneRoom* Room;
	ScenePortal* Linked;
	ruv::core::vector3df Corners[4];
	ruv::core::vector3df Normal;
	float DistanceSq;
	bool IsOpenFlag;
	GameObject* BorderObjects[MaxBorderObjects];
	int NumBorderObjects;
};

//! A portal without node from a room to a multi-room object, passed only from the camera's room.
class ScenePortalBypass : public ScenePortal
{
public:
	ScenePortalBypass(SceneRoom* room, CustomSceneManager* manager);
	int GetType() const override { return 1; }
	bool IntersectViewFrustum(SPortalViewFrustum& frustum, ScenePortal* via) override;
};

//! Walks from position along direction in steps until a room is met, then on until the room
//! changes; see the level's portal linking. position is left where the walk stopped.
SceneRoom* ChooseRoom(ruv::core::vector3df& position, const ruv::core::vector3df& direction, float step,
	float maxDistance, SceneRoom* a, SceneRoom* b, CustomSceneManager* manager);

//! Whether a segment (middle, unit direction, half length) meets a box (centre, half extents),
//! by the separating axes of the box and the segment.
bool SegmentTouchesBox(const ruv::core::vector3df& middle, const ruv::core::vector3df& direction, float halfLength,
	const ruv::core::vector3df& centre, const ruv::core::vector3df& extents);

#endif
