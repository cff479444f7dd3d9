#ifndef GAME_OBJECTS_TURRET_H_INCLUDED
#define GAME_OBJECTS_TURRET_H_INCLUDED

#include "game/objects/Weapon.h"

//! A mounted gun: it never runs dry but heats while it fires, and the player's stick turns it in
//! two stages, an inner rotation first and an outer one for what the inner limits leave.
class Turret : public Weapon
{
public:
	static constexpr int OverheatSound = 3070;

	Turret(GameObject* owner, World& world);
	~Turret() override;

	//! The weapon record, then the downward, yaw and upward limits (inner, outer; degrees).
	bool ReadTurret(DataStream& in, Structs::GameObjectBasic& basic);
	void Load(Structs::GameObjectBasic& basic) override;
	void Shoot() override;
	void Initialize() override;
	void Update(int dt) override;
	void OnMCRespawn() override;

	//! input x turns the pitch, input y the yaw.
	void RotateTurret(ruv::core::vector3df input, int ms);
	ruv::core::vector3df GetTurretRotation() const;
	ruv::core::vector3df GetTurretRotationY() const;
	void ResetTurretRotation();
	//! Turns the turret so that GetTurretRotationY gives yaw (an AI gunner's aim).
	void SetTurretYaw(float yaw);
	//! The sum of the two yaw limits; negative (no limit) when either side has none, whose sum
	//! would otherwise be a narrower arc than either.
	float GetMaxTotalSideRotation() const
	{
		return InnerYawLimit < 0 || OuterYawLimit < 0 ? -1.0f : InnerYawLimit + OuterYawLimit;
	}
	float GetHeat() const { return Heat; }

	ruv::scene::ISceneNode* InnerNode = nullptr;
	ruv::scene::ISceneNode* OuterNode = nullptr;
	ruv::core::vector3df Inner, Outer;
	//! radians; negative: no limit
	float InnerYawLimit = -1, OuterYawLimit = -1;
	float InnerUpLimit = -1, OuterUpLimit = -1;
	float InnerDownLimit = -1, OuterDownLimit = -1;
	float Heat = 0;
	int SinceLastShot = 1;
	//! set when the turret overheated in this level (a trophy condition reads it)
	static bool s_overheatedInLevel;

private:
	//! The three limit lists read with the record: down, yaw, up; inner then outer.
	float PendingLimits[3][2];
	bool HasPendingLimits = false;
	void TurnNode(ruv::scene::ISceneNode* node, const ruv::core::vector3df& rotation) const;
};

#endif
