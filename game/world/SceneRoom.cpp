#include "game/world/SceneRoom.h"

#include "engine/core/ruvMath.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/scene/SViewFrustum.h"
#include "game/objects/GameObject.h"
#include "game/settings/GameSettings.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/ManualBatchSceneNode.h"

#include <cmath>
#include <cstring>

using namespace ruv;
using namespace ruv::scene;

namespace
{


bool flipped()
{
	return GameSettings::GetInstance()->FlipScreenSetting;
}

bool inBox(const core::aabbox3df& b, const core::vector3df& p)
{
	return p.X >= b.minCorner.X && p.Y >= b.minCorner.Y && p.Z >= b.minCorner.Z && p.X <= b.maxCorner.X &&
		p.Y <= b.maxCorner.Y && p.Z <= b.maxCorner.Z;
}

bool inFront(const core::plane3df& plane, const core::vector3df& p)
{
	return plane.normal.dotProduct(p) + plane.d > core::ROUNDING_ERROR_f32;
}

} // namespace

SPortalViewFrustum::SPortalViewFrustum(const SViewFrustum& f)
{
	planes[0] = f.planes[SViewFrustum::VF_NEAR_PLANE];
	// on the landscape screen the top and bottom planes are its left and right edges
	const bool flip = flipped();
	planes[1] = f.planes[flip ? SViewFrustum::VF_BOTTOM_PLANE : SViewFrustum::VF_TOP_PLANE];
	planes[2] = f.planes[flip ? SViewFrustum::VF_TOP_PLANE : SViewFrustum::VF_BOTTOM_PLANE];
	way = PortalWay::OfView(planes[1], planes[2]);
}

void MovePlane(core::plane3df& plane, const core::vector3df& p)
{
	plane.d = -plane.normal.dotProduct(p);
}

bool SegmentTouchesBox(const core::vector3df& m, const core::vector3df& d, float h, const core::vector3df& c,
	const core::vector3df& e)
{
	const core::vector3df t = c - m;
	if (std::fabs(t.X) > e.X + h * std::fabs(d.X) || std::fabs(t.Y) > e.Y + h * std::fabs(d.Y) ||
		std::fabs(t.Z) > e.Z + h * std::fabs(d.Z))
		return false;
	if (std::fabs(t.Y * d.Z - t.Z * d.Y) > e.Y * std::fabs(d.Z) + e.Z * std::fabs(d.Y))
		return false;
	if (std::fabs(t.Z * d.X - t.X * d.Z) > e.X * std::fabs(d.Z) + e.Z * std::fabs(d.X))
		return false;
	if (std::fabs(t.X * d.Y - t.Y * d.X) > e.X * std::fabs(d.Y) + e.Y * std::fabs(d.X))
		return false;
	return true;
}

// --- BoxedNode

BoxedNode::BoxedNode(ISceneNode* node, CustomSceneManager* manager)
	: Manager(manager), Node(node), SegmentGroup(nullptr), Position(0, 0, 0), Box(-1, -1, -1, 1, 1, 1)
{
	if (Node)
	{
		Node->grab();
		Position = Node->getAbsolutePosition();
		Box = Node->getTransformedBoundingBox();
	}
}

BoxedNode::~BoxedNode()
{
	BoxedNode::FreeSceneNode();
}

void BoxedNode::InitSegmentGroup(ManualBatchSceneNode& batch)
{
	SegmentGroup = batch.GetSegmentGroup(Node);
}

void BoxedNode::FreeSceneNode()
{
	if (!Node)
		return;
	Node->remove();
	Node->drop();
	Node = nullptr;
}

const char* BoxedNode::GetName() const
{
	return Node && Node->getName() ? Node->getName() : "unnamed";
}

// --- SceneRoom

SceneRoom::SceneRoom(ISceneNode* node, CustomSceneManager* manager)
	: BoxedNode(node, manager), FirstObject(nullptr), Portals(), NumPortals(0), LODNode(nullptr),
	  LODSegmentGroup(nullptr), CollisionNode(nullptr), RenderedFrame(-1), CollidedFrame(-1), Active(false)
{
	if (!Node || !Manager || !Manager->IsNullDriver())
		return;
	// with a rendering driver the collision comes from the batch once the level is compiled
	const std::string pivot = std::string(GetName()) + "_PIVOT";
	ISceneNode* from = Manager->getSceneNodeFromName(pivot.c_str(), Node);
	ISceneNode* meshNode = Manager->getSceneNodeFromType(ESNT_COLLADA_MESH, from ? from : Node);
	// a room without a mesh node has nothing to collide with
	if (!meshNode)
		return;
	IMesh* mesh = static_cast<IMeshSceneNode*>(meshNode)->getMesh();
	if (!mesh)
		return;
	CollisionNode = MakeCollisionNode();
	if (!CollisionNode)
		return;
	CollisionNode->setAbsoluteTransformation(meshNode->getAbsoluteTransformation());
	if (ITriangleSelector* selector = Manager->createOctTreeTriangleSelector(mesh, CollisionNode, 32))
	{
		CollisionNode->setTriangleSelector(selector);
		selector->drop();
	}
}

ISceneNode* SceneRoom::MakeCollisionNode()
{
	ISceneNode* n = Manager->addEmptySceneNode(Manager->getRootSceneNode(), -1);
	if (!n)
		return nullptr;
	n->grab();
	n->setName("RoomCollision");
	return n;
}

SceneRoom::~SceneRoom()
{
	for (int i = 0; i < NumPortals; ++i)
		delete Portals[i];
	if (CollisionNode)
	{
		CollisionNode->remove();
		CollisionNode->drop();
	}
}

void SceneRoom::InitSegmentGroup(ManualBatchSceneNode& batch)
{
	BoxedNode::InitSegmentGroup(batch);
	if (LODNode)
		LODSegmentGroup = batch.GetSegmentGroup(LODNode);
}

void SceneRoom::FreeSceneNode()
{
	BoxedNode::FreeSceneNode();
	if (LODNode)
	{
		LODNode->remove();
		LODNode = nullptr;
	}
	for (int i = 0; i < NumPortals; ++i)
		Portals[i]->FreeSceneNode();
}

void SceneRoom::InitOctTree(ManualBatchSceneNode& batch)
{
	// multi-room objects have no collision of their own
	if (!Node || !Manager || std::strncmp(GetName(), "multi", 5) == 0)
		return;
	const std::string pivot = std::string(GetName()) + "_PIVOT";
	ISceneNode* from = Manager->getSceneNodeFromName(pivot.c_str(), Node);
	ISceneNode* meshNode = Manager->getSceneNodeFromType(ESNT_COLLADA_MESH, from ? from : Node);
	const BatchSegmentGroup* group = meshNode ? batch.GetSegmentGroup(meshNode) : nullptr;
	if (!group)
		group = batch.GetSegmentGroup(Node);
	// a room without compiled geometry gets no selector rather than a null one
	ITriangleSelector* selector =
		CustomSceneManager::CreateOctTreeTriangleSelector(batch.getBatchMesh(), group, nullptr, 32);
	if (!selector)
		return;
	if (CollisionNode)
	{
		CollisionNode->remove();
		CollisionNode->drop();
	}
	CollisionNode = MakeCollisionNode();
	if (CollisionNode)
		CollisionNode->setTriangleSelector(selector);
	selector->drop();
}

bool SceneRoom::AddPortal(ScenePortal* portal)
{
	// a full room takes no more: the caller keeps (and frees) what was refused
	if (!portal || NumPortals >= MaxPortals)
		return false;
	Portals[NumPortals++] = portal;
	return true;
}

ScenePortal* SceneRoom::PickPortal(const core::vector3df& p) const
{
	for (int i = 0; i < NumPortals; ++i)
		if (Portals[i]->GetType() == 0 && inBox(Portals[i]->GetBox(), p))
			return Portals[i];
	return nullptr;
}

ScenePortal* SceneRoom::PickDoorway(const core::vector3df& p) const
{
	// a portal's box reaches 75 beyond its opening, so in a small room a door standing in one
	// doorway also lies in the boxes of the others: it takes the opening nearest it, lest it open
	// and close a doorway it does not stand in. The distance is to the opening itself, not to its
	// plane, on which two doorways side by side in one wall would tie.
	ScenePortal* best = nullptr;
	float nearest = 0;
	for (int i = 0; i < NumPortals; ++i)
	{
		ScenePortal* portal = Portals[i];
		if (portal->GetType() != 0 || !inBox(portal->GetBox(), p))
			continue;
		// the opening is an upright rectangle across x or z: the box of its corners
		const core::vector3df* c = portal->GetCorners();
		core::aabbox3df opening(c[0], c[0]);
		for (int k = 1; k < 4; ++k)
			opening.addInternalPoint(c[k]);
		const core::vector3df& lo = opening.minCorner;
		const core::vector3df& hi = opening.maxCorner;
		const core::vector3df onOpening(
			core::clamp(p.X, lo.X, hi.X), core::clamp(p.Y, lo.Y, hi.Y), core::clamp(p.Z, lo.Z, hi.Z));
		const float d = p.getDistanceFromSQ(onOpening);
		if (!best || d < nearest)
		{
			best = portal;
			nearest = d;
		}
	}
	return best;
}

int SceneRoom::SynchronizeObjects()
{
	int done = 0;
	for (GameObject* o = FirstObject; o && o->GetRoom() == this;)
	{
		// a synchronisation may take a shared model back: the next link is held first
		GameObject* next = o->Next;
		if (o->IsInNeedOfSync())
		{
			o->Synchronize3dObject();
			++done;
		}
		o = next;
	}
	return done;
}

void SceneRoom::AddObject(GameObject* obj)
{
	if (!obj || !Manager)
		return;
	GameObjectList& list = Manager->GetObjectList();
	if (SceneRoom* r = obj->Room)
	{
		if (r->FirstObject == obj)
			r->FirstObject = (obj->Next && obj->Next->Room == r) ? obj->Next : nullptr;
		else
		{
			list.Remove(obj);
			list.Add(obj, false);
		}
		obj->Room = nullptr;
	}
	obj->Room = this;
	if (GameObject* f = FirstObject)
		list.InsertAfter(obj, f);
	else
		FirstObject = obj;
}

void SceneRoom::RemoveObject(GameObject* obj)
{
	if (!obj || !Manager)
		return;
	if (obj != FirstObject)
	{
		GameObjectList& list = Manager->GetObjectList();
		list.Remove(obj);
		list.Add(obj, false);
	}
	else
		FirstObject = (obj->Next && obj->Next->Room == this) ? obj->Next : nullptr;
	obj->Room = nullptr;
}

void SceneRoom::OnObjectDeleted(GameObject* obj)
{
	if (FirstObject == obj)
		FirstObject = (obj->Next && obj->Next->Room == this) ? obj->Next : nullptr;
	for (int i = 0; i < NumPortals; ++i)
		Portals[i]->RemoveObject(obj);
}

bool SceneRoom::IsAdjacent(SceneRoom* other, int depth) const
{
	for (int i = 0; i < NumPortals; ++i)
		if (Portals[i]->GetRoom() == other)
			return true;
	if (depth > 0)
		for (int i = 0; i < NumPortals; ++i)
			if (SceneRoom* r = Portals[i]->GetRoom())
				if (r->IsAdjacent(other, depth - 1))
					return true;
	return false;
}

// --- ScenePortal

ScenePortal::ScenePortal(ISceneNode* node, SceneRoom* room, CustomSceneManager* manager)
	: BoxedNode(node, manager), OpenAtCheckpoint(true), Room(room), Linked(nullptr), DistanceSq(0),
	  IsOpenFlag(true), BorderObjects(), NumBorderObjects(0)
{
	MakeQuad();
}

ScenePortal::~ScenePortal()
{
	// an object straddling the portal no longer points to it
	for (int i = 0; i < NumBorderObjects; ++i)
		if (BorderObjects[i]->Portal == this)
			BorderObjects[i]->Portal = nullptr;
}

void ScenePortal::MakeQuad()
{
	const core::vector3df& a = Box.minCorner;
	const core::vector3df& b = Box.maxCorner;
	const core::vector3df c = Box.getCenter();
	if (b.X - a.X <= b.Z - a.Z)
	{
		Normal.set(1, 0, 0);
		Corners[0].set(c.X, a.Y, a.Z);
		Corners[1].set(c.X, b.Y, a.Z);
		Corners[2].set(c.X, b.Y, b.Z);
		Corners[3].set(c.X, a.Y, b.Z);
	}
	else
	{
		Normal.set(0, 0, 1);
		Corners[0].set(a.X, a.Y, c.Z);
		Corners[1].set(a.X, b.Y, c.Z);
		Corners[2].set(b.X, b.Y, c.Z);
		Corners[3].set(b.X, a.Y, c.Z);
	}
}

inline core::vector3df ScenePortal::CameraPosition() const
{
	ICameraSceneNode* cam = Manager ? Manager->getActiveCamera() : nullptr;
	return cam ? cam->getAbsolutePosition() : core::vector3df(0, 0, 0);
}

void ScenePortal::SetOpen(bool open)
{
	// round the ring of linked portals until one already has the state
	bool changed = false;
	for (ScenePortal* p = this; p && p->IsOpenFlag != open; p = p->Linked)
	{
		p->IsOpenFlag = open;
		changed = true;
	}
	if (changed && Manager)
		Manager->OnPortalStateChanged();
}

bool ScenePortal::AddObject(GameObject* obj)
{
	if (!obj)
		return false;
	if (ScenePortal* old = obj->Portal)
		old->RemoveObject(obj);
	// a full portal keeps what it holds; the object straddles no portal then
	if (NumBorderObjects >= MaxBorderObjects)
		return false;
	BorderObjects[NumBorderObjects++] = obj;
	obj->Portal = this;
	return true;
}

void ScenePortal::RemoveObject(GameObject* obj)
{
	for (int i = 0; i < NumBorderObjects; ++i)
		if (BorderObjects[i] == obj)
		{
			BorderObjects[i] = BorderObjects[--NumBorderObjects];
			BorderObjects[NumBorderObjects] = nullptr;
			if (obj->Portal == this)
				obj->Portal = nullptr;
			return;
		}
}

core::aabbox3df ScenePortal::GetDoorwayBox() const
{
	core::aabbox3df box(Corners[0], Corners[0]);
	for (int i = 1; i < 4; ++i)
		box.addInternalPoint(Corners[i]);
	if (Linked)
		for (const core::vector3df& c : Linked->Corners)
			box.addInternalPoint(c);
	if (std::fabs(Normal.X) > std::fabs(Normal.Z))
	{
		box.minCorner.X -= 1;
		box.maxCorner.X += 1;
	}
	else
	{
		box.minCorner.Z -= 1;
		box.maxCorner.Z += 1;
	}
	return box;
}

void ScenePortal::MoveCenter(const core::vector3df& c)
{
	const core::vector3df d = c - GetCenter();
	for (core::vector3df& p : Corners)
		p += d;
}

bool ScenePortal::IsFacingCamera() const
{
	const core::vector3df p = CameraPosition();
	const core::vector3df c = GetCenter();
	return (p.X - c.X) * Normal.X + (p.Z - c.Z) * Normal.Z <= 0;
}

bool ScenePortal::IsCrossingPortal(const core::vector3df& from, const core::vector3df& to) const
{
	core::vector3df d = to - from;
	const float len = d.getLength();
	if (len > 0)
		d /= len;
	if (!SegmentTouchesBox((from + to) * 0.5f, d, len * 0.5f, Box.getCenter(), Box.getExtent() * 0.5f))
		return false;
	return (to - GetCenter()).dotProduct(Normal) > 0;
}

namespace
{

bool hitTriangle(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c,
	const core::line3df& line, core::vector3df& point)
{
	core::vector3df dir = line.end - line.start;
	const float segSq = dir.getLengthSQ();
	dir.normalize();
	const core::vector3df n = (b - a).crossProduct(c - a);
	const float den = n.dotProduct(dir);
	if (std::fabs(den) <= core::ROUNDING_ERROR_f32)
		return false;
	const float t = n.dotProduct(a - line.start) / den;
	const core::vector3df p = line.start + dir * t;
	// same side of each edge as the opposite corner
	const core::vector3df* v[3] = {&a, &b, &c};
	for (int i = 0; i < 3; ++i)
	{
		const core::vector3df& p0 = *v[i];
		const core::vector3df& p1 = *v[(i + 1) % 3];
		const core::vector3df& o = *v[(i + 2) % 3];
		const core::vector3df e = p1 - p0;
		if (e.crossProduct(p - p0).dotProduct(e.crossProduct(o - p0)) < 0)
			return false;
	}
	if (!(p.getDistanceFromSQ(line.start) < segSq && p.getDistanceFromSQ(line.end) < segSq))
		return false;
	point = p;
	return true;
}

} // namespace

bool ScenePortal::GetIntersectionWithLine(const core::line3df& line, core::vector3df& point, float& distanceSq,
	core::triangle3df& triangle) const
{
	const core::vector3df* p = Corners;
	core::triangle3df t[2];
	if (Normal.X > 0 || Normal.Z < 0)
	{
		t[0].set(p[0], p[1], p[2]);
		t[1].set(p[2], p[3], p[0]);
	}
	else
	{
		t[0].set(p[1], p[0], p[2]);
		t[1].set(p[3], p[2], p[0]);
	}
	for (const core::triangle3df& tri : t)
		if (hitTriangle(tri.cornerA, tri.cornerB, tri.cornerC, line, point))
		{
			distanceSq = point.getDistanceFromSQ(line.start);
			triangle = tri;
			return true;
		}
	return false;
}

void ScenePortal::PairWithPortal(ScenePortal* other)
{
	Linked = other;
	Box.reset(Corners[0]);
	for (int i = 1; i < 4; ++i)
		Box.addInternalPoint(Corners[i]);
	for (int i = 0; i < 4; ++i)
		Box.addInternalPoint(other->Corners[i]);
	const bool alongZ = std::fabs(Normal.X) <= std::fabs(Normal.Z);
	const float gx = alongZ ? 25.f : 75.f, gz = alongZ ? 75.f : 25.f;
	Box.minCorner.X -= gx;
	Box.maxCorner.X += gx;
	Box.minCorner.Z -= gz;
	Box.maxCorner.Z += gz;
}

bool ScenePortal::LinkPortals(ScenePortal* a, ScenePortal* b)
{
	if (!a || !b || !a->Manager)
		return false;
	CustomSceneManager* m = a->Manager;
	// a leads to A', b to B'
	SceneRoom* toA = a->Room;
	SceneRoom* toB = b->Room;
	core::vector3df n = a->Normal;
	core::vector3df c = a->GetCenter();
	const core::vector3df c0 = c;
	m->SnapBetweenRoomTiles(c, n);
	a->MoveCenter(c);
	b->MoveCenter(c);
	core::vector3df probe = c + n * 50.f;
	SceneRoom* r = ChooseRoom(probe, n, 100, 400, toB, toA, m);
	if (!r)
	{
		n = -n;
		probe = c + n * 50.f;
		r = ChooseRoom(probe, n, 100, 400, toB, toA, m);
		if (!r)
			return false;
	}
	ScenePortal* f;
	if (r == toA)
	{
		a->Normal = n;
		b->Normal = -n;
		f = b;
	}
	else
	{
		a->Normal = -n;
		b->Normal = n;
		f = a;
	}
	probe = c + f->Normal * 50.f;
	if (!ChooseRoom(probe, f->Normal, 100, 400, toB, toA, m))
		f->MoveCenter(probe - f->Normal * 50.f);
	a->PairWithPortal(b);
	b->PairWithPortal(a);
	a->MoveCenter(c0);
	b->MoveCenter(c0);
	return true;
}

bool ScenePortal::IntersectViewFrustum(SPortalViewFrustum& frustum, ScenePortal*)
{
	const core::vector3df P = CameraPosition();
	if (inBox(Box, P))
	{
		DistanceSq = 0;
		return true;
	}
	const core::vector3df centre = GetCenter();
	DistanceSq = (P.X - centre.X) * (P.X - centre.X) + (P.Z - centre.Z) * (P.Z - centre.Z);
	if (DistanceSq > 42250000.f)
		return false;
	// A line of sight crosses the opening's plane once: it passes from this portal's room into the
	// room behind only when it starts on this room's side. A camera on the far side looks through
	// the opening the other way, whether or not the near plane cuts it.
	if ((P.X - centre.X) * Normal.X + (P.Z - centre.Z) * Normal.Z > 0)
		return false;

	// Where each corner lies: on the camera's side of the near plane, and then beyond which side
	// planes, or ahead of it, and then inside both sides or beyond the first side plane it is
	// beyond (a corner ahead beyond both counts as beyond the first).
	bool aheadInside = false, aheadBeyondFirst = false, aheadBeyondSecond = false;
	bool nearBeyondFirst = false, nearBeyondSecond = false;
	for (const core::vector3df& p : Corners)
	{
		// the second side is asked only where the answer counts
		const bool beyondFirst = inFront(frustum.planes[1], p);
		if (inFront(frustum.planes[0], p))
		{
			nearBeyondFirst = nearBeyondFirst || beyondFirst;
			nearBeyondSecond = nearBeyondSecond || inFront(frustum.planes[2], p);
		}
		else if (beyondFirst)
			aheadBeyondFirst = true;
		else if (inFront(frustum.planes[2], p))
			aheadBeyondSecond = true;
		else
			aheadInside = true;
	}
	// nothing of the opening lies ahead of the near plane
	if (!aheadInside && !aheadBeyondFirst && !aheadBeyondSecond)
		return false;
	// What lies ahead lies all beyond one side: the opening is seen only when a corner on the
	// camera's side of the near plane lies beyond the other, and the sides stay as they are.
	bool visible = true;
	int narrow = 0;
	if (!aheadInside && !aheadBeyondSecond)
		visible = nearBeyondSecond;
	else if (!aheadInside && !aheadBeyondFirst)
		visible = nearBeyondFirst;
	else
	{
		// a side the opening lies wholly inside is narrowed to the opening's edge on it
		if (!aheadBeyondFirst && !nearBeyondFirst)
			narrow |= PortalWay::FirstSide;
		if (!aheadBeyondSecond && !nearBeyondSecond)
			narrow |= PortalWay::SecondSide;
	}
	if (!visible)
		return false;
	// The narrowed side is the upright plane through the camera and the opening's end furthest
	// out that side, chosen and faced by their turn about the camera seen from above, not by
	// where they fall on the screen: in a tilted view the corners of an edge-on portal's one
	// upright edge fall at both screen sides. The quad is upright (see MakeQuad): seen from above
	// it is the segment from corner 0 to corner 2.
	frustum.way.Pass(P, Corners[0], Corners[2], narrow, frustum.sides());
	return true;
}

// --- ScenePortalBypass

ScenePortalBypass::ScenePortalBypass(SceneRoom* room, CustomSceneManager* manager)
	: ScenePortal(nullptr, room, manager)
{
}

bool ScenePortalBypass::IntersectViewFrustum(SPortalViewFrustum&, ScenePortal* via)
{
	if (via)
		return false;
	const core::vector3df P = CameraPosition();
	const core::vector3df q = Room ? Room->GetPosition() : core::vector3df(0, 0, 0);
	DistanceSq = (P.X - q.X) * (P.X - q.X) + (P.Z - q.Z) * (P.Z - q.Z);
	return true;
}

// --- ChooseRoom

SceneRoom* ChooseRoom(core::vector3df& position, const core::vector3df& direction, float step, float maxDistance,
	SceneRoom* a, SceneRoom* b, CustomSceneManager* manager)
{
	if (!manager)
		return nullptr;
	SceneRoom* r = manager->PickRoom(position);
	float travelled = 0;
	while (!r && travelled < maxDistance)
	{
		position += direction * step;
		travelled += step;
		r = manager->PickRoom(position);
	}
	if (r != a && r != b)
		return nullptr;
	while (travelled < maxDistance)
	{
		position += direction * step;
		travelled += step;
		SceneRoom* r2 = manager->PickRoom(position);
		if (r2 != r)
		{
			if ((r == a && r2 == b) || (r == b && r2 == a))
				return nullptr;
			return r;
		}
	}
	return r;
}
