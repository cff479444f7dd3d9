#include "game/objects/PickableObject.h"

#include "game/hud/MenuManager.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/menu/MenuFX.h"
#include "game/objects/Character.h"
#include "game/text/StringMgr.h"

#include <cstdio>
#include <cstring>

bool Structs::PickableObject::Read(DataStream& in)
{
	Free();
	bool ok = in.Remaining() >= 4;
	if (ok)
	{
		value = in.ReadInt();
		ok = in.ReadAndAllocateIntList(kindCount, kinds) && in.ReadAndAllocateIntList(amountCount, amounts) &&
			in.Remaining() >= 4;
	}
	if (ok)
		halfWidth = in.ReadInt();
	else
		Free();
	return ok;
}

void Structs::PickableObject::Free()
{
	CustomFree(kinds);
	CustomFree(amounts);
	kinds = amounts = nullptr;
	kindCount = amountCount = 0;
}

PickableObject::PickableObject(GameObject* owner, World& world)
	: TriggerZone(owner, world, TYPE_PICKABLE), ItemKinds(nullptr), ItemCount(0), ItemAmounts(nullptr),
	  RecordValue(-1), HalfWidth(0)
{
}

PickableObject::~PickableObject()
{
	CustomFree(ItemKinds);
	CustomFree(ItemAmounts);
}

bool PickableObject::ReadPickableObject(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	Structs::TriggerZone zone;
	Structs::PickableObject pickup;
	if (!zone.Read(in) || !pickup.Read(in))
	{
		basic.Free();
		return false;
	}
	TriggerZone::Load(zone);
	Load(pickup);
	return true;
}

void PickableObject::Load(Structs::PickableObject& r)
{
	RecordValue = r.value;
	HalfWidth = r.halfWidth;
	CustomFree(ItemKinds);
	CustomFree(ItemAmounts);
	// amounts shorter than the kinds would be read past
	int n = r.kindCount < r.amountCount ? r.kindCount : r.amountCount;
	if (n > MaxItems)
	{
		logger::error("PickableObject %s: %d items; the first %d are used\n", Name ? Name : "", n, MaxItems);
		n = MaxItems;
	}
	ItemCount = n;
	ItemKinds = r.kinds;
	ItemAmounts = r.amounts;
	r.kinds = r.amounts = nullptr;
	r.kindCount = r.amountCount = 0;
}

void PickableObject::ComputeZone()
{
	const float h = (float)HalfWidth;
	Boxes[0] = ruv::core::aabbox3df(Position.X - Scale.X * h, Position.Y - Scale.Y * 150.0f, Position.Z - Scale.Z * h,
		Position.X + Scale.X * h, Position.Y + Scale.Y * 150.0f, Position.Z + Scale.Z * h);
	// a mirrored (negative) scale or width would turn the box inside out, with nothing inside
	Boxes[0].repair();
	BoxesAt = Position;
}

void PickableObject::Initialize()
{
	TriggerZone::Initialize();
	SnapOnFloor();
	ComputeZone();
}

void PickableObject::Update(int ms) { TriggerZone::Update(ms); }

void PickableObject::Respawn()
{
	GameObject::Respawn();
	ObjectsInside = 0;
	if (InsideFlags)
		std::memset(InsideFlags, 0, (size_t)WatchedCount);
	SnapOnFloor();
	ComputeZone();
	NeedsSync();
}

bool PickableObject::Pick(Character* character, int kind, int amount)
{
	if (!character)
		return false;
	ZoneServices& s = ZoneServices::Get();
	if (kind >= 0 && kind <= ITEM_AMMO_LAST)
	{
		const int slots = s.GetWeaponSlotCount(*character);
		for (int i = 0; i < slots; ++i)
			if (s.GetWeaponAmmoType(*character, i) == kind && s.IsIdWeaponUnlocked(*character, i))
			{
				s.AddAmmo(*character, kind, amount);
				return true;
			}
		return false;
	}
	switch (kind)
	{
	case ITEM_NONE: return false;
	case ITEM_FRAG: s.AddGrenades(*character, amount); return true;
	case ITEM_FLASH: s.AddFlashGrenades(*character, amount); return true;
	default: return true;
	}
}

void PickableObject::ShowGain(Character& character, int kind, int amount)
{
	MenuManager* menus = MenuManager::s_instance;
	if (!menus)
		return;
	ZoneServices& s = ZoneServices::Get();
	const bool full = kind <= ITEM_AMMO_LAST ? s.IsFullOfAmmo(character, kind)
											 : s.IsFullOfGrenade(character, kind == ITEM_FRAG ? 0 : 1);
	char text[32];
	std::snprintf(text, sizeof(text), "+%d", amount);
	const char* shown = text;
	if (full)
		shown = StringMgr::Get() ? StringMgr::Get()->GetString(FullText) : "";
	if (kind <= ITEM_AMMO_LAST)
	{
		static const char* const frames[] = {"ammo", "shell", "rocket", "bullet"};
		if (menus->GetMenuFX())
			menus->GetMenuFX()->GotoFrame("mc_ammo", frames[kind], false);
		menus->SetText("text_ammo", shown, nullptr);
		menus->PlayAnim("AMMO", "show");
	}
	else if (kind == ITEM_FRAG)
	{
		menus->PlayAnim("FRAG", "show");
		menus->SetText("text_frag", shown, nullptr);
	}
	else
	{
		menus->PlayAnim("FLASH", "show");
		menus->SetText("text_flash", shown, nullptr);
	}
}

void PickableObject::OnObjectEnter(GameObject* object)
{
	TriggerZone::OnObjectEnter(object);
	// only characters take items; any other object counts and triggers as in any zone
	if (!object || object->GetType() != TYPE_CHARACTER)
		return;
	Character* c = static_cast<Character*>(object);
	for (int i = 0; i < ItemCount; ++i)
	{
		const int kind = ItemKinds[i], amount = ItemAmounts[i];
		if (Pick(c, kind, amount) && amount > 0 && ((kind >= 0 && kind <= ITEM_AMMO_LAST) || kind == ITEM_FRAG ||
															  kind == ITEM_FLASH))
			ShowGain(*c, kind, amount);
	}
}
