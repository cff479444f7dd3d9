// The game scene manager's frame: the walk through open portals from the camera's room,
// registration into the special layers, and the passes in their depth ranges.
#include "game/world/CustomSceneManager.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/IAttributes.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const float FarPortalDistanceSq = 42250000.f;

uintptr_t gameData(const ISceneNode* node)
{
	return reinterpret_cast<uintptr_t>(node->getGameData());
}

//! The node's content class: 1 drawable, 2 lights only, 4 empty.
int contentOf(ISceneNode* node) { return SceneObject::FindContent(node); }

//! The model's scene node and its segment group, null when it has none.
ISceneNode* modelNode(SceneObject* model) { return model->root; }
const BatchSegmentGroup* modelGroup(SceneObject* model) { return model->segmentGroup; }

} // namespace

bool CustomSceneManager::TestCulling(const core::aabbox3df& box, const SPortalViewFrustum& frustum)
{
	for (const core::plane3df& plane : frustum.planes)
	{
		// the corner least in front decides whether all eight are
		const core::vector3df& n = plane.normal;
		const core::vector3df p(n.X < 0 ? box.maxCorner.X : box.minCorner.X,
			n.Y < 0 ? box.maxCorner.Y : box.minCorner.Y, n.Z < 0 ? box.maxCorner.Z : box.minCorner.Z);
		if (n.dotProduct(p) + plane.d > core::ROUNDING_ERROR_f32)
			return true;
	}
	return false;
}

bool CustomSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material,
	void* renderData, E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position, s32 layer)
{
	int s = SpecialLayer;
	if (node && (gameData(node) & 16))
		s = ESL_OVERLAY;
	if (s < 0 || (pass != ESNRP_AUTOMATIC && pass != ESNRP_SOLID && pass != ESNRP_TRANSPARENT))
		return CSceneManager::registerNodeForRendering(node, material, renderData, pass, position, layer);
	if (pass == ESNRP_AUTOMATIC)
	{
		const video::IMaterialRenderer* r =
			(material && Driver) ? Driver->getMaterialRenderer(material->getMaterialType()) : nullptr;
		pass = (r && r->isTransparent()) ? ESNRP_TRANSPARENT : ESNRP_SOLID;
	}
	if (pass == ESNRP_SOLID)
	{
		SpecialSolid[s].push_back(SDefaultNodeEntry(node, renderData, material, layer));
		SpecialSolidSorted[s] = false;
	}
	else
		SpecialTransparent[s].push_back(STransparentNodeEntry(node, CamWorldPos, material, renderData, position, layer));
	return true;
}

bool CustomSceneManager::hasSpecialLayerSolid(ESpecialLayer layer) const
{
	return !SpecialSolid[layer].empty();
}

bool CustomSceneManager::hasSpecialLayerTrans(ESpecialLayer layer) const
{
	return !SpecialTransparent[layer].empty();
}

namespace
{

s32 valueOf(const CSceneManager::SDefaultNodeEntry& e) { return e.Layer; }
s32 valueOf(const CSceneManager::STransparentNodeEntry& e) { return e.Layer; }
s32 valueOf(const CSceneManager::SUnsortedNodeEntry&) { return 0; }
s32 valueOf(const CSceneManager::SDistanceNodeEntry&) { return 0; }

struct NoHook
{
	template <class List>
	void operator()(List&, u32) const
	{
	}
};

// Draws a list as the engine draws its passes: the entry being drawn and the next one are
// published for the nodes that ask, an empty entry standing after the last.
template <class Entry, class Rendered, class Before = NoHook, class After = NoHook>
void drawEntries(core::array<Entry>& list, Rendered& current, Rendered& next, Before before = Before(),
	After after = After())
{
	const u32 count = list.size();
	list.push_back(Entry());
	for (u32 i = 0; i < count; ++i)
	{
		// indices, not references: a render may register more entries and move the storage
		current.Node = list[i].Node;
		current.RenderData = list[i].RenderData;
		current.Value = valueOf(list[i]);
		next.Node = list[i + 1].Node;
		next.RenderData = list[i + 1].RenderData;
		next.Value = valueOf(list[i + 1]);
		before(list, i);
		list[i].Node->render(list[i].RenderData);
		after(list, i);
	}
	current = Rendered();
	next = Rendered();
	list.set_used(0);
}

} // namespace

void CustomSceneManager::drawSpecialLayerSolid(ESpecialLayer layer)
{
	SpecialSolid[layer].sort();
	SpecialSolidSorted[layer] = true;
	CurrentRendertime = ESNRP_SOLID;
	drawEntries(SpecialSolid[layer], CurrentEntry, NextEntry);
}

void CustomSceneManager::drawSpecialLayerTrans(ESpecialLayer layer)
{
	SpecialTransparent[layer].sort();
	CurrentRendertime = ESNRP_TRANSPARENT;
	drawEntries(SpecialTransparent[layer], CurrentEntry, NextEntry);
	CurrentRendertime = ESNRP_NONE;
}

void CustomSceneManager::drawTransparentWithParticleBatching()
{
	const bool before = Driver->getOption(video::EDO_BATCHING);
	bool on = before;
	video::IVideoDriver* driver = Driver;
	const ESCENE_NODE_TYPE particles = ESNT_COLLADA_PARTICLE_SYSTEM;
	const auto sameAsNext = [](core::array<STransparentNodeEntry>& list, u32 i) {
		const video::SMaterial* a = list[i].Material;
		const video::SMaterial* b = list[i + 1].Material;
		return a && b && a->getHashValue() == b->getHashValue();
	};
	// consecutive particle systems of one material share the driver's dynamic batch
	drawEntries(
		TransparentNodeList, CurrentEntry, NextEntry,
		[&](core::array<STransparentNodeEntry>& list, u32 i) {
			if (!on && list[i].Material && list[i].Node->getType() == particles && sameAsNext(list, i))
			{
				driver->setOption(video::EDO_BATCHING, true);
				on = true;
			}
		},
		[&](core::array<STransparentNodeEntry>& list, u32 i) {
			if (on && list[i + 1].Node && !sameAsNext(list, i))
			{
				driver->flush();
				driver->setOption(video::EDO_BATCHING, false);
				on = false;
			}
		});
	Driver->setOption(video::EDO_BATCHING, before);
}

void CustomSceneManager::drawAll(ISceneNode*)
{
	if (!Driver)
		return;
	if (Compiling)
	{
		drawAllCompileBatch();
		return;
	}
	Driver->setOption(video::EDO_ALLOW_ZWRITE_ON_TRANSPARENT,
		Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent"));
	if (!ActiveCamera)
		return;
	updateCamera();
	ActiveCamera->OnRegisterSceneNode();
	CamWorldPos = ActiveCamera->getAbsolutePosition();
	OnRegisterSceneNode();

	CurrentRendertime = ESNRP_CAMERA;
	drawEntries(CameraList, CurrentEntry, NextEntry);
	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);
	LightList.sort();
	const u32 maxLights = Driver->getMaximalDynamicLightAmount();
	if (LightList.size() > maxLights)
		LightList.set_used(maxLights);
	CurrentRendertime = ESNRP_LIGHT;
	drawEntries(LightList, CurrentEntry, NextEntry);

	if (hasSpecialLayerSolid(ESL_OVERLAY))
	{
		Driver->setDepthRange(0.f, 0.1f);
		drawSpecialLayerSolid(ESL_OVERLAY);
	}
	Driver->setDepthRange(0.1f, 0.8f);
	SolidNodeList.sort();
	CurrentRendertime = ESNRP_SOLID;
	drawEntries(SolidNodeList, CurrentEntry, NextEntry);

	// the far layer's transparent entries are drawn with its solid ones, so that the list is
	// emptied every frame
	if (hasSpecialLayerSolid(ESL_FAR) || hasSpecialLayerTrans(ESL_FAR))
	{
		Driver->setDepthRange(0.8f, 1.0f);
		ICameraSceneNode* cam = ActiveCamera;
		const f32 nearValue = cam->getNearValue(), farValue = cam->getFarValue();
		cam->setNearValue(50.f);
		cam->setFarValue(50000.f);
		cam->render(nullptr);
		drawSpecialLayerSolid(ESL_FAR);
		drawSpecialLayerTrans(ESL_FAR);
		cam->setNearValue(nearValue);
		cam->setFarValue(farValue);
		cam->render(nullptr);
	}

	Driver->setDepthRange(1.0f, 1.0f);
	CurrentRendertime = ESNRP_SKY_BOX;
	drawEntries(SkyBoxList, CurrentEntry, NextEntry);

	Driver->setDepthRange(0.1f, 0.8f);
	CurrentRendertime = ESNRP_TRANSPARENT;
	TransparentNodeList.sort();
	drawTransparentWithParticleBatching();

	if (hasSpecialLayerTrans(ESL_OVERLAY))
	{
		Driver->setDepthRange(0.f, 0.1f);
		drawSpecialLayerTrans(ESL_OVERLAY);
	}
	clearDeletionList();
	// nothing of this frame may stay listed: the shadow pass is not drawn here
	ShadowNodeList.set_used(0);
	CurrentRendertime = ESNRP_NONE;
}

void CustomSceneManager::OnRegisterSkyBoxSceneNode()
{
	if (!SkyBox)
		return;
	if (SkyBoxFirstFrame)
	{
		SkyBox->OnRegisterSceneNode();
		SkyBoxFirstFrame = false;
		return;
	}
	if (ActiveCamera)
		SkyBox->setPosition(ActiveCamera->getAbsolutePosition());
	SkyBox->OnAnimate(LastAnimateTime);
	SceneObject::OnRegisterSkyBox(SkyBox);
}

void CustomSceneManager::OnRegisterSceneNode()
{
	++FrameId;
	if (!ActiveCamera)
		return;
	// the rig (usually the player's arms) moves with the camera and is drawn whatever the rooms
	CameraRig = FindCameraRig();
	if (CameraRig)
		CameraRig->OnAnimate(LastAnimateTime);
	if (TheWorld)
		TheWorld->PrepareRenderForCameraDependentObjects();
	if (CameraRig)
		CameraRig->OnRegisterSceneNode();

	const core::vector3df P = ActiveCamera->getAbsolutePosition();
	CamWorldPos = P;
	FollowCameraRoom(P);
	const SPortalViewFrustum frustum(*ActiveCamera->getViewFrustum());
	OnRegisterSkyBoxSceneNode();
	if (!CameraRoom)
	{
		RegisterOutsideEveryRoom(frustum);
		return;
	}
	BeginBatches();
	// What the camera sees is decided once: the rooms reached through open portals, each with the
	// widest way found into it. Their objects are brought up to date when this frame's are, then
	// the rooms are registered with those ways, the always-drawn nodes and the objects outside
	// the rooms after them.
	DecideSeenRooms(CameraRoom, nullptr, frustum);
	if (SyncWalkFrame == FrameId)
		BringSeenObjectsUpToDate();
	ManuallyRegisterSceneRoom(CameraRoom, nullptr, frustum, 6);
	RegisterChildren(AlwaysRenderNode, frustum, 7);
	for (int i = 0; i < NumUnroomedObjects; ++i)
		RegisterRoomObject(UnroomedObjects[i], frustum, 6);
	SubmitBatches();
}

ISceneNode* CustomSceneManager::FindCameraRig() const
{
	ICameraSceneNode* finalCamera = getFinalActiveCamera();
	for (ISceneNode* n = finalCamera; n; n = n->getParent())
		if (n->getParent() == this)
			return n != finalCamera ? n : nullptr;
	return nullptr;
}

void CustomSceneManager::FollowCameraRoom(const core::vector3df& P)
{
	if (!CameraRoom)
		CameraRoom = PickRoom(P);
	else
		for (int i = 0; i < CameraRoom->GetNumPortals(); ++i)
		{
			ScenePortal* p = CameraRoom->GetPortals()[i];
			if (p->GetType() == 0 && p->IsCrossingPortal(PreviousCameraPosition, P))
			{
				CameraRoom = p->GetRoom();
				break;
			}
		}
	PreviousCameraPosition = P;
}

void CustomSceneManager::RegisterOutsideEveryRoom(const SPortalViewFrustum& frustum)
{
	// outside every room every room may show: all are brought up to date
	SeenRooms.clear();
	for (int i = 0; i < NumRooms; ++i)
		SeenRooms.push_back(Rooms[i]);
	if (SyncWalkFrame == FrameId)
		BringSeenObjectsUpToDate();
	// a compiled level shows every room's geometry the camera sees; the batches, children of the
	// root, then register what was given them
	if (BatchingEnabled && RoomBatch)
	{
		RoomBatch->BeginRegistering();
		if (FarBatch)
			FarBatch->BeginRegistering();
		for (int i = 0; i < NumRooms; ++i)
			if (const BatchSegmentGroup* g = Rooms[i]->GetSegmentGroup())
				ManuallyRegisterSegmentGroup(g, frustum, 7, 0);
	}
	RegisterChildren(this, frustum, 7);
}

void CustomSceneManager::RegisterChildren(ISceneNode* parent, const SPortalViewFrustum& frustum, int flags)
{
	if (!parent)
		return;
	// Each child is held while the walk calls out of itself (a registration may take a node from
	// the tree), on a list kept between frames: a frame allocates nothing however many children the
	// node has. A registration that comes back here works above this call's part of the list.
	const size_t base = HeldNodes.size();
	for (ISceneNode* c : parent->getChildren())
	{
		c->grab();
		HeldNodes.push_back(c);
	}
	for (size_t i = base; i < HeldNodes.size(); ++i)
		ManuallyRegisterSceneNode(HeldNodes[i], frustum, flags, 0);
	for (size_t i = base; i < HeldNodes.size(); ++i)
		HeldNodes[i]->drop();
	HeldNodes.resize(base);
}

void CustomSceneManager::BeginBatches()
{
	if (!BatchingEnabled || !RoomBatch)
		return;
	RoomBatch->BeginRegistering();
	if (FarBatch)
		FarBatch->BeginRegistering();
}

void CustomSceneManager::SubmitBatches()
{
	if (!BatchingEnabled || !RoomBatch)
		return;
	RoomBatch->OnRegisterSceneNode();
	if (FarBatch)
	{
		SpecialLayer = ESL_FAR;
		FarBatch->OnRegisterSceneNode();
		SpecialLayer = -1;
	}
}

void CustomSceneManager::RegisterModel(GameObject* object, const SPortalViewFrustum& frustum, int flags)
{
	ISceneNode* node = modelNode(object->Model);
	const bool registered = node && ManuallyRegisterSceneNode(node, frustum, flags, 0);
	// what the player sees of a character: its name tag asks
	if (registered && object->GetType() == GameObject::TYPE_CHARACTER)
		static_cast<Character*>(object)->ModelDrawn = true;
	const BatchSegmentGroup* group = modelGroup(object->Model);
	if (BatchingEnabled && RoomBatch && group && registered)
		for (u32 i = 0; i < group->ids.size(); ++i)
			RoomBatch->RegisterSegmentId(group->ids[i]);
	SpecialLayer = -1;
}

void CustomSceneManager::RegisterRoomObject(GameObject* object, const SPortalViewFrustum& frustum, int flags)
{
	if (!object || !object->Model)
		return;
	if (object->IsAttached() && !modelGroup(object->Model))
		return;
	if (object->IsInNeedOfSync())
		return;
	RegisterModel(object, frustum, flags);
}

void CustomSceneManager::ManuallyRegisterGameObject(GameObject* object, const SPortalViewFrustum& frustum, int flags)
{
	if (object && object->Model)
		RegisterModel(object, frustum, flags);
}

namespace
{

bool hasLOD(const SceneRoom* room, bool batched)
{
	// a compiled level has lost its level-of-detail nodes but kept their segments
	return batched ? room->GetLODSegmentGroup() != nullptr : room->GetLODSceneNode() != nullptr;
}

} // namespace

void CustomSceneManager::RegisterRoomContent(SceneRoom* room, ScenePortal* via, const SPortalViewFrustum& frustum,
	int flags)
{
	room->FlagAsRendered((int)FrameId);
	room->Activate(nullptr);
	for (GameObject* o = room->GetFirst(); o && o->Room == room;)
	{
		GameObject* next = o->Next;
		RegisterRoomObject(o, frustum, flags);
		o = next;
	}
	const bool batched = BatchingEnabled && RoomBatch;
	ISceneNode* node = room->GetSceneNode();
	const BatchSegmentGroup* group = room->GetSegmentGroup();
	if (via && LodDistanceSq < via->GetDistanceSq() && hasLOD(room, batched))
	{
		node = room->GetLODSceneNode();
		group = room->GetLODSegmentGroup();
	}
	if (room->GetType() == 1 && via && via->GetDistanceSq() > FarPortalDistanceSq)
		SpecialLayer = ESL_FAR;
	// a room may have nothing of its own to draw: no node once freed, no compiled geometry
	if (BatchingEnabled && group)
		ManuallyRegisterSegmentGroup(group, frustum, flags, 0);
	else if (node)
		ManuallyRegisterSceneNode(node, frustum, flags, 0);
	SpecialLayer = -1;
}

void CustomSceneManager::ManuallyRegisterSceneRoom(SceneRoom* room, ScenePortal* via,
	const SPortalViewFrustum& frustum, int flags)
{
	if (!room)
		return;
	if (SeenRooms.empty() || SeenRooms.front() != room || room->Walk.frame != FrameId)
		DecideSeenRooms(room, via, frustum);
	// by index, each room once: a registration calls out (animators) and could come back here
	for (size_t i = 0; i < SeenRooms.size(); ++i)
	{
		SceneRoom* r = SeenRooms[i];
		if (!r->WasRendered((int)FrameId))
			RegisterRoomContent(r, r->Walk.via, r->Walk.frustum, flags);
	}
}

void CustomSceneManager::DecideSeenRooms(SceneRoom* start, ScenePortal* via, const SPortalViewFrustum& frustum)
{
	// Breadth first through the portals, on a queue of our own (a chain of thousands of rooms must
	// not exhaust the call stack). Rooms open to each other on several sides are reached by several
	// ways, the first of which may show only a sliver of the room: whoever stood beyond it was left
	// in the black while his sight of the camera passed another way. Every way into a room widens
	// the way it is seen by; a way the room's portals were not yet looked through takes the room
	// again (at most MaxRoomLooks times), so that the rooms behind see as wide. Each room is
	// listed once; nothing here allocates once the queue and the list have grown.
	SeenRooms.clear();
	WalkQueue.clear();
	const u32 frame = FrameId;
	const auto reach = [&](SceneRoom* r, ScenePortal* through, const SPortalViewFrustum& way) {
		SceneRoom::WalkMark& mark = r->Walk;
		mark.frame = frame;
		mark.via = through;
		mark.frustum = way;
		mark.looks = 0;
		mark.queued = true;
		SeenRooms.push_back(r);
		WalkQueue.push_back(WalkStep{r, through});
	};
	reach(start, via, frustum);
	for (size_t i = 0; i < WalkQueue.size(); ++i)
	{
		SceneRoom* const here = WalkQueue[i].room;
		ScenePortal* const in = WalkQueue[i].via;
		here->Walk.queued = false;
		++here->Walk.looks;
		const SPortalViewFrustum seen = here->Walk.frustum;
		// the way through a portal starts as the way here; a portal that hides what lies behind it
		// leaves it so, and only one that passes needs it taken afresh for the next
		SPortalViewFrustum way = seen;
		bool wayUnchanged = true;
		for (int k = 0; k < here->GetNumPortals(); ++k)
		{
			ScenePortal* p = here->GetPortals()[k];
			SceneRoom* behind = p->GetRoom();
			if (!p->IsOpen() || !behind)
				continue;
			SceneRoom::WalkMark& mark = behind->Walk;
			const bool reached = mark.frame == frame;
			// a portal only narrows the way it is looked through: a way the room behind lets in
			// already shows nothing new there
			if (reached && mark.frustum.LetsIn(seen))
				continue;
			if (!wayUnchanged)
				way = seen;
			wayUnchanged = !p->IntersectViewFrustum(way, in);
			if (wayUnchanged)
				continue;
			if (!reached)
				reach(behind, p, way);
			else if (mark.frustum.Widen(way, frustum) && !mark.queued && mark.looks < MaxRoomLooks)
			{
				mark.queued = true;
				WalkQueue.push_back(WalkStep{behind, p});
			}
		}
	}
}

void CustomSceneManager::BringSeenObjectsUpToDate()
{
	// by index: a synchronisation calls out of the walk
	for (size_t i = 0; i < SeenRooms.size(); ++i)
		SeenRooms[i]->SynchronizeObjects();
}

void CustomSceneManager::ManuallyRegisterSegmentGroup(const BatchSegmentGroup* group,
	const SPortalViewFrustum& frustum, int, int)
{
	if (!group || !RoomBatch || TestCulling(group->box, frustum))
		return;
	ManualBatchSceneNodeBase* target =
		(SpecialLayer == ESL_FAR && FarBatch) ? static_cast<ManualBatchSceneNodeBase*>(FarBatch) : RoomBatch;
	for (u32 i = 0; i < group->ids.size(); ++i)
		if (!TestCulling(RoomBatch->GetSegmentBoundingBox(group->ids[i]), frustum))
			target->RegisterSegmentId(group->ids[i]);
}

bool CustomSceneManager::ManuallyRegisterSceneNode(ISceneNode* start, const SPortalViewFrustum& frustum, int flags,
	int startDepth)
{
	// asset groups are walked on a stack of our own, children in order, kept between frames; a
	// registration that calls out and comes back here works above this call's part of it
	std::vector<RegisterItem>& stack = RegisterStack;
	const size_t base = stack.size();
	stack.push_back(RegisterItem{start, startDepth});
	bool any = false;
	while (stack.size() > base)
	{
		const RegisterItem item = stack.back();
		stack.pop_back();
		ISceneNode* node = item.node;
		if (!node || !node->isVisible())
			continue;
		const int content = contentOf(node);
		if (content == 4)
			continue;
		if (node == CameraRig)
		{
			any = true;
			continue;
		}
		const ESCENE_NODE_TYPE type = node->getType();
		if (type == ESNT_SKY_BOX)
		{
			node->OnRegisterSceneNode();
			any = true;
			continue;
		}
		if (content == 2)
		{
			if (flags & 1)
			{
				node->OnRegisterSceneNode();
				any = true;
			}
			continue;
		}
		if (item.depth == 0)
			node->OnAnimate(LastAnimateTime);
		if (node->getAutomaticCulling() != EAC_OFF)
		{
			node->OnRegisterSceneNode();
			any = true;
			continue;
		}
		if (type == ESNT_COLLADA_NODE || type == ESNT_COLLADA_ROOT)
		{
			const core::list<ISceneNode*>& children = node->getChildren();
			const size_t at = stack.size();
			for (ISceneNode* c : children)
				if (!(gameData(c) & 32))
					stack.push_back(RegisterItem{c, item.depth + 1});
			// pushed in order, popped in order
			std::reverse(stack.begin() + (long)at, stack.end());
			continue;
		}
		if (item.depth > 0 && TestCulling(node->getTransformedBoundingBox(), frustum))
			continue;
		node->OnRegisterSceneNode();
		any = true;
	}
	return any;
}
