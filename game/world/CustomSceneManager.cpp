// The game scene manager: the level cut into rooms and portals, the static batches and
// the room queries. The frame is in CustomSceneManagerFrame.cpp, the cameras in
// CustomSceneManagerCamera.cpp.
#include "game/world/CustomSceneManager.h"

#include "engine/batch/CBatchMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/objects/GameObject.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/CustomOctTreeTriangleSelector.h"
#include "game/world/CustomSkyBoxSceneNode.h"
#include "game/world/GraphicalPool.h"
#include "game/world/ManualBatchCompileCallback.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/SceneRoomMap.h"
#include "game/world/SunGlowSceneNode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

using namespace ruv;
using namespace ruv::scene;

const char* const CustomSceneManager::UnnamedRoom = "unnamed";

namespace
{

bool startsWith(ISceneNode* node, const char* prefix)
{
	const char* name = node ? node->getName() : nullptr;
	return name && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Names are split into at most this many characters; longer names are cut.
const size_t NameBuffer = 256;

//! The name's "_"-separated tokens, from a bounded copy.
std::vector<std::string> tokens(const char* name)
{
	char buffer[NameBuffer];
	// a name over 255 characters is cut, not copied past the buffer
	std::strncpy(buffer, name ? name : "", NameBuffer - 1);
	buffer[NameBuffer - 1] = 0;
	std::vector<std::string> out;
	char* save = nullptr;
	for (char* t = strtok_r(buffer, "_", &save); t; t = strtok_r(nullptr, "_", &save))
		out.push_back(t);
	return out;
}

bool overlaps(const core::aabbox3df& a, const core::aabbox3df& b)
{
	return a.minCorner.X <= b.maxCorner.X && b.minCorner.X <= a.maxCorner.X && a.minCorner.Y <= b.maxCorner.Y &&
		b.minCorner.Y <= a.maxCorner.Y && a.minCorner.Z <= b.maxCorner.Z && b.minCorner.Z <= a.maxCorner.Z;
}

// What the level's batch asks of a pooled model: its largest detail level, without its muzzle
// flashes, goes into the batch; afterwards it draws from its segments.
void prepareModelForBatch(SceneObject* model, ManualBatchSceneNode* batch, CustomSceneManager* manager)
{
	model->InitBatch(batch, manager);
	model->InitLOD();
	CustomSceneManager::HideAnnoyingNodesBeforeBatching(model->root);
	model->SelectBiggestLOD();
}

void finishModelBatch(SceneObject* model)
{
	model->InitSegmentGroup();
	model->ResetLOD();
}

} // namespace

CustomSceneManager::CustomSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursor,
	IMeshCache* cache, gui::IGUIEnvironment* gui)
	: CSceneManager(driver, fs, cursor, cache, gui), TheWorld(nullptr), Rooms(nullptr), NumRooms(0),
	  UnroomedObjects(nullptr), NumUnroomedObjects(0), RoomMap(nullptr), LodDistanceSq(0), CameraRoom(nullptr),
	  AlwaysRenderNode(nullptr), Compiling(false), Pool(nullptr), RoomBatch(nullptr), FarBatch(nullptr),
	  SpecialLayer(-1), SpecialSolidSorted{true, true}, FrameId(0), PortalChanges(0), InterpolationCamera(nullptr),
	  InterpolationFrom(nullptr), InterpolationTo(nullptr), InterpolationFactor(0), InterpolationSpeed(0),
	  LastAnimateTime(0), SkyBox(nullptr), SkyBoxFirstFrame(true), CameraRig(nullptr), BatchingEnabled(true),
	  PreviousCameraPosition(0, 0, 0), ObjectList(nullptr)
{
}

CustomSceneManager::~CustomSceneManager()
{
	clear();
}

bool CustomSceneManager::IsNullDriver() const
{
	return !Driver || Driver->getDriverType() == video::EDT_NULL;
}

void CustomSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
	CSceneManager::setActiveCamera(camera);
}

// --- level set-up

void CustomSceneManager::Init(World* world, SceneRoomMap* map)
{
	TheWorld = world;
	// a second Init without clear replaces what the first made instead of leaking it
	if (InterpolationCamera)
	{
		InterpolationCamera->remove();
		InterpolationCamera->drop();
	}
	InterpolationCamera = new CustomCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	InterpolationCamera->EnableProjectionCorrection();
	addChild(InterpolationCamera);
	InterpolationCamera->setName("interpolated_cam");
	InterpolationCamera->setNearValue(7.0f);
	InterpolationCamera->setFarValue(6500.0f);
	setActiveCamera(nullptr);
	PreviousCameraPosition.set(0, 0, 0);
	if (AlwaysRenderNode)
	{
		AlwaysRenderNode->remove();
		AlwaysRenderNode->drop();
	}
	AlwaysRenderNode = addEmptySceneNode(nullptr, -1);
	AlwaysRenderNode->grab();
	AlwaysRenderNode->setName("AlwaysRenderNode");
	AlwaysRenderNode->setAutomaticCulling(EAC_OFF);
	if (map && map != RoomMap)
	{
		delete RoomMap;
		RoomMap = map;
	}
}

bool CustomSceneManager::IsRoom(ISceneNode* node)
{
	return startsWith(node, "room_") || startsWith(node, "multi_");
}

bool CustomSceneManager::IsPortal(ISceneNode* node)
{
	return startsWith(node, "portal_");
}

bool CustomSceneManager::IsMultiRoomObject(ISceneNode* node)
{
	return startsWith(node, "multi_");
}

int CustomSceneManager::WalkRooms(ISceneNode* levelRoot, SceneRoom** out)
{
	if (!levelRoot)
		return 0;
	int n = 0;
	for (ISceneNode* child : levelRoot->getChildren())
	{
		if (startsWith(child, "room_"))
		{
			if (out)
				out[n] = new SceneRoom(child, this);
			++n;
		}
		else if (startsWith(child, "multi_"))
		{
			if (out)
				out[n] = new MultiRoomObject(child, this);
			++n;
		}
	}
	return n;
}

bool CustomSceneManager::CompareRooms(SceneRoom* a, SceneRoom* b)
{
	if (a->GetType() != b->GetType())
		return a->GetType() < b->GetType();
	const core::vector3df ea = a->GetBox().maxCorner - a->GetBox().minCorner;
	const core::vector3df eb = b->GetBox().maxCorner - b->GetBox().minCorner;
	const float va = ea.X * ea.Y * ea.Z, vb = eb.X * eb.Y * eb.Z;
	if (va != vb)
		return va < vb;
	return std::strcmp(a->GetName(), b->GetName()) < 0;
}

namespace
{

SceneRoom* roomByToken(SceneRoom** rooms, int count, const std::string& token)
{
	const std::string name = "room_" + token;
	for (int i = 0; i < count; ++i)
		if (rooms[i]->GetSceneNode() && name == rooms[i]->GetName())
			return rooms[i];
	return nullptr;
}

} // namespace

void CustomSceneManager::CreateRoomsAndPortals(ISceneNode* levelRoot)
{
	DeleteRooms();
	if (!levelRoot)
		return;
	NumRooms = WalkRooms(levelRoot, nullptr);
	if (NumRooms > 0)
	{
		Rooms = new SceneRoom*[NumRooms];
		WalkRooms(levelRoot, Rooms);
		// a merge sort: a box with NaN sizes must not lead the sort out of the array
		std::stable_sort(Rooms, Rooms + NumRooms, CompareRooms);
	}

	for (ISceneNode* child : levelRoot->getChildren())
	{
		if (!IsPortal(child))
			continue;
		const std::vector<std::string> t = tokens(child->getName());
		SceneRoom* a = t.size() > 1 ? roomByToken(Rooms, NumRooms, t[1]) : nullptr;
		SceneRoom* b = t.size() > 2 ? roomByToken(Rooms, NumRooms, t[2]) : nullptr;
		if (!a || !b)
		{
			// the open sides by box overlap, never the room already found
			const core::aabbox3df& box = child->getTransformedBoundingBox();
			const bool fillA = !a, fillB = !b;
			for (int i = 0; i < NumRooms && ((fillA && !a) || (fillB && !b)); ++i)
			{
				SceneRoom* r = Rooms[i];
				if (r == a || r == b || !overlaps(r->GetBox(), box))
					continue;
				if (fillA && !a)
					a = r;
				else
					b = r;
			}
		}
		// a portal needs two different rooms with room for it
		if (!a || !b || a == b || a->GetNumPortals() >= SceneRoom::MaxPortals ||
			b->GetNumPortals() >= SceneRoom::MaxPortals)
		{
			os::Printer::log("Portal left out: it has no two rooms with room for it", child->getName(), ELL_WARNING);
			continue;
		}
		ScenePortal* p1 = new ScenePortal(child, b, this);
		ScenePortal* p2 = new ScenePortal(child, a, this);
		ScenePortal::LinkPortals(p1, p2);
		a->AddPortal(p1);
		b->AddPortal(p2);
	}

	for (int i = 0; i < NumRooms; ++i)
	{
		SceneRoom* multi = Rooms[i];
		if (multi->GetType() != 1)
			continue;
		const std::vector<std::string> t = tokens(multi->GetName());
		for (size_t k = 1; k < t.size(); ++k)
		{
			SceneRoom* r = roomByToken(Rooms, NumRooms, t[k]);
			if (!r || r->GetType() != 0)
				continue;
			ScenePortalBypass* bypass = new ScenePortalBypass(multi, this);
			if (!r->AddPortal(bypass))
				delete bypass;
		}
	}

	for (int i = 0; i < NumRooms; ++i)
	{
		if (ISceneNode* n = Rooms[i]->GetSceneNode())
		{
			addChild(n);
			n->updateAbsolutePosition(false);
		}
		for (int k = 0; k < Rooms[i]->GetNumPortals(); ++k)
			if (ISceneNode* n = Rooms[i]->GetPortals()[k]->GetSceneNode())
			{
				addChild(n);
				n->updateAbsolutePosition(false);
			}
	}
}

void CustomSceneManager::CreateRoomsLOD(ISceneNode* lodRoot, float distance)
{
	LodDistanceSq = distance * distance;
	if (lodRoot)
		for (ISceneNode* child : lodRoot->getChildren())
		{
			if (!IsRoom(child))
				continue;
			for (int i = 0; i < NumRooms; ++i)
				if (Rooms[i]->GetSceneNode() && std::strcmp(Rooms[i]->GetName(), child->getName()) == 0)
				{
					Rooms[i]->SetLODSceneNode(child);
					break;
				}
		}
	for (int i = 0; i < NumRooms; ++i)
	{
		// a room without its level-of-detail twin keeps its own geometry only
		ISceneNode* lod = Rooms[i]->GetLODSceneNode();
		if (!lod)
			continue;
		addChild(lod);
		lod->updateAbsolutePosition(false);
	}
}

void CustomSceneManager::CreateUnroomedObjectsList(const GameObjectList& objects)
{
	delete[] UnroomedObjects;
	UnroomedObjects = nullptr;
	NumUnroomedObjects = 0;
	IterationConditionFlag condition(0x40);
	int count = 0;
	objects.FillList(&condition, INT_MAX, nullptr, count, true);
	if (count <= 0)
		return;
	UnroomedObjects = new GameObject*[count];
	int written = 0;
	objects.FillList(&condition, count, UnroomedObjects, written, true);
	NumUnroomedObjects = std::min(count, written);
}

void CustomSceneManager::OnObjectDeleted(GameObject* object)
{
	if (!object)
		return;
	for (int i = 0; i < NumRooms; ++i)
		Rooms[i]->OnObjectDeleted(object);
	if (object->Room)
		object->Room = nullptr;
	for (int i = 0; i < NumUnroomedObjects;)
		if (UnroomedObjects[i] == object)
		{
			for (int k = i + 1; k < NumUnroomedObjects; ++k)
				UnroomedObjects[k - 1] = UnroomedObjects[k];
			--NumUnroomedObjects;
		}
		else
			++i;
}

bool CustomSceneManager::CheckRoomRuns(const char** fault)
{
	const auto broken = [&](const char* what) {
		if (fault)
			*fault = what;
		return false;
	};
	std::unordered_map<const SceneRoom*, bool> started;
	for (int i = 0; i < NumRooms; ++i)
	{
		const GameObject* first = Rooms[i]->GetFirst();
		if (first && first->Room != Rooms[i])
			return broken("a room's first object stands in another room");
		started[Rooms[i]] = false;
	}
	const GameObject* previous = nullptr;
	for (const GameObject* o = GetObjectList().GetHead(); o; previous = o, o = o->Next)
	{
		SceneRoom* r = o->Room;
		if (!r || (previous && previous->Room == r))
			continue;
		auto at = started.find(r);
		if (at == started.end())
			return broken("an object stands in a room the level does not have");
		if (at->second)
			return broken("a room's objects are split in two runs");
		if (r->GetFirst() != o)
			return broken("a room's run does not start at its first object");
		at->second = true;
	}
	for (int i = 0; i < NumRooms; ++i)
		if (Rooms[i]->GetFirst() && !started[Rooms[i]])
			return broken("a room's first object is not in the list");
	return true;
}

void CustomSceneManager::FreeRoomSceneNodes()
{
	for (int i = 0; i < NumRooms; ++i)
		Rooms[i]->FreeSceneNode();
}

void CustomSceneManager::AddSkyBox(ISceneNode* skyBox, ISceneNode* parent)
{
	SkyBox = skyBox;
	if (!skyBox)
		return;
	SceneObject::EnableAutomaticCullingFrustum(skyBox, false);
	SceneObject::DisableLighting(skyBox);
	SceneObject::DisableZWrite(skyBox);
	(parent ? parent : this)->addChild(skyBox);
}

SunGlowSceneNode* CustomSceneManager::addSunGlowSceneNode(video::ITexture* texture, const core::vector3df& position,
	const core::dimension2df& size, ISceneNode* parent, int id)
{
	SunGlowSceneNode* node = new SunGlowSceneNode(id, texture, position, size);
	(parent ? parent : this)->addChild(node);
	node->drop();
	return node;
}

CustomSkyBoxSceneNode* CustomSceneManager::addHalfSkyBoxSceneNode(video::ITexture* a, video::ITexture* b,
	video::ITexture* c, ISceneNode* parent, int id)
{
	CustomSkyBoxSceneNode* node = new CustomSkyBoxSceneNode(a, b, c, id);
	(parent ? parent : this)->addChild(node);
	node->drop();
	return node;
}

void CustomSceneManager::DeleteRooms()
{
	for (int i = 0; i < NumRooms; ++i)
		delete Rooms[i];
	delete[] Rooms;
	Rooms = nullptr;
	NumRooms = 0;
	CameraRoom = nullptr;
	// the last walk's list names the rooms just freed
	SeenRooms.clear();
}

void CustomSceneManager::clear()
{
	SpecialLayer = -1;
	setActiveCamera(nullptr);
	SkyBox = nullptr;
	SetInterpolationCameras(nullptr, nullptr);
	CameraRoom = nullptr;
	CameraRig = nullptr;
	SkyBoxFirstFrame = true;
	for (ISceneNode** n : {reinterpret_cast<ISceneNode**>(&InterpolationCamera), &AlwaysRenderNode,
			 reinterpret_cast<ISceneNode**>(&RoomBatch), reinterpret_cast<ISceneNode**>(&FarBatch)})
		if (*n)
		{
			(*n)->drop();
			*n = nullptr;
		}
	DeleteRooms();
	delete RoomMap;
	RoomMap = nullptr;
	delete[] UnroomedObjects;
	UnroomedObjects = nullptr;
	NumUnroomedObjects = 0;
	for (int i = 0; i < 2; ++i)
	{
		SpecialSolid[i].set_used(0);
		SpecialTransparent[i].set_used(0);
	}
	removeAll();
}

// --- batches

bool CustomSceneManager::_HideNodesByPrefix(ISceneNode* node, void* prefix)
{
	const char* p = static_cast<const char*>(prefix);
	if (node && p && startsWith(node, p))
		node->setVisible(false);
	return true;
}

void CustomSceneManager::HideAnnoyingNodesBeforeBatching(ISceneNode* node)
{
	SceneObject::CallRecursively(_HideNodesByPrefix, const_cast<char*>("muzzle"), node);
}

ITriangleSelector* CustomSceneManager::CreateOctTreeTriangleSelector(const IBatchMesh* mesh,
	const BatchSegmentGroup* group, const ISceneNode* node, int minimalPolygonsPerNode)
{
	if (!mesh || !group)
		return nullptr;
	return new CustomOctTreeTriangleSelector(mesh, group, node, minimalPolygonsPerNode);
}

void CustomSceneManager::CompileBatch(GraphicalPool* pool)
{
	if (RoomBatch)
		return;
	CBatchMesh<SNodeSegment>* mesh = new CBatchMesh<SNodeSegment>();
	RoomBatch = new ManualBatchSceneNode(-1, mesh);
	addChild(RoomBatch);
	Pool = pool;
	if (Pool)
		for (auto& entry : Pool->Instances)
			for (GraphicalPoolInstance& instance : entry.second)
				if (instance.batched && instance.model)
					prepareModelForBatch(instance.model, RoomBatch, this);

	disableCulling();
	Compiling = true;
	ManualBatchCompileCallback callback(this);
	mesh->setCompileCallback(&callback);
	RoomBatch->compile(this, false, 0x500000, 0xA0000);
	mesh->setCompileCallback(nullptr);
	RoomBatch->EndCompilation();
	enableCulling();
	Compiling = false;

	for (int i = 0; i < NumRooms; ++i)
	{
		Rooms[i]->InitSegmentGroup(*RoomBatch);
		Rooms[i]->InitOctTree(*RoomBatch);
	}
	if (Pool)
		for (auto& entry : Pool->Instances)
			for (GraphicalPoolInstance& instance : entry.second)
				if (instance.batched && instance.model)
					finishModelBatch(instance.model);
	Pool = nullptr;
	FarBatch = new ManualBatchSceneNodeInstance(RoomBatch, this);
	mesh->drop();
}

void CustomSceneManager::EnableFogOnBatch(bool on)
{
	for (ISceneNode* n : {static_cast<ISceneNode*>(RoomBatch), static_cast<ISceneNode*>(FarBatch)})
		if (n)
			SceneObject::EnableFog(n, on);
}

void CustomSceneManager::drawAllCompileBatch()
{
	for (int i = 0; i < NumRooms; ++i)
	{
		if (ISceneNode* n = Rooms[i]->GetSceneNode())
			n->OnRegisterSceneNode();
		if (ISceneNode* lod = Rooms[i]->GetLODSceneNode())
			lod->OnRegisterSceneNode();
	}
	if (Pool)
		for (auto& entry : Pool->Instances)
			for (GraphicalPoolInstance& instance : entry.second)
				if (instance.batched && instance.model)
					if (ISceneNode* n = instance.model->root)
						n->OnRegisterSceneNode();
	SolidNodeList.sort();
	CurrentRendertime = ESNRP_SOLID;
	drawList(SolidNodeList, true);
	TransparentNodeList.sort();
	CurrentRendertime = ESNRP_TRANSPARENT;
	drawList(TransparentNodeList, true);
	clearRenderLists();
	CurrentRendertime = ESNRP_NONE;
}

// --- room queries

SceneRoom* CustomSceneManager::PickRoom(const core::vector3df& p) const
{
	if (RoomMap)
		return RoomMap->PickRoom(p);
	for (int i = 0; i < NumRooms; ++i)
	{
		const core::aabbox3df& b = Rooms[i]->GetBox();
		if (p.X >= b.minCorner.X && p.Y >= b.minCorner.Y && p.Z >= b.minCorner.Z && p.X <= b.maxCorner.X &&
			p.Y <= b.maxCorner.Y && p.Z <= b.maxCorner.Z)
			return Rooms[i];
	}
	return nullptr;
}

SceneRoom* CustomSceneManager::UpdateRoom(const core::vector3df& p, SceneRoom* current) const
{
	SceneRoom* r = PickRoom(p);
	return r ? r : current;
}

SceneRoom* CustomSceneManager::UpdateRoomByPortal(const core::vector3df& from, const core::vector3df& to,
	SceneRoom* current) const
{
	if (!current)
		return PickRoom(to);
	for (int i = 0; i < current->GetNumPortals(); ++i)
	{
		ScenePortal* p = current->GetPortals()[i];
		if (p->GetType() == 0 && p->IsCrossingPortal(from, to))
			return p->GetRoom();
	}
	return current;
}

SceneRoom* CustomSceneManager::PickRoomByName(const char* name) const
{
	if (!name)
		return nullptr;
	for (int i = 0; i < NumRooms; ++i)
		if (std::strcmp(Rooms[i]->GetName(), name) == 0)
			return Rooms[i];
	return nullptr;
}

void CustomSceneManager::SnapBetweenRoomTiles(core::vector3df& p, const core::vector3df& direction) const
{
	if (!RoomMap)
		return;
	if (std::fabs(direction.X) > 0)
		RoomMap->SnapBetweenTilesX(p);
	else if (std::fabs(direction.Z) > 0)
		RoomMap->SnapBetweenTilesZ(p);
}

bool CustomSceneManager::CollideRay(SceneRoom* room, const core::vector3df& start, const core::vector3df& ray,
	float& distance, core::triangle3df& triangle, core::vector3df& point)
{
	ISceneNode* node = room ? room->GetCollisionNode() : nullptr;
	ITriangleSelector* selector = node ? node->getTriangleSelector() : nullptr;
	ISceneCollisionManager* collision = getSceneCollisionManager();
	if (!selector || !collision)
		return false;
	const core::line3df line(start, start + ray);
	if (!collision->getCollisionPoint(line, selector, point, triangle))
		return false;
	distance = (start - point).getLength();
	return true;
}

core::aabbox3df CustomSceneManager::GetGlobalBox() const
{
	if (NumRooms == 0)
		return core::aabbox3df(-1, -1, -1, 1, 1, 1);
	core::aabbox3df box = Rooms[0]->GetBox();
	for (int i = 1; i < NumRooms; ++i)
		box.addInternalBox(Rooms[i]->GetBox());
	return box;
}

const char* CustomSceneManager::GetCameraRoomName() const
{
	return CameraRoom ? CameraRoom->GetName() : "";
}
