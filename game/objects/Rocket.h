#ifndef GAME_OBJECTS_ROCKET_H_INCLUDED
#define GAME_OBJECTS_ROCKET_H_INCLUDED

#include "game/objects/GameObject.h"

namespace Structs
{

//! After the basic part: the speed (units per second).
struct Rocket
{
	int speed;
};

} // namespace Structs

//! The projectile of the rocket launcher: it flies straight at constant speed until it hits a
//! wall or a shootable object or has flown its range; its state machine reads the hit.
class Rocket : public GameObject
{
public:
	static constexpr int ExplodedCondition = 220;
	static constexpr float Range = 10000;
	//! An enemy's rocket flies through everything this far.
	static constexpr float FreeFlight = 50;
	static constexpr float WallDistance = 60;

	Rocket(GameObject* owner, World& world);
	~Rocket() override;

	//! The basic record, then the speed (kept until Load).
	bool ReadRocket(DataStream& in, Structs::GameObjectBasic& basic);
	void Load(Structs::GameObjectBasic& basic) override;
	virtual void Load(const Structs::Rocket& record);
	void Initialize() override;
	void Update(int dt) override;
	void Respawn() override;
	void OnMCRespawn() override;
	void OnObjectDeleted(GameObject* object) override;
	int SA_CheckCondition(const StateAutomat::State& state, int code) override;

	//! Fires along direction; the height stays where the caller placed the rocket.
	void Throw(GameObject* shooter, const ruv::core::vector3df& direction);
	bool HasExploded() const { return Exploded; }
	GameObject* GetShooter() const override { return Shooter; }

	float Radius = 0;
	float Speed = 0;
	float Travelled = 0;
	bool Exploded = false;
	ruv::core::vector3df Velocity;
	GameObject* Shooter = nullptr;
	//! fired once: a shooter deleted in flight leaves it flying on
	bool Fired = false;

private:
	Structs::Rocket Pending;
	bool HasPending = false;
};

#endif
