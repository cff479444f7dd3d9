// Where an object stands: floors, rooms and portals, attachment, animation motion, obstruction
// of walk tiles and the geometric queries.
#include "engine/core/CMatrix4.h"
#include "engine/core/ruvMath.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/PathFinding.h"
#include "game/world/PathFindingGrid.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>

using namespace ruv;

namespace
{

const core::vector3df Lift(0, 50, 0);

//! Whether every walk tile from a to b on their floor's grid is walkable: a long step (a push, a
//! slide) would otherwise cross a wall that the tile under its end alone does not show. A step
//! onto another floor (or from none known) is judged by its end tile alone.
bool walkableWay(World* world, int fromFloor, const core::vector3df& a, const core::vector3df& b, int floor)
{
	PathFinding* paths = world ? world->GetPathFinding() : nullptr;
	PathFindingGrid* grid = paths && fromFloor == floor ? paths->GetGrid(floor) : nullptr;
	int x0, z0, x1, z1;
	if (!grid || grid->GetTileSize() <= 0 || !PathFinding::ToWorldCoordinate(a.X, x0) ||
		!PathFinding::ToWorldCoordinate(a.Z, z0) || !PathFinding::ToWorldCoordinate(b.X, x1) ||
		!PathFinding::ToWorldCoordinate(b.Z, z1))
		return true;
	int c0, r0, c1, r1;
	grid->WorldToTilePosition(x0, z0, c0, r0);
	grid->WorldToTilePosition(x1, z1, c1, r1);
	// walkable tiles only: the heights were judged by the end tile's distance
	return (c0 == c1 && r0 == r1) || grid->WalkTiles(c0, r0, c1, r1, -1, false, true);
}

} // namespace

// ---- floors

PhysicalMap::CollisionResult GameObject::CollideGridFloor(const core::vector3df& p, unsigned& tileOut, int floor)
{
	PhysicalMap::CollisionResult r;
	r.floor = -1;
	r.position = p;
	r.distance = 0;
	PathFinding* paths = TheWorld ? TheWorld->GetPathFinding() : nullptr;
	int x, z;
	if (!paths || !PathFinding::ToWorldCoordinate(p.X, x) || !PathFinding::ToWorldCoordinate(p.Z, z))
		return r;
	const int first = floor == -1 ? 0 : floor, last = floor == -1 ? paths->GetNumGrids() - 1 : floor;
	for (int g = first; g <= last && g < paths->GetNumGrids(); ++g)
	{
		if (g < 0)
			continue;
		const PathFindingGrid::Tile* tile = paths->GetTile(g, x, z);
		if (!tile || !tile->HasGround())
			continue;
		const float y = (float)paths->GetTileY(g, x, z);
		if (floor == -1 && (p.Y < y || (r.floor != -1 && y <= r.position.Y)))
			continue;
		tileOut = tile->word;
		r.floor = g;
		r.position.Y = y;
		r.distance = p.Y - y;
	}
	return r;
}

PhysicalMap::CollisionResult GameObject::CollideSafeFloor(const core::vector3df& p,
	PhysicalMap::CollisionResult* previous, int floor)
{
	PhysicalMap* map = TheWorld ? TheWorld->GetPhysicalMap() : nullptr;
	unsigned tile = 0;
	if (!map)
		return CollideGridFloor(p, tile, floor);
	if (previous && previous->floor != -1)
	{
		const PhysicalMap::CollisionResult r = map->RetestFloor(p, *previous);
		if (r.floor != -1)
		{
			if (floor == -1 && std::fabs(r.position.Y - previous->position.Y) < 65)
				return r;
			if (floor != -1 && r.floor == floor)
				return r;
		}
	}
	const PhysicalMap::CollisionResult r = map->CollideFloor(p, floor);
	const auto fromGrid = [&](int f) {
		PhysicalMap::CollisionResult g = CollideGridFloor(p, tile, f);
		if (g.floor == -1)
			return r;
		PhysicalMap::CollisionResult out;
		out.floor = g.floor;
		out.position = core::vector3df(p.X, g.position.Y, p.Z);
		out.distance = p.Y - g.position.Y;
		return out;
	};
	if (r.floor == -1)
		return fromGrid(floor);
	if (floor == -1 && previous && previous->floor != -1 && previous->position.Y - r.position.Y > 65)
		return fromGrid(-1);
	return r;
}

void GameObject::InitFloor()
{
	FloorResult = CollideSafeFloor(Position + Lift, nullptr, -1);
	if (FloorResult.floor == -1 && TheWorld && TheWorld->GetPhysicalMap())
		FloorResult = TheWorld->GetPhysicalMap()->CollideHighestFloor(Position + Lift);
}

void GameObject::UpdateFloor(bool retest)
{
	if (Type != TYPE_CHARACTER && Type != TYPE_FP_ARMS)
		return;
	if (!retest)
	{
		FloorResult = CollideSafeFloor(Position + Lift, nullptr, -1);
		return;
	}
	int f = -1;
	if (IsRemote())
	{
		// the received floor is a byte of the network: one outside the level's floors is none
		f = (signed char)SyncState[6];
		PathFinding* paths = TheWorld ? TheWorld->GetPathFinding() : nullptr;
		PhysicalMap* map = TheWorld ? TheWorld->GetPhysicalMap() : nullptr;
		const int floors = map ? map->GetNumFloors() : 0;
		const int grids = paths ? paths->GetNumGrids() : 0;
		if (f < 0 || f >= (floors > grids ? floors : grids))
			f = -1;
	}
	PhysicalMap::CollisionResult previous = FloorResult;
	FloorResult = CollideSafeFloor(Position + Lift, &previous, f);
}

bool GameObject::SnapOnFloor()
{
	if (FollowObject || !(Flags & FLAG_SNAPS_ON_FLOOR) || FloorResult.floor == -1)
		return false;
	Position.Y = FloorResult.position.Y;
	if (Model)
		Position.Y += Model->GetMotionNodePosition().Y;
	return true;
}

// ---- rooms

void GameObject::InitRoom()
{
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if ((Flags & FLAG_UNROOMED) || !smgr)
		return;
	SceneRoom* room = smgr->PickRoom(Position);
	if (!room)
		return;
	if (room != Room)
		room->AddObject(this);
	// a door takes the doorway it stands in, which need not be the first whose box holds it
	if ((Type == TYPE_OBJECT || Type == TYPE_TRIGGER_ZONE) && SpawnTime == 0)
		if (ScenePortal* portal = Type == TYPE_OBJECT ? room->PickDoorway(Position) : room->PickPortal(Position))
			if (portal != Portal)
				portal->AddObject(this);
}

void GameObject::UpdateRoom(bool followOwner)
{
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if ((Flags & FLAG_UNROOMED) || !smgr)
		return;
	if (followOwner || FollowsOwnersRoom())
	{
		if (Owner && Owner->Room && Owner->Room != Room)
			Owner->Room->AddObject(this);
		return;
	}
	if (Type == TYPE_CHARACTER || (Flags & FLAG_MOBILE))
	{
		// a character seen through its arms is in the room the view is drawn from
		const FPArms* arms = Type == TYPE_CHARACTER ? GetFPArms() : nullptr;
		SceneRoom* room = arms && arms->HasCameraFocus() ? smgr->GetCameraRoom() : smgr->UpdateRoom(Position, Room);
		if (room && room != Room)
			room->AddObject(this);
		return;
	}
	ScenePortal* portal = Portal;
	if (!portal)
		return;
	const core::aabbox3df& box = portal->GetBox();
	if (!box.isPointInside(Position))
	{
		portal->RemoveObject(this);
		return;
	}
	if (portal->IsFacingCamera())
		return;
	// a door is listed in the room on the camera's side of its doorway
	if (portal->GetRoom() && portal->GetRoom() != Room)
	{
		if (ScenePortal* linked = portal->GetLinked())
		{
			portal->RemoveObject(this);
			linked->AddObject(this);
		}
		portal->GetRoom()->AddObject(this);
	}
}

// ---- attachment

void GameObject::AttachTo(scene::ISceneNode* node, scene::ISceneNode* ownNode, bool keep)
{
	if (!node || node == AttachNode)
		return;
	AttachNode = node;
	if (ownNode)
	{
		ownNode->setPosition(core::vector3df(0, 0, 0));
		ownNode->setRotation(core::quaternion());
		OwnAttachNode = ownNode;
		OwnAttachNodeParent = ownNode->getParent();
		SceneObject::AttachNodeTo(ownNode, node, keep);
		return;
	}
	OwnAttachNode = nullptr;
	scene::ISceneNode* root = Model ? Model->root : nullptr;
	if (!root)
		return;
	root->setPosition(core::vector3df(0, 0, 0));
	root->setRotation(core::quaternion());
	SceneObject::AttachNodeTo(root, node, keep);
	if (Model->segmentGroup)
		SceneObject::ForceStopIteration(root, true);
}

bool GameObject::AttachTo(GameObject* obj, const char* nodeName, const char* ownNodeName, bool keep)
{
	scene::ISceneNode* node = obj ? obj->FindDummy(nodeName) : nullptr;
	if (!node)
		return false;
	scene::ISceneNode* own = ownNodeName ? FindDummy(ownNodeName) : nullptr;
	AttachedTo = obj;
	AttachTo(node, own, keep);
	return true;
}

void GameObject::Detach(bool keep)
{
	if (!AttachNode)
	{
		AttachedTo = nullptr;
		return;
	}
	if (OwnAttachNode)
	{
		scene::ISceneNode* own = OwnAttachNode;
		scene::ISceneNode* parent = OwnAttachNodeParent;
		SceneObject::DetachNodeFrom(own, AttachNode, keep);
		if (parent)
			SceneObject::AttachNodeTo(own, parent, keep);
		OwnAttachNode = OwnAttachNodeParent = nullptr;
	}
	else if (scene::ISceneNode* root = Model ? Model->root : nullptr)
	{
		SceneObject::DetachNodeFrom(root, AttachNode, keep);
		root->setRotation(core::quaternion());
		root->setPosition(core::vector3df(0, 0, 0));
		if (Model->segmentGroup)
			SceneObject::ForceStopIteration(root, false);
	}
	AttachedTo = nullptr;
	AttachNode = nullptr;
}

scene::ISceneNode* GameObject::FindDummy(const char* name) const
{
	scene::ISceneManager* smgr = SceneObject::GetSceneManager();
	if (!name || !Model || !Model->root || !smgr)
		return nullptr;
	return smgr->getSceneNodeFromName(name, Model->root);
}

// ---- motion

bool GameObject::MoveFromAnimationMotion()
{
	if (!Model || IsRemote() || (Type == TYPE_CHARACTER && IsOnTurret()))
		return false;
	const float s = MotionScale, h = Rotation.Y;
	const core::vector3df m = Model->motionDelta;
	const core::vector3df d(s * m.X * std::cos(h) - s * m.Z * std::sin(h), s * m.Y,
		s * m.X * std::sin(h) + s * m.Z * std::cos(h));
	const bool accepted = MoveFromAnimationMotion(d);
	if (accepted)
		MotionBlocked = false;
	else
	{
		// slide along the larger component first
		const core::vector3df alongX(d.X, d.Y, 0), alongZ(0, d.Y, d.Z);
		if (d.X > d.Z)
		{
			if (!MoveFromAnimationMotion(alongX))
				MoveFromAnimationMotion(alongZ);
		}
		else if (!MoveFromAnimationMotion(alongZ))
			MoveFromAnimationMotion(alongX);
		MotionBlocked = true;
	}
	Rotation.Y += Model->yawDelta;
	return accepted;
}

bool GameObject::MoveFromAnimationMotion(const core::vector3df& delta)
{
	if (delta.X == 0 && delta.Y == 0 && delta.Z == 0)
		return true;
	// arms of a character leaving its cover to the front go along the way out
	if (Type == TYPE_FP_ARMS && Owner && Owner->Type == TYPE_CHARACTER && Owner->GetActiveCommand() == 7)
	{
		const float a = Owner->GetExitCoverAngle();
		Position.X += delta.X * std::cos(a) - delta.Z * std::sin(a);
		Position.Z += delta.Z * std::cos(a) + delta.X * std::sin(a);
		Position.Y += delta.Y;
		return true;
	}
	if (Type != TYPE_CHARACTER)
	{
		Position += delta;
		return true;
	}
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	if (IsInScriptedMode() || (player && player->IsInScriptedMode()))
	{
		Position += delta;
		return true;
	}
	bool afterZone = false;
	if (FollowObject)
	{
		if (FollowObject->Type != TYPE_TRIGGER_ZONE || FollowObject->TestInZone(Position + delta))
		{
			Position += delta;
			return true;
		}
		// outside the zone it waits for the zone's animation to end
		const SceneObject* zoneModel = FollowObject->Model;
		if (zoneModel && (zoneModel->loop || zoneModel->animationTime < zoneModel->GetAnimLength() - 1))
			return false;
		afterZone = true;
	}
	// a living body in the way stops the step at its edge; one already at it is refused, and may
	// slide past it
	const float part = static_cast<const Character*>(this)->GetBodyStepPart(delta);
	if (!(part > 0))
		return false;
	const core::vector3df step = part < 1 ? delta * part : delta;
	unsigned tile = 0;
	ApplyLocalObstructors();
	const PhysicalMap::CollisionResult q = CollideGridFloor(Position + step, tile, -1);
	const bool ground = q.floor != -1 && (tile & 1u) && std::fabs(q.distance) <= 150 &&
		walkableWay(TheWorld, FloorResult.floor, Position, Position + step, q.floor);
	UnApplyLocalObstructors();
	if (!ground)
		return false;
	if (IsMainCharacter() && IsInCoverSpot() && GetActiveCommand() != 5 && Model)
	{
		// walking on into the cover it faces: it offers the way out instead
		const core::vector3df m = Model->motionDelta;
		if (m.Z > 0 && m.Z > std::fabs(m.X) && MotionBlocked && IsFacingCoverZone())
		{
			SetCoverExitHint(CanExitCoverFront() ? 1 : 3);
			return false;
		}
	}
	Position += step;
	if (afterZone)
		UpdateFloor(false);
	return true;
}

// ---- obstruction

void GameObject::UpdateObstruction()
{
	if (!Obstructing && !(Flags & FLAG_OBSTRUCTS))
		return;
	core::aabbox3df b;
	GetObstructBox(b);
	// a box with a NaN corner stands nowhere; one reaching past int's range is taken to its edge
	// (the zone is cut to the grid), never converted out of range
	const bool number = !std::isnan(b.minCorner.X) && !std::isnan(b.minCorner.Z) && !std::isnan(b.maxCorner.X) &&
		!std::isnan(b.maxCorner.Z);
	const bool wants = number && (Flags & FLAG_OBSTRUCTS) && b.minCorner.Y <= FloorResult.position.Y + 170;
	PathFinding* paths = TheWorld ? TheWorld->GetPathFinding() : nullptr;
	if (Obstructing)
	{
		const core::vector3df moved = (b.minCorner - ObstructedBox.minCorner) + (b.maxCorner - ObstructedBox.maxCorner);
		if (wants && moved.getLengthSQ() <= 0.1f)
			return;
		if (ObstructedFloor != -1 && paths)
			paths->SetZoneObstructed(core::truncToS32(ObstructedBox.minCorner.X), core::truncToS32(ObstructedBox.minCorner.Z),
				core::truncToS32(ObstructedBox.maxCorner.X), core::truncToS32(ObstructedBox.maxCorner.Z), ObstructedFloor,
				false);
		Obstructing = false;
	}
	if (!wants)
		return;
	if (FloorResult.floor != -1 && paths)
		paths->SetZoneObstructed(core::truncToS32(b.minCorner.X), core::truncToS32(b.minCorner.Z),
			core::truncToS32(b.maxCorner.X), core::truncToS32(b.maxCorner.Z), FloorResult.floor, true);
	ObstructedFloor = FloorResult.floor;
	Obstructing = true;
	ObstructedBox = b;
}

void GameObject::GetObstructBox(core::aabbox3df& box) const
{
	// a door blocks its whole doorway; the portal's box keeps a margin round the doorway for the
	// objects near it, and would bar the rooms either side far from the door
	if (Portal)
		box = Portal->GetDoorwayBox();
	else
		GetBoundingVolume(box);
}

void GameObject::GetBoundingVolume(core::aabbox3df& box) const
{
	if (!Model || !Model->root)
	{
		box = core::aabbox3df(Position + LocalBox.minCorner, Position + LocalBox.maxCorner);
		return;
	}
	if (IsMainCharacter())
	{
		const core::vector3df half = LocalBox.getExtent() * 0.5f;
		box = core::aabbox3df(Position - half, Position + half);
		return;
	}
	box = Model->GetBoundingBox();
}

GameObject::ScreenBox GameObject::CalculateScreenBoundingBox()
{
	ScreenBox r = {0, 0, 0, 0, false};
	CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
	if (!smgr)
		return r;
	core::aabbox3df box;
	GetBoundingVolume(box);
	core::vector3df corners[8];
	box.getEdges(corners);
	int projected = 0;
	for (const core::vector3df& c : corners)
	{
		core::vector2df s;
		if (!smgr->GetScreenPosition(c, s))
			continue;
		if (projected++ == 0)
		{
			r.left = r.right = s.X;
			r.top = r.bottom = s.Y;
			continue;
		}
		r.left = s.X < r.left ? s.X : r.left;
		r.top = s.Y < r.top ? s.Y : r.top;
		r.right = s.X > r.right ? s.X : r.right;
		r.bottom = s.Y > r.bottom ? s.Y : r.bottom;
	}
	if (projected < 2)
		return ScreenBox{0, 0, 0, 0, false};
	r.valid = true;
	return r;
}

PhysicalMap::CollisionResult GameObject::CollideSelf(const core::vector3df& start, const core::vector3df& dir) const
{
	PhysicalMap::CollisionResult r;
	r.floor = -1;
	r.position = start;
	r.distance = 0;
	core::vector3df u = dir;
	if (u.getLength() != 0)
		u.normalize();
	core::aabbox3df box;
	GetBoundingVolume(box);
	const float halfLength = 5000.0f;
	if (!SegmentTouchesBox(start + u * halfLength, u, halfLength, box.getCenter(), box.getExtent() * 0.5f))
		return r;
	r.floor = 0;
	r.position = Position;
	r.distance = (Position - start).getLength();
	r.object = const_cast<GameObject*>(this);
	r.triangle = core::triangle3df(Position, Position, Position);
	return r;
}

core::vector3df GameObject::GetAbsolutePosition(const core::vector3df& p) const
{
	if (!Model || !Model->root)
		return p;
	const core::matrix4& m = Model->root->getAbsoluteTransformation();
	return core::vector3df(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12], p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
		p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
}

core::vector3df GameObject::GetLocalPosition(const core::vector3df& p) const
{
	if (!Model || !Model->root)
		return p;
	core::matrix4 inverse;
	if (!Model->root->getAbsoluteTransformation().getInverse(inverse))
		inverse.makeIdentity();
	const core::matrix4& m = inverse;
	return core::vector3df(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12], p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
		p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
}
