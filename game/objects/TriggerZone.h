#ifndef GAME_OBJECTS_TRIGGERZONE_H_INCLUDED
#define GAME_OBJECTS_TRIGGERZONE_H_INCLUDED

#include "game/objects/GameObject.h"

class Character;
class TriggerZone;

namespace Structs
{

//! A 32-bit count, then that many texts. False (nothing kept) when the count is negative, larger
//! than the bytes could hold or than max, or a text runs past the data.
bool ReadRecordTextList(DataStream& in, int& count, char**& list, int max);
void FreeRecordTextList(int& count, char**& list);

//! The fields of a trigger zone's record after its basic part. Texts and lists come from
//! CustomAlloc; `TriggerZone::Load` takes what it keeps, `Free` releases the rest.
struct TriggerZone
{
	//! The most entries a list of the record may hold.
	static constexpr int MaxListLength = 64;

	int ammoCount;
	int* ammo;
	int buttonCount;
	int* buttons;
	int filterCount;
	char** filters;
	char* markerFilter;
	int unused5;
	int unused6;
	int facing;
	int propagate;
	int triggerId;
	int triggerBack;
	int allInside;
	int targetNameCount;
	char** targetNames;

	TriggerZone();
	~TriggerZone() { Free(); }
	TriggerZone(const TriggerZone&) = delete;
	TriggerZone& operator=(const TriggerZone&) = delete;
	//! False (everything released) when a list or text runs past the data or is too long.
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! What zones and pickups ask of the player's character and of the HUD's action buttons, which
//! their own units answer. The level registers one; with none, no weapon is unlocked, no button
//! shows and nothing is given.
class ZoneServices
{
public:
	virtual ~ZoneServices() {}
	virtual bool IsWeaponUnlocked(Character&, int /*weaponId*/) { return false; }
	virtual void ActivateActionButton(int /*code*/, int /*slot*/, int /*x*/) {}
	virtual void UpdateActionButton(int /*code*/, int /*slot*/, int /*x*/) {}
	virtual void DeactivateActionButton(int /*slot*/) {}
	//! The zone becomes the player's weapon zone and the player starts swapping for the weapon.
	virtual void StartWeaponSwap(Character&, TriggerZone&, int /*weaponId*/) {}
	// the character's weapon slots and reserves, for pickups
	virtual int GetWeaponSlotCount(Character&) { return 0; }
	//! The ammunition type of the weapon in the slot; -1 for an empty slot.
	virtual int GetWeaponAmmoType(Character&, int /*slot*/) { return -1; }
	virtual bool IsIdWeaponUnlocked(Character&, int /*slot*/) { return false; }
	virtual void AddAmmo(Character&, int /*type*/, int /*amount*/) {}
	virtual void AddGrenades(Character&, int /*amount*/) {}
	virtual void AddFlashGrenades(Character&, int /*amount*/) {}
	virtual bool IsFullOfAmmo(Character&, int /*type*/) { return false; }
	//! kind 0 frag, 1 flash
	virtual bool IsFullOfGrenade(Character&, int /*kind*/) { return false; }

	//! The registered services, or a set that does nothing.
	static ZoneServices& Get();
	//! Null restores the set that does nothing.
	static void Register(ZoneServices* services);
};

//! A volume of up to ten boxes watching the level objects its filter names: objects entering or
//! leaving fire a trigger on the zone, its targets and optionally the object; the zone may offer
//! HUD action buttons, most of all to swap the weapon in hand for one lying in the zone.
class TriggerZone : public GameObject
{
public:
	static constexpr int MaxBoxes = 10;
	//! The most filter and target names the object conditions can combine.
	static constexpr int MaxNames = 8;
	//! The most action buttons a zone offers.
	static constexpr int MaxButtons = 16;
	//! The HUD's layout width the buttons are placed in.
	static constexpr int kScreenWidth = 480;
	//! A zone whose name maps to this metatype never takes another record's box.
	static constexpr int UnmergedMetatype = 2398;

	TriggerZone(GameObject* owner, World& world, int type = TYPE_TRIGGER_ZONE);
	~TriggerZone() override;

	//! The record after the basic part; false when it is damaged (the basic record is freed).
	bool ReadTriggerZone(DataStream& in, Structs::GameObjectBasic& basic);

	using GameObject::Load;
	using GameObject::Trigger;
	//! Takes the record's lists and texts.
	virtual void Load(Structs::TriggerZone& record);
	virtual void OnObjectEnter(GameObject* object);
	virtual void OnObjectExit(GameObject* object);
	virtual void Trigger(GameObject* source, int id, bool propagate);

	void Initialize() override;
	void SaveStateOnCheckPoint() override;
	void OnObjectCreated(GameObject* object) override;
	void OnObjectDeleted(GameObject* object) override;
	void Update(int ms) override;
	void ProcessScriptInstruction(int op, int arg) override;
	void Respawn() override;
	void OnMCRespawn() override;

	//! False (nothing added) when the zone already has its ten boxes.
	bool AddZone(const ruv::core::aabbox3df& box);
	void UpdateZonesPos(const ruv::core::vector3df& delta);
	//! p strictly inside a box.
	bool TestInZone(const ruv::core::vector3df& p) const override;
	//! In play, inside a box and, when required, facing the zone's way.
	bool TestInZone(GameObject* object) const
	{
		return object && !object->IsUnspawned() && InsideBoxes(object->GetPosition()) &&
			(!FacingRequired || TestFacing(object));
	}
	const ruv::core::aabbox3df& GetZone(int i) const { return Boxes[i < 0 || i >= BoxCount ? 0 : i]; }
	int GetZoneCount() const { return BoxCount; }
	int GetNumObjectsInZone() const override { return ObjectsInside; }
	bool TestFacing(GameObject* object) const;
	bool TestFilter(GameObject* object) const;
	bool TestTrigger(GameObject* object) const;
	bool HasFilter() const { return FilterCount > 0 || (MarkerFilter && *MarkerFilter); }
	bool HasTrigger() const { return TargetCount > 0; }
	//! Rebuilds the watched list from the level, leaving out an object about to be freed.
	void CacheObjectsToTest(GameObject* leaving = nullptr);
	//! Rebuilds the target list (the zone itself last), leaving out an object about to be freed.
	void CacheTriggers(GameObject* leaving = nullptr);

	void DisplayActionButtons();
	void UpdateActionButtons();
	void HideActionButtons();
	//! The weapon id of the slot's button; -1 for a slot out of range or a button of no weapon.
	int GetWeaponIdFromButton(int slot) const;
	//! Exchanges the buttons of a dropped and a taken weapon; the rounds stored with the taken one.
	int SwitchButtonFromWeapons(int dropped, int taken, int droppedAmmo, bool takeOnly);

	int GetButtonCount() const { return ButtonCount; }
	int GetButton(int slot) const { return slot >= 0 && slot < ButtonCount ? Buttons[slot] : -1; }
	int GetStoredAmmo(int slot) const { return slot >= 0 && slot < ButtonCount && Ammo ? Ammo[slot] : 0; }
	int GetWatchedCount() const { return WatchedCount; }
	GameObject* GetWatched(int i) const { return i >= 0 && i < WatchedCount ? Watched[i] : nullptr; }
	int GetTargetCount() const { return TargetCount; }
	GameObject* GetCachedTarget(int i) const { return i >= 0 && i < TargetCount ? Targets[i] : nullptr; }
	int GetTriggerId() const { return TriggerId; }
	//! the record's fifth int, which a character's initialisation reads as its turret flag
	int GetTurretFlag() const { return TurretFlag; }

protected:
	//! Box 0 around the zone from its record's size, or its bounding volume.
	void BuildFirstBox();
	bool IsValidTriggerId() const { return TriggerId != -1 && TriggerId <= 7; }
	//! Fires the zone's trigger for an object; nothing for id -2.
	void Fire(GameObject* object, int id);
	//! The first slot whose button stands for the weapon; -1 none.
	int FindWeaponSlot(int weaponId) const;
	//! Buttons and ammunition from a set of copies.
	void RestoreButtons(const int* buttons, const int* ammo);
	//! The x of a slot's button for a layout width on the driver's viewport.
	int ButtonX(float layoutWidth, int slot) const;
	//! Moves the boxes along with the zone's own position.
	void FollowPosition();
	//! The box test itself, inlined for the per-frame watch over every watched object.
	bool InsideBoxes(const ruv::core::vector3df& p) const
	{
		for (int i = 0; i < BoxCount; ++i)
		{
			const ruv::core::aabbox3df& b = Boxes[i];
			if (b.minCorner.X < p.X && p.X < b.maxCorner.X && b.minCorner.Y < p.Y && p.Y < b.maxCorner.Y &&
				b.minCorner.Z < p.Z && p.Z < b.maxCorner.Z)
				return true;
		}
		return false;
	}

	int BoxCount;
	ruv::core::aabbox3df Boxes[MaxBoxes];
	char* MarkerFilter;
	int FilterCount;
	char* FilterNames[MaxNames];
	int WatchedCount;
	GameObject** Watched;
	unsigned char* InsideFlags;
	int ObjectsInside;
	bool AllInside;
	bool Propagate;
	bool TriggerBack;
	bool FacingRequired;
	int ButtonCount;
	int* Buttons;
	int* CheckPointButtons;
	int* InitialButtons;
	int* Ammo;
	int* CheckPointAmmo;
	int* InitialAmmo;
	int TargetCount;
	GameObject** Targets;
	int TargetNameCount;
	char* TargetNames[MaxNames];
	int TriggerId;
	int TurretFlag;
	//! where the boxes were placed last
	ruv::core::vector3df BoxesAt;
};

#endif
