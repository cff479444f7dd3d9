#include "game/objects/Grenade.h"

#include "game/io/DataStream.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cstdlib>

using namespace ruv;

const char* const Grenade::LiftNames[3] = {"M6ElevatorA_01", "M6ElevatorB_01", "M9ElevatorA_01"};
void (*Grenade::s_warnInProximity)(Grenade*) = nullptr;

core::vector3df GetProjection(const core::vector3df& v, const core::vector3df& n) { return n * v.dotProduct(n); }

core::vector3df GetReflexion(const core::vector3df& v, const core::vector3df& n)
{
	return n * (2.0f * v.dotProduct(n)) - v;
}

Grenade::Grenade(int type, GameObject* owner, World& world) : GameObject(type, owner, world), Pending() {}

Grenade::~Grenade() {}

bool Grenade::ReadGrenade(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in) || in.Remaining() < 4 * 4)
		return false;
	Pending.size = in.ReadInt();
	Pending.explodeTime = in.ReadInt();
	Pending.gravity = in.ReadInt();
	Pending.restSpeed = in.ReadInt();
	HasPending = true;
	return true;
}

void Grenade::Load(Structs::GameObjectBasic& basic)
{
	GameObject::Load(basic);
	if (HasPending)
		Load(Pending);
	HasPending = false;
}

void Grenade::Load(const Structs::Grenade& r)
{
	Radius = (float)r.size * 0.5f;
	DefaultExplodeTime = r.explodeTime;
	Gravity = (float)r.gravity;
	RestSpeed = (float)r.restSpeed;
}

void Grenade::Initialize()
{
	GameObject::Initialize();
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	for (int i = 0; i < 3; ++i)
		Lifts[i] = objects ? objects->GetGameObjectByName(LiftNames[i]) : nullptr;
}

void Grenade::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	if (Thrower == object)
		Thrower = nullptr;
	for (GameObject*& lift : Lifts)
		if (lift == object)
			lift = nullptr;
}

void Grenade::Throw(GameObject* thrower, const core::vector3df& velocity, int explodeTimeMs)
{
	SetOwner(nullptr);
	AtRest = Landed = false;
	Velocity = velocity;
	ThrownBack = Thrower != nullptr;
	Thrower = thrower;
	Travelled = 0;
	Spin.X = (float)(std::rand() % 100) * 0.01f * 2 * 0.1f - 0.1f;
	Spin.Y = 0;
	ExplodeTime = explodeTimeMs > 0 ? explodeTimeMs : DefaultExplodeTime;
	Spin.Z = (float)(std::rand() % 100) * 0.01f * 2 * 0.1f - 0.1f;
}

bool Grenade::IsInCharacterRange(const GameObject* object)
{
	const World* world = object ? object->GetWorld() : nullptr;
	const GameObject* player = world ? (const GameObject*)world->GetMainCharacter() : nullptr;
	return player && (player->GetPosition() - object->GetPosition()).getLength() < WarningRange;
}

void Grenade::Update(int dt)
{
	GameObject::Update(dt);
	if (IsActive())
		Elapsed += dt;
	if (AtRest)
		return;
	GameObject* player = TheWorld ? (GameObject*)TheWorld->GetMainCharacter() : nullptr;
	const Weapon::OwnerQueries& ask = Weapon::s_owner;
	if (Landed && player && !(ask.IsOnTurret && ask.IsOnTurret(player)) && IsInCharacterRange(this) &&
		s_warnInProximity)
		s_warnInProximity(this);

	const float t = (float)dt * 0.001f;
	Velocity.Y += t * Gravity;
	const core::vector3df d = Velocity * t;
	Spin *= 0.95f;
	const core::vector3df from = Position;
	Position += d;
	const float step = d.getLength();
	Travelled += step;
	Rotation += Spin;

	const bool enemyFreeFlight = Thrower && !Thrower->IsMainCharacter() && Travelled <= FreeFlight;
	if (!enemyFreeFlight)
	{
		if (Thrower && Thrower == player && !player->FollowObject)
			for (GameObject* lift : Lifts)
			{
				if (!lift)
					continue;
				core::aabbox3df box;
				lift->GetBoundingVolume(box);
				if (box.isPointInside(Position))
				{
					Landed = true;
					Position = box.getCenter();
					NeedsSync();
					return;
				}
			}
		const core::vector3df ray = step > 0 ? d + d * (Radius / step) : d;
		// a grenade outside every room has no level to hit
		if (Room && TheWorld)
		{
			const PhysicalMap::CollisionResult hit = TheWorld->CollideRay(this, from, ray, nullptr);
			if (hit.distance >= 0)
				Bounce(hit);
		}
		const unsigned saved = Flags & FLAG_MOBILE;
		Flags |= FLAG_MOBILE;
		UpdateRoom(false);
		Flags = (Flags & ~FLAG_MOBILE) | saved;
	}
	NeedsSync();
}

void Grenade::Bounce(const PhysicalMap::CollisionResult& hit)
{
	if (!hit.object)
		PlaySound(BounceSound, false, false);
	const core::triangle3df& tri = hit.triangle;
	core::vector3df n = (tri.cornerC - tri.cornerA).crossProduct(tri.cornerB - tri.cornerA);
	if (n.getLength() > 0)
		n.normalize();
	// a triangle seen from its back (double-sided geometry) must not push the projectile through
	if (n.dotProduct(Velocity) > 0)
		n = -n;
	if (n.Y > 0.7f || hit.object)
		Landed = true;
	Position = hit.position + n * Radius;
	Velocity = GetReflexion(Velocity, n) * -0.5f;
	const float sx = Spin.X > 0 ? -0.5f : 0.5f;
	Spin.X = sx * (float)(std::rand() % 100) * 0.01f;
	const float sz = Spin.Z > 0 ? -0.5f : 0.5f;
	Spin.Z = sz * (float)(std::rand() % 100) * 0.01f;
	if (RestSpeed > Velocity.getLength())
	{
		Velocity = Spin = core::vector3df(0, 0, 0);
		AtRest = true;
	}
}

int Grenade::CheckZone(GameObject* zone)
{
	core::aabbox3df box;
	zone->GetBoundingVolume(box);
	const bool inside = box.isPointInside(Position);
	// the zone's height from its record (-1: not given)
	const int height = zone->Param3;
	if (inside || (height >= 0 && Position.Y >= box.maxCorner.Y))
		return -1;
	SceneObject* m = zone->GetModel();
	if (m && (m->loop || m->animationTime < m->GetAnimLength() - 1))
		return 1;
	unsigned tile = 0;
	const PhysicalMap::CollisionResult floor = CollideGridFloor(Position, tile, -1);
	if (floor.floor == -1 || floor.distance > 300)
		return 1;
	LiftPassed = true;
	return -2;
}

int Grenade::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	if (code == ExplodeTimeCondition)
		return ExplodeTime;
	if (code == ExplodeNowCondition)
		return ShouldExplode() ? 1 : 0;
	return GameObject::SA_CheckCondition(state, code);
}

bool Grenade::ShouldExplode()
{
	if (Thrower && Thrower->IsAPlayerCharacter())
	{
		if (Landed)
			return true;
		GameObject* zone = Thrower->FollowObject;
		// only trigger zones (and pickups, which are zones) have the boxes the test reads
		const bool isZone = zone && (zone->GetType() == TYPE_TRIGGER_ZONE || zone->GetType() == TYPE_PICKABLE);
		int zoneAnswer = -2;
		if (isZone && !LiftPassed)
		{
			zoneAnswer = CheckZone(zone);
			if (zoneAnswer == 1)
				return true;
		}
		if (isZone && zoneAnswer == -1 && Thrower->IsMainCharacter())
		{
			const Weapon::OwnerQueries& ask = Weapon::s_owner;
			const GameObject* arms = ask.GetFPArms ? ask.GetFPArms(Thrower) : nullptr;
			if (arms && arms->GetType() == TYPE_FP_ARMS &&
				Position.Y <= static_cast<const FPArms*>(arms)->FollowFloorY)
				return true;
		}
	}
	return Elapsed >= ExplodeTime;
}

void Grenade::Respawn()
{
	Travelled = 0;
	AtRest = true;
	Landed = false;
	Thrower = nullptr;
	Elapsed = 0;
	LiftPassed = false;
	Activate(nullptr, false);
	GameObject::Respawn();
	UpdateRoom(false);
}

void Grenade::OnMCRespawn() { Unspawn(); }
