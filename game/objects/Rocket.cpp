#include "game/objects/Rocket.h"

#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/DataStream.h"
#include "game/objects/GameObjectList.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

using namespace ruv;

Rocket::Rocket(GameObject* owner, World& world) : GameObject(TYPE_ROCKET, owner, world), Pending() {}

Rocket::~Rocket() {}

bool Rocket::ReadRocket(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in) || in.Remaining() < 4)
		return false;
	Pending.speed = in.ReadInt();
	HasPending = true;
	return true;
}

void Rocket::Load(Structs::GameObjectBasic& basic)
{
	GameObject::Load(basic);
	if (HasPending)
		Load(Pending);
	HasPending = false;
}

void Rocket::Load(const Structs::Rocket& r) { Speed = (float)r.speed; }

void Rocket::Initialize()
{
	GameObject::Initialize();
	if (Model && Model->root)
		SceneObject::ComputeBoundingBox(Model->root);
	Radius = WallDistance;
}

void Rocket::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	if (Shooter == object)
		Shooter = nullptr;
}

void Rocket::Throw(GameObject* shooter, const core::vector3df& direction)
{
	SetOwner(nullptr);
	Velocity = direction;
	if (Velocity.getLength() > 0)
		Velocity.normalize();
	Velocity *= Speed;
	Shooter = shooter;
	Fired = true;
	// without a shooter the rocket leaves from where it was placed
	if (shooter)
	{
		Position.X = shooter->GetPosition().X;
		Position.Z = shooter->GetPosition().Z;
	}
}

void Rocket::Update(int dt)
{
	GameObject::Update(dt);
	if (!Fired)
		return;
	const float t = (float)dt * 0.001f;
	const core::vector3df d = Velocity * t;
	const core::vector3df from = Position;
	Position += d;
	const float step = d.getLength();
	Travelled += step;
	if (Travelled > Range)
		Exploded = true;
	else if (!(Shooter && !Shooter->IsMainCharacter() && Travelled <= FreeFlight))
	{
		Exploded = false;
		PhysicalMap::CollisionResult hit;
		hit.distance = -1;
		if (Room && TheWorld)
		{
			// neither the rocket nor its shooter may stop the rocket's own ray
			const unsigned mine = Flags & FLAG_SHOOTABLE;
			const unsigned theirs = Shooter ? Shooter->Flags & FLAG_SHOOTABLE : 0;
			Flags &= ~FLAG_SHOOTABLE;
			if (Shooter)
				Shooter->Flags &= ~FLAG_SHOOTABLE;
			IterationConditionFlag shootable(FLAG_SHOOTABLE);
			hit = TheWorld->CollideRay(this, from, d, &shootable);
			Flags |= mine;
			if (Shooter)
				Shooter->Flags |= theirs;
		}
		if (hit.distance >= 0)
		{
			bool inside = false;
			// only an object hit has a box to be inside
			if (hit.object)
			{
				core::aabbox3df box;
				hit.object->GetBoundingVolume(box);
				inside = box.isPointInside(Position);
			}
			if (hit.distance < step + Radius || inside)
			{
				Exploded = true;
				if (!hit.object)
				{
					const core::triangle3df& tri = hit.triangle;
					core::vector3df n = (tri.cornerC - tri.cornerA).crossProduct(tri.cornerB - tri.cornerA);
					if (n.getLength() > 0)
						n.normalize();
					// a wall seen from its back (double-sided geometry) must not hold the rocket behind it
					if (n.dotProduct(d) > 0)
						n = -n;
					Position = hit.position + n * Radius;
				}
			}
		}
	}
	NeedsSync();
}

int Rocket::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	if (code == ExplodedCondition)
		return Exploded ? 1 : 0;
	return GameObject::SA_CheckCondition(state, code);
}

void Rocket::Respawn()
{
	Exploded = false;
	// every rocket model should carry the node; one without it is left as it is
	if (scene::ISceneNode* node = FindDummy("Rocket"))
		node->setRotation(core::quaternion());
	GameObject::Respawn();
	Shooter = nullptr;
	Fired = false;
	Travelled = 0;
	Synchronize3dObject();
}

void Rocket::OnMCRespawn() { Unspawn(); }
