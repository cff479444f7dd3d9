#ifndef GAME_OBJECTS_COVERZONE_H_INCLUDED
#define GAME_OBJECTS_COVERZONE_H_INCLUDED

#include "game/objects/GameObject.h"

class Character;

namespace Structs
{

//! A cover zone's fields after its basic record: three integers, of which the first two are used.
struct CoverZone
{
	int factionMask = 0;
	int needsActivation = 0;
	int unused = 0;

	//! False when the data ends before the three integers.
	bool Read(DataStream& in);
};

} // namespace Structs

//! A zone of cover spots: an oriented box around the object with spots for characters and a cover
//! line along its back. Non-player characters reserve spots; the player is put in and out of the
//! zone by the zone's own update. The level counts the zones as they load.
class CoverZone : public GameObject
{
public:
	//! The most spots a zone holds, whatever its scale.
	static constexpr int MaxSpots = 256;

	CoverZone(GameObject* owner, World& world) : GameObject(TYPE_COVER_ZONE, owner, world) {}
	~CoverZone() override;

	void Initialize() override;
	void OnObjectDeleted(GameObject* object) override;
	void Update(int dt) override;
	void Load(Structs::GameObjectBasic& record) override;
	virtual void Load(const Structs::CoverZone& record);

	//! The basic record then the zone's own fields; false when either does not read.
	bool ReadCoverZone(DataStream& in, Structs::GameObjectBasic& basic);

	bool TakeCoverSpot(Character* c, bool evict);
	void FreeCoverSpot(Character* c);
	bool HasRoom(Character* c) const;
	ruv::core::vector3df GetBestCoverPosition() const;
	ruv::core::vector3df GetBestCoverPosition(Character* c) const;
	bool IsPointInside(const ruv::core::vector3df& p) const;
	void ComputeFarthestChar();

	bool IsLow() const { return Low; }
	int GetCapacity() const { return Capacity; }
	int GetOccupied() const { return Occupied; }
	Character* GetSpot(int i) const { return i >= 0 && i < Capacity ? Spots[i] : nullptr; }
	Character* GetFarthestOccupant() const { return FarthestOccupant; }
	int GetFactionMask() const { return FactionMask; }
	bool HoldsSpot(const Character* c) const { return spotOf(c) >= 0; }

	bool Low = false;
	int Capacity = 0;
	int Occupied = 0;
	Character** Spots = nullptr;
	Character* FarthestOccupant = nullptr;
	int FactionMask = 0;
	ruv::core::vector3df BoxMin{-1, -1, -1};
	ruv::core::vector3df BoxMax{1, 1, 1};
	ruv::core::vector3df CoverLineStart{0, 0, 0};
	ruv::core::vector3df CoverLineEnd{1, 1, 1};
	bool NeedsActivation = false;
	bool ZoneActive = false;

private:
	int spotOf(const Character* c) const;
	//! The farthest occupant standing outside the box, as when the zone fills.
	Character* farthestChar() const;
	void updatePlayer();
};

#endif
