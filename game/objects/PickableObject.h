#ifndef GAME_OBJECTS_PICKABLEOBJECT_H_INCLUDED
#define GAME_OBJECTS_PICKABLEOBJECT_H_INCLUDED

#include "game/objects/TriggerZone.h"

namespace Structs
{

//! The fields of a pickup's record after its trigger-zone part; `Free` releases the lists.
struct PickableObject
{
	int value;
	int kindCount;
	int* kinds;
	int amountCount;
	int* amounts;
	int halfWidth;

	PickableObject() : value(-1), kindCount(0), kinds(nullptr), amountCount(0), amounts(nullptr), halfWidth(0) {}
	~PickableObject() { Free(); }
	PickableObject(const PickableObject&) = delete;
	PickableObject& operator=(const PickableObject&) = delete;
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! An ammunition or grenade pickup: a zone around itself that hands its items to a character
//! entering it and shows on the HUD what was gained.
class PickableObject : public TriggerZone
{
public:
	static constexpr int MaxItems = 16;
	// item kinds
	enum
	{
		ITEM_AMMO_LAST = 3,
		ITEM_NONE = 4,
		ITEM_FRAG = 5,
		ITEM_FLASH = 6
	};
	//! the localized text shown for a full reserve
	static constexpr int FullText = 4;

	PickableObject(GameObject* owner, World& world);
	~PickableObject() override;

	//! The zone's record, then the pickup's; false when damaged (the basic record is freed).
	bool ReadPickableObject(DataStream& in, Structs::GameObjectBasic& basic);
	using TriggerZone::Load;
	virtual void Load(Structs::PickableObject& record);

	void OnObjectEnter(GameObject* object) override;
	void Initialize() override;
	void Update(int ms) override;
	void Respawn() override;

	//! Gives one item to the character; false when it could not take it.
	bool Pick(Character* character, int kind, int amount);
	void ComputeZone();

	int GetItemCount() const { return ItemCount; }
	int GetItemKind(int i) const { return i >= 0 && i < ItemCount ? ItemKinds[i] : ITEM_NONE; }
	int GetItemAmount(int i) const { return i >= 0 && i < ItemCount ? ItemAmounts[i] : 0; }

private:
	//! Tells the HUD what the character gained.
	void ShowGain(Character& character, int kind, int amount);

	int* ItemKinds;
	int ItemCount;
	int* ItemAmounts;
	int RecordValue;
	int HalfWidth;
};

#endif
