#ifndef GAME_OBJECTS_WEAPON_H_INCLUDED
#define GAME_OBJECTS_WEAPON_H_INCLUDED

#include "game/objects/GameObject.h"

#include <cstdlib>
#include <utility>

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace ruv

//! A character's weapon, as far as the HUD's reticle and the weapon states read it.
class Weapon : public GameObject
{
public:
	static constexpr int MaxWeaponIds = 16;

	Weapon() : GameObject(TYPE_WEAPON) {}
	Weapon(GameObject* owner, World& world) : GameObject(TYPE_WEAPON, owner, world) {}
	//! The current aiming-cone radius in screen pixels.
	float GetConeRadius() const { return ConeRadius; }
	//! 0 to 15, -1 none: selects the weapon's animations in weapon states.
	int GetWeaponId() const { return WeaponId; }

	int WeaponId = -1;
	//! appended to animation prefixes; names of the weapon's animations contain it
	const char* AnimSuffix = nullptr;
	//! Plays the shoot animation once (recorded until the weapon's model lands).
	void SwitchToShootAnim() { ++ShootAnimsStarted; }

	float ConeRadius = 0;
	//! rounds in the magazine
	int Ammo = 0;
	int ShootAnimsStarted = 0;

	// Needed by the character (joined at merge)
	struct MCParameters
	{
		int damage, falloffStart, falloffEnd, ironSightDamage, percent;
		const int* stance;
	};
	static constexpr int Unchanged = 0xbad0bad;
	int GetAmmo() const { return Ammo; }
	void SetAmmo(int n) { Ammo = n; }
	int GetMaxAmmo() const { return MaxAmmo; }
	int GetAmmoType() const { return AmmoType; }
	int GetAssociatedGiftType() const { return GiftType; }
	void SetOwner(GameObject* owner)
	{
		Owner = owner;
		ShotCount = 0;
	}
	void OverrideMCParameters(const MCParameters& p)
	{
		for (auto field : {std::make_pair(&MC.damage, p.damage), std::make_pair(&MC.falloffStart, p.falloffStart),
				 std::make_pair(&MC.falloffEnd, p.falloffEnd), std::make_pair(&MC.ironSightDamage, p.ironSightDamage),
				 std::make_pair(&MC.percent, p.percent)})
			if (field.second != Unchanged)
				*field.first = field.second;
		if (p.stance)
			MC.stance = p.stance;
		++Overrides;
	}
	//! One round out of the magazine.
	void Shoot()
	{
		if (Ammo > 0)
			--Ammo;
		++ShotCount;
	}
	int GetDamage() const { return DamageValue; }
	bool HasCameraFocus() const { return CameraFocus; }
	ruv::scene::ICameraSceneNode* GetCamera() const { return Camera; }
	ruv::core::vector3df GetBulletOrigin() const { return Position; }
	ruv::scene::ICameraSceneNode* Camera = nullptr;
	//! Starts the tracers toward end (recorded until the weapon draws them).
	void PlayBulletTrace(const ruv::core::vector3df& end) const
	{
		LastTraceEnd = end;
		++TracesPlayed;
	}
	float GetMCDamageMultiplierFromDistance(const GameObject* target) const
	{
		if (!target || !Owner || MC.falloffStart < 0)
			return 1;
		const float d = target->GetPosition().getDistanceFrom(Owner->GetPosition());
		if (d < (float)MC.falloffStart || MC.falloffEnd <= MC.falloffStart)
			return d < (float)MC.falloffStart ? 1.0f : 0.0f;
		if (d >= (float)MC.falloffEnd)
			return 0;
		return 1 - (d - (float)MC.falloffStart) / (float)(MC.falloffEnd - MC.falloffStart);
	}
	void GetRecoil(bool, float& x, float& y) const
	{
		x = RecoilH > 0 ? (float)(std::rand() % (2 * RecoilH) - RecoilH) * 0.001f : 0;
		y = RecoilV > 0 ? -(float)(std::rand() % RecoilV) * 0.001f : 0;
	}
	int RecoilH = 0, RecoilV = 0;
	mutable ruv::core::vector3df LastTraceEnd;
	mutable int TracesPlayed = 0;
	bool ShouldNextBulletTrace() const { return TracePeriod > 0 && ShotCount % TracePeriod == 0; }
	bool ShouldNextBulletImpact() const { return ImpactPeriod >= 1 && ShotCount % ImpactPeriod == 0; }
	void ResetTraceCycle() { ShotCount = 0; }
	void SwitchToDefaultAnim() { ++DefaultAnimsStarted; }
	int MaxAmmo = 0;
	int AmmoType = -1;
	int Kind = 0;
	int ImpactPercent = 0;
	int BulletsPerShot = 1;
	float HeadShotMultiplier = 1;
	bool HeadShotFlag = false;
	int GiftType = -1;
	int DamageValue = 0;
	bool CameraFocus = false;
	int ShotCount = 0;
	int TracePeriod = 1;
	int ImpactPeriod = 1;
	MCParameters MC = {0, -1, 0, 0, 0, nullptr};
	int Overrides = 0;
	int DefaultAnimsStarted = 0;
	// end of what the character needs
};

#endif
