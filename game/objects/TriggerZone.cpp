#include "game/objects/TriggerZone.h"

#include "engine/core/ruvMath.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace core = ruv::core;

// ---- record

bool Structs::ReadRecordTextList(DataStream& in, int& count, char**& list, int max)
{
	count = 0;
	list = nullptr;
	if (in.Remaining() < 4)
		return false;
	const int n = in.ReadInt();
	// every text takes at least its length
	if (n < 0 || n > max || (long long)n * 4 > in.Remaining())
		return false;
	if (n == 0)
		return true;
	list = (char**)CustomAlloc((unsigned)n * (unsigned)sizeof(char*));
	if (!list)
		return false;
	for (int i = 0; i < n; ++i)
	{
		char* text = nullptr;
		if (!in.ReadAndAllocateText(text))
		{
			FreeRecordTextList(count, list);
			return false;
		}
		list[count++] = text;
	}
	return true;
}

void Structs::FreeRecordTextList(int& count, char**& list)
{
	for (int i = 0; i < count; ++i)
		CustomFree(list[i]);
	CustomFree(list);
	list = nullptr;
	count = 0;
}

Structs::TriggerZone::TriggerZone()
{
	std::memset(this, 0, sizeof(*this));
}

bool Structs::TriggerZone::Read(DataStream& in)
{
	Free();
	const auto list = [&](int& count, int*& items) {
		return in.ReadAndAllocateIntList(count, items) && count <= MaxListLength;
	};
	bool ok = list(ammoCount, ammo) && list(buttonCount, buttons) &&
		ReadRecordTextList(in, filterCount, filters, MaxListLength) && in.ReadAndAllocateText(markerFilter) &&
		in.Remaining() >= 7 * 4;
	if (ok)
	{
		unused5 = in.ReadInt();
		unused6 = in.ReadInt();
		facing = in.ReadInt();
		propagate = in.ReadInt();
		triggerId = in.ReadInt();
		triggerBack = in.ReadInt();
		allInside = in.ReadInt();
		ok = ReadRecordTextList(in, targetNameCount, targetNames, MaxListLength);
	}
	if (!ok)
		Free();
	return ok;
}

void Structs::TriggerZone::Free()
{
	CustomFree(ammo);
	CustomFree(buttons);
	ammo = buttons = nullptr;
	ammoCount = buttonCount = 0;
	FreeRecordTextList(filterCount, filters);
	FreeRecordTextList(targetNameCount, targetNames);
	CustomFree(markerFilter);
	markerFilter = nullptr;
}

// ---- services of the player and the HUD

namespace
{

ZoneServices s_noServices;
ZoneServices* s_services = &s_noServices;

int* copyInts(const int* from, int n)
{
	if (!from || n <= 0)
		return nullptr;
	int* to = (int*)CustomAlloc((unsigned)n * 4u);
	if (to)
		std::memcpy(to, from, (size_t)n * 4u);
	return to;
}

void freeInts(int*& list)
{
	CustomFree(list);
	list = nullptr;
}

//! Keeps at most MaxNames texts of a record's list (the empty list of one empty text counts as
//! none); the rest are freed.
int takeNames(char** names, int& count, char**& list, const char* what, const char* zone)
{
	int kept = 0;
	if (count == 1 && (!list[0] || !*list[0]))
		count = list[0] ? 1 : 0;
	else
	{
		if (count > TriggerZone::MaxNames)
			logger::error("TriggerZone %s: %d %s names; the first %d are used\n", zone ? zone : "", count, what,
				TriggerZone::MaxNames);
		for (int i = 0; i < count; ++i)
		{
			if (kept < TriggerZone::MaxNames && list[i])
			{
				names[kept++] = list[i];
				list[i] = nullptr;
			}
		}
	}
	Structs::FreeRecordTextList(count, list);
	return kept;
}

//! The watch filter or the target names, leaving out an object about to be freed.
class ZoneCondition : public IterationCondition
{
public:
	ZoneCondition(char* const* names, int count, const char* marker, bool everything, GameObject* leaving)
		: Names(names), Count(count), Marker(marker && *marker), Everything(everything), Leaving(leaving)
	{
	}
	bool IsRespected(GameObject& object, int data) const override
	{
		if (&object == Leaving)
			return false;
		if (Marker)
			return IterationConditionMarkerName().IsRespected(object, data) && matchesName(object);
		return Everything || matchesName(object);
	}

private:
	bool matchesName(GameObject& object) const
	{
		for (int i = 0; i < Count; ++i)
			if (IterationConditionPrefix(Names[i]).IsRespected(object, 0))
				return true;
		// a marker filter without names asks nothing of the name
		return Count == 0 && Marker;
	}

	char* const* Names;
	int Count;
	bool Marker;
	bool Everything;
	GameObject* Leaving;
};

bool isWeaponButton(int code) { return code >= 3 && code <= 16; }

float viewportWidth()
{
	float width = 0;
	if (ruv::scene::ISceneManager* smgr = SceneObject::GetSceneManager())
		if (ruv::video::IVideoDriver* driver = smgr->getVideoDriver())
			width = (float)driver->getViewPort().getWidth();
	// a driver without a viewport would make every position NaN
	return width > 0 ? width : (float)TriggerZone::kScreenWidth;
}

//! Whether a button offers the weapon (either of its two codes); weapon ids come from records and
//! are taken wide.
bool offers(int button, int weaponId)
{
	const long long code = 3 + 2 * (long long)weaponId;
	return button == code || button == code + 1;
}

//! The button offering the weapon, with rounds (3 + 2 id) or without (4 + 2 id).
int buttonOf(int weaponId, bool withRounds)
{
	return core::clampToS32((withRounds ? 3 : 4) + 2 * (long long)weaponId);
}

} // namespace

ZoneServices& ZoneServices::Get() { return *s_services; }

void ZoneServices::Register(ZoneServices* services) { s_services = services ? services : &s_noServices; }

// ---- the zone

TriggerZone::TriggerZone(GameObject* owner, World& world, int type)
	: GameObject(type, owner, world), BoxCount(1), MarkerFilter(nullptr), FilterCount(0), FilterNames(),
	  WatchedCount(0), Watched(nullptr), InsideFlags(nullptr), ObjectsInside(0), AllInside(false), Propagate(true),
	  TriggerBack(false), FacingRequired(false), ButtonCount(0), Buttons(nullptr), CheckPointButtons(nullptr),
	  InitialButtons(nullptr), Ammo(nullptr), CheckPointAmmo(nullptr), InitialAmmo(nullptr), TargetCount(0),
	  Targets(nullptr), TargetNameCount(0), TargetNames(), TriggerId(1), TurretFlag(0), BoxesAt(0, 0, 0)
{
	for (core::aabbox3df& b : Boxes)
		b = core::aabbox3df(-1, -1, -1, 1, 1, 1);
}

TriggerZone::~TriggerZone()
{
	for (int i = 0; i < FilterCount; ++i)
		CustomFree(FilterNames[i]);
	for (int i = 0; i < TargetNameCount; ++i)
		CustomFree(TargetNames[i]);
	CustomFree(MarkerFilter);
	CustomFree(Watched);
	CustomFree(InsideFlags);
	for (int** list : {&Buttons, &CheckPointButtons, &InitialButtons, &Ammo, &CheckPointAmmo, &InitialAmmo})
		freeInts(*list);
	CustomFree(Targets);
}

bool TriggerZone::ReadTriggerZone(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	Structs::TriggerZone zone;
	if (!zone.Read(in))
	{
		basic.Free();
		return false;
	}
	Load(zone);
	return true;
}

void TriggerZone::Load(Structs::TriggerZone& r)
{
	FilterCount = takeNames(FilterNames, r.filterCount, r.filters, "filter", Name);
	TargetNameCount = takeNames(TargetNames, r.targetNameCount, r.targetNames, "target", Name);
	CustomFree(MarkerFilter);
	MarkerFilter = r.markerFilter;
	r.markerFilter = nullptr;
	TurretFlag = r.unused5;
	FacingRequired = r.facing != 0;
	Propagate = r.propagate != 0;
	TriggerId = r.triggerId;
	TriggerBack = r.triggerBack != 0;
	AllInside = r.allInside != 0;

	for (int** list : {&Buttons, &CheckPointButtons, &InitialButtons, &Ammo, &CheckPointAmmo, &InitialAmmo})
		freeInts(*list);
	ButtonCount = r.buttonCount;
	if (ButtonCount > MaxButtons)
	{
		logger::error("TriggerZone %s: %d action buttons; the first %d are used\n", Name ? Name : "", ButtonCount,
			MaxButtons);
		ButtonCount = MaxButtons;
	}
	Buttons = r.buttons;
	r.buttons = nullptr;
	if (r.ammoCount > 0 && ButtonCount > 0)
	{
		// an ammunition list of another length than the buttons: what fits, 0 for the rest
		if (r.ammoCount != r.buttonCount)
			logger::error("TriggerZone %s: %d stored rounds for %d buttons\n", Name ? Name : "", r.ammoCount,
				r.buttonCount);
		Ammo = (int*)CustomAlloc((unsigned)ButtonCount * 4u);
		if (Ammo)
			std::memcpy(Ammo, r.ammo, (size_t)(r.ammoCount < ButtonCount ? r.ammoCount : ButtonCount) * 4u);
		CheckPointAmmo = copyInts(Ammo, ButtonCount);
		InitialAmmo = copyInts(Ammo, ButtonCount);
	}
	freeInts(r.ammo);
	r.ammoCount = 0;
	r.buttonCount = 0;
	CheckPointButtons = copyInts(Buttons, ButtonCount);
	InitialButtons = copyInts(Buttons, ButtonCount);
}

// ---- boxes

bool TriggerZone::AddZone(const core::aabbox3df& box)
{
	if (BoxCount >= MaxBoxes)
		return false;
	Boxes[BoxCount++] = box;
	return true;
}

void TriggerZone::UpdateZonesPos(const core::vector3df& delta)
{
	for (int i = 0; i < BoxCount; ++i)
	{
		Boxes[i].minCorner += delta;
		Boxes[i].maxCorner += delta;
	}
}

bool TriggerZone::TestInZone(const core::vector3df& p) const { return InsideBoxes(p); }

bool TriggerZone::TestFacing(GameObject* object) const
{
	return std::fabs(GetAngleDeltaRad(Rotation.Y, object->GetRotation().Y)) < 0.5235988f;
}

bool TriggerZone::TestFilter(GameObject* object) const
{
	return object &&
		ZoneCondition(FilterNames, FilterCount, MarkerFilter, !HasFilter(), nullptr).IsRespected(*object, 0);
}

bool TriggerZone::TestTrigger(GameObject* object) const
{
	return object && ZoneCondition(TargetNames, TargetNameCount, nullptr, false, nullptr).IsRespected(*object, 0);
}

void TriggerZone::BuildFirstBox()
{
	GetBoundingVolume(Boxes[0]);
	const int width = Param1, depth = Param2, height = Param3;
	if (width < 0 || depth < 0)
		return;
	const float a = Rotation.Y;
	const float hx = (float)(width / 2), hz = (float)(depth / 2);
	// the bounds of the whole turned rectangle: one turned corner alone leaves a square turned by
	// 45 degrees without an inside
	const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
	const core::vector3df extent(hx * c + hz * s,
		height >= 0 ? (float)(height / 2) : Boxes[0].maxCorner.Y - Boxes[0].minCorner.Y, hz * c + hx * s);
	Boxes[0] = core::aabbox3df(Position - extent, Position + extent);
}

void TriggerZone::FollowPosition()
{
	if (FollowObject)
		Position = FollowObject->GetPosition() - (FollowObject->GetInitialPosition() - InitialPosition);
	const core::vector3df d = Position - BoxesAt;
	if (std::fabs(d.X) > 1e-6f || std::fabs(d.Y) > 1e-6f || std::fabs(d.Z) > 1e-6f)
		UpdateZonesPos(d);
	BoxesAt = Position;
}

// ---- watching

void TriggerZone::Initialize()
{
	GameObject::Initialize();
	CacheObjectsToTest();
	if (TargetNameCount > 0)
		CacheTriggers();
	BuildFirstBox();
	BoxesAt = Position;
}

void TriggerZone::CacheObjectsToTest(GameObject* leaving)
{
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	if (!objects)
		return;
	ZoneCondition filter(FilterNames, FilterCount, MarkerFilter, !HasFilter(), leaving);
	int count = 0;
	objects->FillList(&filter, 1 << 30, nullptr, count, true);
	if (count == 0)
	{
		WatchedCount = 0;
		return;
	}
	GameObject** list = (GameObject**)CustomAlloc((unsigned)count * (unsigned)sizeof(GameObject*));
	unsigned char* flags = (unsigned char*)CustomAlloc((unsigned)count);
	if (!list || !flags)
	{
		CustomFree(list);
		CustomFree(flags);
		return;
	}
	objects->FillList(&filter, count, list, count, true);
	// an equal count may hide another member: only the same members keep the old list
	if (count == WatchedCount && std::memcmp(list, Watched, (size_t)count * sizeof(GameObject*)) == 0)
	{
		CustomFree(list);
		CustomFree(flags);
		return;
	}
	// the members kept keep their inside flags, found by address: a search of the old list for each
	// member made every creation in a crowded level quadratic, and a level's pools cubic
	std::vector<std::pair<GameObject*, unsigned char>> kept((size_t)WatchedCount);
	for (int k = 0; k < WatchedCount; ++k)
		kept[(size_t)k] = {Watched[k], InsideFlags[k]};
	const auto byObject = [](const std::pair<GameObject*, unsigned char>& a, GameObject* b) {
		return std::less<GameObject*>()(a.first, b);
	};
	std::sort(kept.begin(), kept.end(), [](const std::pair<GameObject*, unsigned char>& a,
											const std::pair<GameObject*, unsigned char>& b) {
		return std::less<GameObject*>()(a.first, b.first);
	});
	for (int i = 0; i < count; ++i)
	{
		const auto at = std::lower_bound(kept.begin(), kept.end(), list[i], byObject);
		flags[i] = at != kept.end() && at->first == list[i] ? at->second : 0;
	}
	CustomFree(Watched);
	CustomFree(InsideFlags);
	Watched = list;
	InsideFlags = flags;
	WatchedCount = count;
}

void TriggerZone::CacheTriggers(GameObject* leaving)
{
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	ZoneCondition names(TargetNames, TargetNameCount, nullptr, false, leaving);
	int count = 0;
	if (objects)
		objects->FillList(&names, 1 << 30, nullptr, count, true);
	GameObject** list = (GameObject**)CustomAlloc((unsigned)(count + 1) * (unsigned)sizeof(GameObject*));
	if (!list)
		return;
	if (objects && count > 0)
		objects->FillList(&names, count, list, count, true);
	list[count] = this;
	CustomFree(Targets);
	Targets = list;
	TargetCount = count + 1;
}

void TriggerZone::Update(int ms)
{
	GameObject::Update(ms);
	FollowPosition();
	if (!IsActive())
		return;
	// an entry or exit may rebuild the watched list: each step reads the list afresh
	for (int i = 0; i < WatchedCount; ++i)
	{
		GameObject* o = Watched[i];
		const bool inside = TestInZone(o);
		// most objects stay where they were: only a change is written and fired
		if (inside == (InsideFlags[i] != 0))
			continue;
		InsideFlags[i] = inside;
		if (inside)
			OnObjectEnter(o);
		else
			OnObjectExit(o);
	}
	if (ObjectsInside > 0 && Room)
		Room->Activate(this);
}

void TriggerZone::Fire(GameObject* object, int id)
{
	Trigger(object, IsValidTriggerId() ? TriggerId : id, Propagate);
}

void TriggerZone::OnObjectEnter(GameObject* object)
{
	const int n = ++ObjectsInside;
	if (!AllInside)
		Fire(object, n);
	else if (n == WatchedCount)
		Fire(object, 1);
}

void TriggerZone::OnObjectExit(GameObject* object)
{
	const int n = --ObjectsInside;
	if (!AllInside)
		Fire(object, n);
	else if (n == WatchedCount - 1)
		Fire(object, 0);
}

void TriggerZone::Trigger(GameObject* source, int id, bool propagate)
{
	GameObject::Trigger(source, id, source);
	if (!propagate)
		return;
	for (int i = 0; i < TargetCount; ++i)
	{
		GameObject* t = Targets[i];
		if (t && t != this && !t->IsUnspawned())
			t->Trigger(source, id, this);
	}
	if (TriggerBack && source)
		source->Trigger(this, id, this);
}

void TriggerZone::OnObjectCreated(GameObject* object)
{
	GameObject::OnObjectCreated(object);
	if (!HasFilter() || TestFilter(object))
		CacheObjectsToTest();
	if (Targets && TestTrigger(object))
		CacheTriggers();
}

void TriggerZone::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	if (!object || object == this)
		return;
	bool watched = !HasFilter() || TestFilter(object);
	for (int i = 0; i < WatchedCount; ++i)
		if (Watched[i] == object)
		{
			watched = true;
			if (InsideFlags[i])
			{
				InsideFlags[i] = 0;
				OnObjectExit(object);
			}
		}
	if (watched)
		CacheObjectsToTest(object);
	bool target = TestTrigger(object);
	for (int i = 0; i < TargetCount; ++i)
		if (Targets[i] == object)
		{
			Targets[i] = nullptr;
			target = true;
		}
	if (Targets && target)
		CacheTriggers(object);
}

// ---- action buttons

int TriggerZone::ButtonX(float layoutWidth, int slot) const
{
	const float x0 = (layoutWidth * 0.5f) / (viewportWidth() / (float)kScreenWidth) - 40.0f * (float)(ButtonCount - 1);
	return (int)(x0 + 80.0f * (float)slot);
}

void TriggerZone::DisplayActionButtons()
{
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	for (int i = 0; i < ButtonCount; ++i)
	{
		int code = Buttons[i];
		if (isWeaponButton(code))
		{
			const int w = (code - 3) / 2;
			code = 3 + 2 * w;
			if (!(Ammo && Ammo[i] > 0) && player && ZoneServices::Get().IsWeaponUnlocked(*player, w))
				code = 4 + 2 * w;
		}
		ZoneServices::Get().ActivateActionButton(code, i, ButtonX(viewportWidth(), i));
	}
}

void TriggerZone::UpdateActionButtons()
{
	for (int i = 0; i < ButtonCount; ++i)
		ZoneServices::Get().UpdateActionButton(Buttons[i], i, ButtonX((float)kScreenWidth, i));
}

void TriggerZone::HideActionButtons()
{
	for (int i = 0; i < ButtonCount; ++i)
		ZoneServices::Get().DeactivateActionButton(i);
}

int TriggerZone::GetWeaponIdFromButton(int slot) const
{
	if (slot < 0 || slot >= ButtonCount || !isWeaponButton(Buttons[slot]))
		return -1;
	return (Buttons[slot] - 3) / 2;
}

int TriggerZone::FindWeaponSlot(int weaponId) const
{
	for (int i = 0; i < ButtonCount; ++i)
		if (offers(Buttons[i], weaponId))
			return i;
	return -1;
}

int TriggerZone::SwitchButtonFromWeapons(int dropped, int taken, int droppedAmmo, bool takeOnly)
{
	const auto inSet = offers;
	if (dropped != taken)
		for (int i = 0; i < ButtonCount; ++i)
		{
			const bool isDropped = inSet(Buttons[i], dropped);
			if (isDropped && !takeOnly)
			{
				Buttons[i] = buttonOf(dropped, droppedAmmo > 0 || (Ammo && Ammo[i] > 0));
				if (Ammo)
					Ammo[i] = droppedAmmo;
			}
			if (!isDropped && !(takeOnly && inSet(Buttons[i], taken)))
				continue;
			const int slot = FindWeaponSlot(taken);
			if (slot < 0)
				continue;
			Buttons[slot] = buttonOf(taken, false);
			UpdateActionButtons();
			const int rounds = Ammo ? Ammo[slot] : 0;
			if (Ammo)
				Ammo[slot] = 0;
			return rounds;
		}
	const int slot = FindWeaponSlot(taken);
	if (slot < 0)
		return 0;
	Buttons[slot] = buttonOf(dropped, dropped != taken);
	const int rounds = Ammo ? Ammo[slot] : 0;
	if (Ammo)
		Ammo[slot] = droppedAmmo;
	UpdateActionButtons();
	return rounds;
}

// ---- script and checkpoints

void TriggerZone::ProcessScriptInstruction(int op, int arg)
{
	if (op >= 96 && op <= 103)
	{
		Trigger(this, op - 96, true);
		return;
	}
	switch (op)
	{
	case 95: Trigger(this, IsValidTriggerId() ? TriggerId : 0, true); return;
	case 139:
	{
		const int n = TriggerId != -1 ? TriggerId : arg;
		if (TriggerId == -1 && arg < 1)
			return;
		if (TheWorld)
			TheWorld->SetCutscene(n, this);
		return;
	}
	case 161: DisplayActionButtons(); return;
	case 162: HideActionButtons(); return;
	case 217:
		if (User && Target)
			User->SetFollowObject(Target);
		return;
	case 218:
	case 220:
		if (User)
			User->SetFollowObject(nullptr);
		return;
	case 219:
		if (User)
			User->SetFollowObject(this);
		return;
	case 250:
	{
		// a slot without a weapon offers no swap
		const int weapon = GetWeaponIdFromButton(arg);
		Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
		if (weapon >= 0 && player)
			ZoneServices::Get().StartWeaponSwap(*player, *this, weapon);
		return;
	}
	default: GameObject::ProcessScriptInstruction(op, arg);
	}
}

void TriggerZone::SaveStateOnCheckPoint()
{
	GameObject::SaveStateOnCheckPoint();
	if (Buttons && CheckPointButtons)
		std::memcpy(CheckPointButtons, Buttons, (size_t)ButtonCount * 4u);
	if (Ammo && CheckPointAmmo)
		std::memcpy(CheckPointAmmo, Ammo, (size_t)ButtonCount * 4u);
}

void TriggerZone::RestoreButtons(const int* buttons, const int* ammo)
{
	if (Buttons && buttons)
		std::memcpy(Buttons, buttons, (size_t)ButtonCount * 4u);
	if (Ammo && ammo)
		std::memcpy(Ammo, ammo, (size_t)ButtonCount * 4u);
}

void TriggerZone::Respawn()
{
	GameObject::Respawn();
	ObjectsInside = 0;
	if (InsideFlags)
		std::memset(InsideFlags, 0, (size_t)WatchedCount);
	FollowPosition();
}

void TriggerZone::OnMCRespawn()
{
	if (DataFlags & FLAG_CHECKPOINT_RESTORED)
	{
		// the base brings back position and rotation; the boxes go along
		GameObject::OnMCRespawn();
		FollowPosition();
		RestoreButtons(CheckPointButtons, CheckPointAmmo);
		return;
	}
	if (IsAttached() || IsUnspawned())
		RestoreButtons(CheckPointButtons, CheckPointAmmo);
	else
		Unspawn();
}
