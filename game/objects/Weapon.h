#ifndef GAME_OBJECTS_WEAPON_H_INCLUDED
#define GAME_OBJECTS_WEAPON_H_INCLUDED

#include "engine/core/vector2d.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectStateAnimId.h"

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace ruv

class Character;

namespace Structs
{

//! The weapon part of a weapon or turret record, after the basic part. Lists come from CustomAlloc
//! and are freed by `Free`; the two texts pass to the weapon that loads the record.
struct Weapon
{
	int accuracyCount;
	int* accuracy;
	int modifierCount;
	int* modifiers;
	int thresholdCount;
	int* thresholds;
	int ownerValueG;
	int ammoType;
	int giftType;
	char* holderName;
	int autoAim;
	int traceLength;
	int traceWidth;
	int damageCount;
	int* damage;
	int ownerValueE;
	int ownerValueD;
	int headHitPercent;
	int headHitRange;
	int headHitRangeSight;
	int impactCycle;
	int ironSightBonus;
	//! stance tables 0, 2, 1, 3 as stored
	int stanceCount[4];
	int* stance[4];
	int playerDamage;
	int falloffStart;
	int falloffEnd;
	int pellets;
	int magazine;
	int shootRange;
	int recoilX;
	int recoilY;
	int ownerValueF;
	int movementPenaltyPercent;
	int traceCycle;
	int headHitFlag;
	int weaponId;
	char* animSuffix;

	//! Reads the part; false (everything released) when a list or text runs past the data.
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! The gun a character holds: magazine, distance bands of damage and accuracy, the player's
//! accuracy cone, recoil, tracers, muzzle flash and sight camera.
class Weapon : public GameObject
{
public:
	static constexpr int MaxWeaponIds = 16;
	//! Bands beyond this many are left out of a record.
	static constexpr int MaxBands = 16;
	static constexpr int StanceEntries = 6;
	//! Metatypes whose rules differ: the rocket launcher starts empty, the enemies' rifle holds 30.
	static constexpr int RocketLauncherMetatype = 2472;
	static constexpr int RifleMetatype = 2466;
	static constexpr int MuzzleFlashMs = 33;
	//! An override value that keeps the weapon's own.
	static constexpr int KeepValue = 0x0BAD0BAD;

	//! What a weapon asks of the character holding it. The character registers its answers; a
	//! query left null answers false, null or 0.
	struct OwnerQueries
	{
		bool (*IsCrouched)(const GameObject* owner) = nullptr;
		bool (*IsWalking)(const GameObject* owner) = nullptr;
		bool (*IsRunning)(const GameObject* owner) = nullptr;
		bool (*IsInCoverSpot)(const GameObject* owner) = nullptr;
		//! the reserve of an ammunition type; negative: unlimited
		int (*GetAmmo)(const GameObject* owner, int type) = nullptr;
		//! the character's current target; null: the object's own target
		GameObject* (*GetCurrentTarget)(const GameObject* owner) = nullptr;
		//! the character's first-person arms, null without
		GameObject* (*GetFPArms)(const GameObject* owner) = nullptr;
		//! whether the arms' camera (or a weapon's sight camera) is the final active camera
		bool (*FPArmsHaveFocus)(const GameObject* arms) = nullptr;
		//! whether the character uses a mounted gun
		bool (*IsOnTurret)(const GameObject* owner) = nullptr;
	};
	static OwnerQueries s_owner;

	//! Override of the player's values in a multiplayer class.
	struct MCParameters
	{
		int playerDamage;
		int falloffStart;
		int falloffEnd;
		int ironSightBonus;
		int movementPenaltyPercent;
		const int* stance;
	};

	Weapon();
	Weapon(GameObject* owner, World& world);
	~Weapon() override;

	//! The basic record, then the weapon part (kept until Load).
	bool ReadWeapon(DataStream& in, Structs::GameObjectBasic& basic);
	void Load(Structs::GameObjectBasic& basic) override;
	virtual void Load(Structs::Weapon& record);
	virtual void UpdateAfterProcessedCamera();
	virtual void Shoot();
	void Initialize() override;
	void Update(int dt) override;
	void Synchronize3dObject() override;
	void On3dObjectChanged() override;
	void OnObjectDeleted(GameObject* object) override;

	int GetMaxAmmo() const { return MaxAmmo; }
	int GetAmmo() const { return Ammo; }
	void SetAmmo(int n) { Ammo = n; }
	int GetAmmoType() const { return AmmoType; }
	int GetAssociatedGiftType() const { return GiftType; }
	ruv::scene::ICameraSceneNode* GetCamera() const { return SightCamera; }
	//! The current aiming-cone radius in screen pixels.
	float GetConeRadius() const { return ConeRadius; }
	//! 0 to 15, -1 none: selects the weapon's animations in weapon states.
	int GetWeaponId() const { return WeaponId; }
	bool IsReloadComplete() const;

	int GetDamage() const;
	//! Percent: the hit chance against the owner's current target.
	float GetAccuracy() const;
	float GetMCDamageMultiplierFromDistance(GameObject* target) const;
	ruv::core::vector2df GetRecoil(bool) const;
	void UpdateConeRadius(int ms);

	void ResetTraceCycle() { TraceCounter = -1; }
	bool ShouldNextBulletTrace() const;
	bool ShouldNextBulletImpact() const;
	ruv::core::vector3df GetBulletOrigin() const;
	void PlayBulletTrace(const ruv::core::vector3df& target);

	bool HasCameraFocus() const;
	bool IsInShootAnim() const;
	int GetShootAnimLength() const;
	//! Plays a shoot animation from its start.
	void SwitchToShootAnim();
	void SwitchToDefaultAnim();
	void AttachToOwner(const char* dummy);
	void OverrideMCParameters(const MCParameters& p);
	//! 0 crouched, 1 standing, 2 crouched through the sight, 3 standing through the sight.
	int GetOwnerCharacterStance() const;
	float GetDistanceToTarget() const;

	static bool _DisableMuzzleLighting(ruv::scene::ISceneNode* node, void*);

	ruv::scene::ISceneNode* GetMuzzleNode() const { return MuzzleNode; }
	int GetMuzzleFlashTime() const { return MuzzleFlashTime; }
	GameObject* GetHolder() const { return Holder; }

	char* AnimSuffix = nullptr;
	char* HolderName = nullptr;
	int MaxBandDistance = 0;
	int MaxAmmo = 0;
	//! rounds in the magazine
	int Ammo = 0;
	int AmmoType = 0;
	int GiftType = -1;
	int RecoilX = 0, RecoilY = 0;
	int TraceWidth = 1;
	int TraceLength = 1;
	int BandCount = 0;
	int Thresholds[MaxBands] = {};
	int Accuracy[MaxBands] = {};
	//! walking, crouched or in cover, running; percent
	int Modifiers[3] = {100, 100, 100};
	int Damages[MaxBands] = {};
	int OwnerValueD = 0, OwnerValueE = 0, OwnerValueF = 0;
	int WeaponId = -1;
	int OwnerValueG = 0;
	//! the node a mounted weapon turns about on the object it is mounted on; null: its own
	ruv::scene::ISceneNode* PivotNode = nullptr;
	bool AutoAim = false;
	int TraceCounter = -1;
	int TraceCycle = 1;
	int ImpactCycle = 0;
	float HeadHitMultiplier = 1;
	bool HeadHitFlag = true;
	float MovementPenalty = 0;
	int ShootRange = 0;
	int HeadHitRange = 0, HeadHitRangeSight = 0;
	ruv::scene::ISceneNode* MuzzleNode = nullptr;
	int MuzzleFlashTime = 0;
	ruv::scene::ICameraSceneNode* SightCamera = nullptr;
	ruv::scene::ISceneNode* UpVectorNode = nullptr;
	//! by stance index
	int Stance[4][StanceEntries] = {};
	int PlayerDamage = 0;
	int FalloffStart = -1, FalloffEnd = -1;
	int IronSightBonus = 0;
	int Pellets = 1;
	float ConeRadius = 0;
	GameObjectStateAnimId IdleAnims, ShootAnims;
	GameObject* Holder = nullptr;
	//! shoot animations started (the weapon states count them)
	int ShootAnimsStarted = 0;

protected:
	Weapon(int type, GameObject* owner, World& world);
	//! The part read with the record, loaded with the basic part.
	Structs::Weapon Pending;
	bool HasPending = false;

private:
	//! The owner's stance table, null without an owner.
	const int* OwnerStanceTable() const;
	GameObject* OwnerTarget() const;
	bool OwnerIsPlayer() const;
};

#endif
