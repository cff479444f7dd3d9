// The scene frame: render registration, culling, the six passes and the deletion queue.
#include "engine/scene/CSceneManager.h"

#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/video/SMaterialBytes.h"
#include "engine/xml/IAttributes.h"

#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

// Registration counters shared by every scene manager of the process.
u32 StatsCalls = 0;
u32 StatsCulled = 0;

s32 layerOf(ISceneNode* node,
	s32 layer) { return layer == RENDERING_LAYER_OF_NODE ? node->getRenderingLayer() : layer; }

// Rules 2 and 3 of the solid order, shared by the transparent order.
bool materialOrder(const ISceneNode* nodeA, void* dataA, const video::SMaterial* a, const ISceneNode* nodeB,
	void* dataB, const video::SMaterial* b)
{
	if (a && b)
	{
		if (*a == *b)
			return nodeA->getRenderVertexCount(dataA) < nodeB->getRenderVertexCount(dataB);
		return *a < *b;
	}
	if (a != b)
		return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
	return reinterpret_cast<uintptr_t>(nodeA) < reinterpret_cast<uintptr_t>(nodeB);
}

// The whole box lies on the outer side of the plane.
bool outside(const core::plane3df& plane, const core::aabbox3df& box)
{
	const core::vector3df& n = plane.normal;
	const core::vector3df p(n.X < 0 ? box.maxCorner.X : box.minCorner.X, n.Y < 0 ? box.maxCorner.Y : box.minCorner.Y,
		n.Z < 0 ? box.maxCorner.Z : box.minCorner.Z);
	return n.dotProduct(p) + plane.d > 0.0f;
}

bool boxesApart(const core::aabbox3df& a, const core::aabbox3df& b)
{
	return a.minCorner.X > b.maxCorner.X || a.minCorner.Y > b.maxCorner.Y || a.minCorner.Z > b.maxCorner.Z ||
		a.maxCorner.X < b.minCorner.X || a.maxCorner.Y < b.minCorner.Y || a.maxCorner.Z < b.minCorner.Z;
}

bool cullBox(const core::aabbox3df& box, s32 type, const SViewFrustum& frustum)
{
	static const u32 sixPlanes[] = {SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_NEAR_PLANE,
		SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_BOTTOM_PLANE,
		SViewFrustum::VF_TOP_PLANE};
	static const u32 threePlanes[] = {SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE,
		SViewFrustum::VF_FAR_PLANE};
	const u32* planes = nullptr;
	u32 count = 0;
	switch (type)
	{
	case EAC_BOX:
		break;
	case EAC_FRUSTUM_BOX:
		planes = sixPlanes;
		count = 6;
		break;
	case EAC_FRUSTUM_3_PLANES:
		planes = threePlanes;
		count = 3;
		break;
	default:
		return false;
	}
	if (boxesApart(box, frustum.boundingBox))
		return true;
	for (u32 i = 0; i < count; ++i)
		if (outside(frustum.planes[planes[i]], box))
			return true;
	return false;
}

// The order of two different materials with one key, as the sort last found it: a
// sort meets the same few pairs many times, and materials do not change meanwhile.
struct SMaterialPairs
{
	static const u32 Slots = 64;
	const video::SMaterial* A[Slots];
	const video::SMaterial* B[Slots];
	// 0 equal, -1 A before B, 1 not before
	s8 Order[Slots];

	void clear()
	{
		for (u32 i = 0; i < Slots; ++i)
			A[i] = nullptr;
	}
	s32 order(const video::SMaterial* a, const video::SMaterial* b)
	{
		const uintptr_t h = (reinterpret_cast<uintptr_t>(a) >> 4) * 31u + (reinterpret_cast<uintptr_t>(b) >> 4);
		const u32 i = static_cast<u32>(h ^ (h >> 7)) & (Slots - 1);
		if (A[i] != a || B[i] != b)
		{
			A[i] = a;
			B[i] = b;
			Order[i] = *a == *b ? 0 : (*a < *b ? -1 : 1);
		}
		return Order[i];
	}
};
thread_local SMaterialPairs SortPairs;

// A solid entry with what its comparisons read again and again: its material's key,
// taken once before the sort, and its vertex count, asked at its first tie. The order
// is the entries' own: equal materials share their key and the key orders first, so
// different keys settle a comparison without reading the materials.
struct SKeyedSolid
{
	CSceneManager::SDefaultNodeEntry Entry;
	u32 Key;
	//! Entries of one class hold equal materials; 0 is no class, and different classes
	//! may still hold equal materials.
	u32 Class;
	mutable s32 Count;
	mutable bool Counted;

	s32 count() const
	{
		if (!Counted)
		{
			Count = Entry.Node->getRenderVertexCount(Entry.RenderData);
			Counted = true;
		}
		return Count;
	}

	bool operator<(const SKeyedSolid& other) const
	{
		const CSceneManager::SDefaultNodeEntry& a = Entry;
		const CSceneManager::SDefaultNodeEntry& b = other.Entry;
		if (a.Layer != b.Layer)
			return a.Layer > b.Layer;
		if (a.Material && b.Material)
		{
			if (a.Material != b.Material)
			{
				if (Key != other.Key)
					return Key < other.Key;
				if (Class == 0 || Class != other.Class)
				{
					const s32 order = SortPairs.order(a.Material, b.Material);
					if (order != 0)
						return order < 0;
				}
			}
			return count() < other.count();
		}
		return materialOrder(a.Node, a.RenderData, a.Material, b.Node, b.RenderData, b.Material);
	}
};

// Sorts the solid list as its own sort does (the same heap sort over the same order),
// through entries that carry their keys. The scratch list is kept between frames.
void sortSolid(core::array<CSceneManager::SDefaultNodeEntry>& list)
{
	const u32 n = list.size();
	if (n <= 1)
		return;
	thread_local std::vector<SKeyedSolid> keyed;
	keyed.resize(n);
	SortPairs.clear();
	// runs of equal materials (the registration order groups them: siblings, one mesh's
	// buffers) share a class, so that their comparisons need not compare the materials
	u32 classes = 0;
	for (u32 i = 0; i < n; ++i)
	{
		SKeyedSolid& k = keyed[i];
		k.Entry = list[i];
		k.Key = k.Entry.Material ? k.Entry.Material->getHashValue() : 0;
		k.Counted = false;
		k.Class = 0;
		if (!k.Entry.Material)
			continue;
		const SKeyedSolid* before = i ? &keyed[i - 1] : nullptr;
		if (before && before->Class && before->Key == k.Key &&
			(before->Entry.Material == k.Entry.Material ||
				video::surelyEqualMaterials(*before->Entry.Material, *k.Entry.Material)))
			k.Class = before->Class;
		else
			k.Class = ++classes;
	}
	core::heapsort(keyed.data(), static_cast<s32>(n));
	for (u32 i = 0; i < n; ++i)
		list[i] = keyed[i].Entry;
	list.set_sorted(true);
}

} // namespace

// --- entries

CSceneManager::SDistanceNodeEntry::SDistanceNodeEntry(ISceneNode* node, const core::vector3df& cameraPos,
	void* renderData)
	: Node(node), RenderData(renderData)
{
	const core::vector3df t = node->getAbsoluteTransformation().getTranslation() - cameraPos;
	const f32 d2 = t.X * t.X + t.Y * t.Y + t.Z * t.Z;
	const core::aabbox3df& box = node->getBoundingBox();
	const core::vector3df e = box.maxCorner - box.minCorner;
	const f32 e2 = e.X * e.X + e.Y * e.Y + e.Z * e.Z;
	Distance = (f64)d2 + (f64)e2 * -0.5;
}

CSceneManager::SDefaultNodeEntry::SDefaultNodeEntry(ISceneNode* node, void* renderData,
	const video::SMaterial* material, s32 layer)
	: Node(node), RenderData(renderData), Material(material), Layer(layerOf(node, layer))
{
}

bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
	if (Layer != other.Layer)
		return Layer > other.Layer;
	return materialOrder(Node, RenderData, Material, other.Node, other.RenderData, other.Material);
}

CSceneManager::STransparentNodeEntry::STransparentNodeEntry(ISceneNode* node, const core::vector3df& cameraPos,
	const video::SMaterial* material, void* renderData, const core::vector3df* position, s32 layer)
	: Node(node), RenderData(renderData), Material(material), Layer(layerOf(node, layer))
{
	const core::vector3df p =
		(position ? *position : node->getAbsoluteTransformation().getTranslation()) - cameraPos;
	Distance = p.X * p.X + p.Y * p.Y + p.Z * p.Z + node->getCameraOffset();
}

bool CSceneManager::STransparentNodeEntry::operator<(const STransparentNodeEntry& other) const
{
	if (Layer != other.Layer)
		return Layer > other.Layer;
	if (Distance != other.Distance)
		return Distance > other.Distance;
	return materialOrder(Node, RenderData, Material, other.Node, other.RenderData, other.Material);
}

// --- registration and culling

bool CSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* renderData,
	E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position, s32 layer)
{
	++StatsCalls;
	bool accepted = false;
	switch (pass)
	{
	case ESNRP_LIGHT:
		LightList.push_back(SDistanceNodeEntry(node, CamWorldPos, renderData));
		accepted = true;
		break;
	case ESNRP_SKY_BOX:
		SkyBoxList.push_back(SUnsortedNodeEntry(node, renderData));
		accepted = true;
		break;
	case ESNRP_AUTOMATIC:
		if (isCulled(node))
			break;
		{
			const video::IMaterialRenderer* renderer =
				(material && Driver) ? Driver->getMaterialRenderer(material->getMaterialType()) : nullptr;
			if (renderer && renderer->isTransparent() && !RegisterTransparentAsSolid)
				TransparentNodeList.push_back(
					STransparentNodeEntry(node, CamWorldPos, material, renderData, position, layer));
			else
				SolidNodeList.push_back(SDefaultNodeEntry(node, renderData, material, layer));
		}
		accepted = true;
		break;
	case ESNRP_SOLID:
		if (isCulled(node))
			break;
		SolidNodeList.push_back(SDefaultNodeEntry(node, renderData, material, layer));
		accepted = true;
		break;
	case ESNRP_SHADOW:
		if (isCulled(node))
			break;
		ShadowNodeList.push_back(SUnsortedNodeEntry(node, renderData));
		accepted = true;
		break;
	case ESNRP_TRANSPARENT:
		if (isCulled(node))
			break;
		if (RegisterTransparentAsSolid)
			SolidNodeList.push_back(SDefaultNodeEntry(node, renderData, material, layer));
		else
			TransparentNodeList.push_back(
				STransparentNodeEntry(node, CamWorldPos, material, renderData, position, layer));
		accepted = true;
		break;
	case ESNRP_NONE:
		break;
	default:
		// the camera pass, and every value outside the passes: a camera is drawn once
		accepted = true;
		for (u32 i = 0; i < CameraList.size(); ++i)
			if (CameraList[i].Node == node)
				accepted = false;
		if (accepted)
			CameraList.push_back(SUnsortedNodeEntry(node, renderData));
		break;
	}
	if (!accepted)
		++StatsCulled;
	return accepted;
}

bool CSceneManager::isCulled(const ISceneNode* node) const
{
	if (!CullingEnabled || !ActiveCamera)
		return false;
	const s32 type = node->getAutomaticCulling();
	if (type != EAC_BOX && type != EAC_FRUSTUM_BOX && type != EAC_FRUSTUM_3_PLANES)
		return false;
	return cullBox(node->getTransformedBoundingBox(), type, *ActiveCamera->getViewFrustum());
}

bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const
{
	if (!ActiveCamera || (type != EAC_BOX && type != EAC_FRUSTUM_BOX))
		return false;
	return cullBox(box, type, *ActiveCamera->getViewFrustum());
}

ISceneNode* CSceneManager::getCurrentRenderedNode(void** renderData, s32* value) const
{
	if (renderData)
		*renderData = CurrentEntry.RenderData;
	if (value)
		*value = CurrentEntry.Value;
	return CurrentEntry.Node;
}

ISceneNode* CSceneManager::getNextRenderedNode(void** renderData, s32* value) const
{
	if (renderData)
		*renderData = NextEntry.RenderData;
	if (value)
		*value = NextEntry.Value;
	return NextEntry.Node;
}

// --- the frame

void CSceneManager::update(f32 timeMs, bool onlyTime)
{
	if (timeMs == SCENE_TIME_FROM_TIMER)
		SceneTime = (f32)os::Timer::getTime();
	else
		SceneTime += timeMs;
	// through a signed 64-bit value, so that a negative time wraps instead of being undefined
	const u32 t = (u32)(s64)SceneTime;
	if (onlyTime)
		OnUpdateTime(t);
	else
		OnAnimate(t);
}

namespace
{

template <class Entry>
s32 publishedValue(const Entry& e, bool layer)
{
	return 0;
}
s32 publishedValue(const CSceneManager::SDefaultNodeEntry& e, bool layer) { return layer ? e.Layer : 0; }
s32 publishedValue(const CSceneManager::STransparentNodeEntry& e, bool layer) { return layer ? e.Layer : 0; }

} // namespace

template <class Entry>
void CSceneManager::drawList(core::array<Entry>& list, bool publishLayer)
{
	// an empty entry after the last serves as the last entry's "next"
	const u32 count = list.size();
	list.push_back(Entry());
	CurrentEntry = NextEntry;
	const auto publish = [&](SRenderedEntry& to, u32 index) {
		const Entry& e = list[index];
		to.Node = e.Node;
		to.RenderData = e.RenderData;
		to.Value = publishedValue(e, publishLayer);
	};
	publish(NextEntry, 0);
	for (u32 i = 0; i < count; ++i)
	{
		// indices, not references: a render may register more entries and move the storage
		publish(CurrentEntry, i);
		publish(NextEntry, i + 1);
		list[i].Node->render(list[i].RenderData);
	}
	CurrentEntry = SRenderedEntry();
	NextEntry = SRenderedEntry();
	list.set_used(0);
}

void CSceneManager::drawAll(ISceneNode* start)
{
	if (!Driver)
		return;

	Parameters->setAttribute("drawn", 0);
	Driver->setOption(video::EDO_ALLOW_ZWRITE_ON_TRANSPARENT,
		Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent"));

	CamWorldPos.set(0, 0, 0);
	if (ActiveCamera)
	{
		ActiveCamera->OnRegisterSceneNode();
		CamWorldPos = ActiveCamera->getAbsolutePosition();
	}
	(start ? start : this)->OnRegisterSceneNode();

	CurrentRendertime = ESNRP_CAMERA;
	drawList(CameraList, false);

	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);

	LightList.sort();
	const u32 maxLights = Driver->getMaximalDynamicLightAmount();
	if (LightList.size() > maxLights)
		LightList.set_used(maxLights);
	CurrentRendertime = ESNRP_LIGHT;
	drawList(LightList, false);

	CurrentRendertime = ESNRP_SKY_BOX;
	drawList(SkyBoxList, false);

	Driver->setOption(video::EDO_NO_FLUSH_BEFORE_DIRECT_DRAW, true);
	sortSolid(SolidNodeList);
	CurrentRendertime = ESNRP_SOLID;
	drawList(SolidNodeList, true);
	Driver->setOption(video::EDO_NO_FLUSH_BEFORE_DIRECT_DRAW, false);

	CurrentRendertime = ESNRP_SHADOW;
	drawList(ShadowNodeList, false);

	TransparentNodeList.sort();
	CurrentRendertime = ESNRP_TRANSPARENT;
	drawList(TransparentNodeList, true);

	clearDeletionList();

	CurrentRendertime = ESNRP_NONE;
	Parameters->setAttribute("calls", (s32)StatsCalls);
	Parameters->setAttribute("culled", (s32)StatsCulled);
	StatsCalls = 0;
	StatsCulled = 0;
}

void CSceneManager::clearRenderLists()
{
	CameraList.set_used(0);
	LightList.set_used(0);
	SkyBoxList.set_used(0);
	SolidNodeList.set_used(0);
	ShadowNodeList.set_used(0);
	TransparentNodeList.set_used(0);
}

// --- deletion queue

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
	if (!node)
		return;
	node->grab();
	DeletionList.push_back(node);
}

void CSceneManager::clearDeletionList()
{
	if (DeletionList.empty())
		return;
	for (u32 i = 0; i < DeletionList.size(); ++i)
	{
		DeletionList[i]->remove();
		DeletionList[i]->drop();
	}
	DeletionList.clear();
}

} // namespace scene
} // namespace ruv
