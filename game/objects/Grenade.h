#ifndef GAME_OBJECTS_GRENADE_H_INCLUDED
#define GAME_OBJECTS_GRENADE_H_INCLUDED

#include "game/objects/GameObject.h"

namespace Structs
{

//! After the basic part: size, default explosion time (ms), gravity, rest speed.
struct Grenade
{
	int size;
	int explodeTime;
	int gravity;
	int restSpeed;
};

} // namespace Structs

//! A pooled thrown projectile: it flies under gravity, spins, bounces off the level and rests;
//! its state machine asks it when to explode.
class Grenade : public GameObject
{
public:
	static constexpr int BounceSound = 3139;
	static constexpr int ExplodeTimeCondition = 218;
	static constexpr int ExplodeNowCondition = 219;
	//! An enemy's grenade flies through everything this far.
	static constexpr float FreeFlight = 50;
	static constexpr float WarningRange = 500;
	static const char* const LiftNames[3];

	//! The HUD's grenade warning registers here; null: no warning.
	static void (*s_warnInProximity)(Grenade* grenade);

	Grenade(int type, GameObject* owner, World& world);
	~Grenade() override;

	//! The basic record, then the grenade's four values (kept until Load).
	bool ReadGrenade(DataStream& in, Structs::GameObjectBasic& basic);
	void Load(Structs::GameObjectBasic& basic) override;
	virtual void Load(const Structs::Grenade& record);
	void Initialize() override;
	void Update(int dt) override;
	void Respawn() override;
	void OnMCRespawn() override;
	void OnObjectDeleted(GameObject* object) override;
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;

	//! Whether to explode now (condition 219).
	bool ShouldExplode();
	void Throw(GameObject* thrower, const ruv::core::vector3df& velocity, int explodeTimeMs);
	//! whoever threw it last: its kills, hits and trophies are counted for him
	GameObject* GetThrower() const override { return Thrower; }
	bool IsThrownBack() const override { return ThrownBack; }
	float GetGravity() const { return Gravity; }
	int GetDefaultExplodeTime() const { return DefaultExplodeTime; }
	int GetExplodeTime() const { return ExplodeTime; }
	//! Whether the object is within 500 units of the player's character of its level.
	static bool IsInCharacterRange(const GameObject* object);

	int DefaultExplodeTime = 0;
	int ExplodeTime = 0;
	int Elapsed = 0;
	float Gravity = 0;
	float Radius = 0;
	float RestSpeed = 0;
	float Travelled = 0;
	bool AtRest = true;
	bool Landed = false;
	ruv::core::vector3df Velocity;
	ruv::core::vector3df Spin;
	GameObject* Thrower = nullptr;
	bool ThrownBack = false;
	bool LiftPassed = false;
	GameObject* Lifts[3] = {};

private:
	//! The bounce off the hit surface: landing, sound, reflection, rest.
	void Bounce(const PhysicalMap::CollisionResult& hit);
	//! Condition 219 for a thrower that follows a trigger zone; -1 when the checks go on.
	int CheckZone(GameObject* zone);
	Structs::Grenade Pending;
	bool HasPending = false;
};

//! (v · n) n
ruv::core::vector3df GetProjection(const ruv::core::vector3df& v, const ruv::core::vector3df& n);
//! 2 (v · n) n − v
ruv::core::vector3df GetReflexion(const ruv::core::vector3df& v, const ruv::core::vector3df& n);

#endif
