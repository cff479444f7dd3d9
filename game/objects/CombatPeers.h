#ifndef GAME_OBJECTS_COMBATPEERS_H_INCLUDED
#define GAME_OBJECTS_COMBATPEERS_H_INCLUDED

// The least forms of the turret, grenade, rocket and trigger zone that characters call, until
// their own units hold them.

#include "game/objects/Weapon.h"

class Turret : public Weapon
{
public:
	Turret(GameObject* owner, World& world) : Weapon(owner, world) { Type = TYPE_TURRET; }
	ruv::core::vector3df GetTurretRotationY() const { return ruv::core::vector3df(0, Rotation.Y + AimYaw, 0); }
	void ResetTurretRotation() { AimYaw = AimPitch = 0; }
	float GetMaxTotalSideRotation() const { return SideRotation; }
	float Heat = 0;
	float AimYaw = 0, AimPitch = 0;
	float SideRotation = 0;
};

class Grenade : public GameObject
{
public:
	Grenade(GameObject* owner, World& world) : GameObject(TYPE_GRENADE, owner, world) {}
	void Throw(GameObject* thrower, const ruv::core::vector3df& velocity, int fuseMs)
	{
		Thrower = thrower;
		Velocity = velocity;
		Fuse = fuseMs > 0 ? fuseMs : DefaultFuse;
		++Throws;
	}
	int GetDefaultExplodeTime() const { return DefaultFuse; }
	float GetGravity() const { return Gravity; }
	GameObject* Thrower = nullptr;
	bool ThrownBackFlag = false;
	ruv::core::vector3df Velocity;
	int Fuse = 0;
	int DefaultFuse = 3000;
	float Gravity = -980;
	int Throws = 0;
};

class Rocket : public GameObject
{
public:
	Rocket(GameObject* owner, World& world) : GameObject(TYPE_ROCKET, owner, world) {}
	void Throw(GameObject* shooter, const ruv::core::vector3df& dir)
	{
		Owner = nullptr;
		Shooter = shooter;
		Position = shooter ? shooter->GetPosition() : Position;
		Velocity = dir;
		Velocity.normalize() *= Speed;
		++Throws;
	}
	GameObject* Shooter = nullptr;
	ruv::core::vector3df Velocity;
	float Speed = 2000;
	int Throws = 0;
};

class TriggerZone : public GameObject
{
public:
	TriggerZone(GameObject* owner, World& world) : GameObject(TYPE_TRIGGER_ZONE, owner, world) {}
	//! On a weapon pickup zone: offers the old weapon instead of the new and returns the rounds
	//! the picked weapon carries; with equal ids the stored rounds of that weapon.
	int SwitchButtonFromWeapons(int oldWeaponId, int newWeaponId, int droppedAmmo, bool nothingDropped)
	{
		(void)nothingDropped;
		if (OfferedWeapon < 0)
			return 0;
		const int carried = OfferedAmmo;
		if (oldWeaponId != newWeaponId)
		{
			OfferedWeapon = oldWeaponId;
			OfferedAmmo = droppedAmmo;
		}
		return carried;
	}
	bool TurretZone = false;
	int OfferedWeapon = -1;
	int OfferedAmmo = 0;
};

#endif
