#include "game/objects/Turret.h"

#include "engine/core/quaternion.h"
#include "engine/scene/ISceneNode.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/sound/SoundManager.h"

#include <climits>
#include <cmath>

using namespace ruv;

bool Turret::s_overheatedInLevel = false;

namespace
{

constexpr float DegToRad = 0.017453292f;

//! The part of v beyond ±limit (0 within it or without a limit).
float excess(float v, float limit)
{
	if (limit < 0)
		return 0;
	if (v > limit)
		return v - limit;
	if (v < -limit)
		return v + limit;
	return 0;
}

float clampTo(float v, float limit)
{
	if (limit < 0)
		return v;
	return v > limit ? limit : v < -limit ? -limit : v;
}

// A rotation about a single axis needs only the half angle's sine and cosine: in float they are
// within an ulp of the general Euler constructor's (double, then normalised) terms, at a fraction
// of the cost, and the node turns every frame.
core::quaternion aboutX(float a) { return core::quaternion(std::sin(0.5f * a), 0, 0, std::cos(0.5f * a)); }
core::quaternion aboutY(float a) { return core::quaternion(0, std::sin(0.5f * a), 0, std::cos(0.5f * a)); }
core::quaternion aboutZ(float a) { return core::quaternion(0, 0, std::sin(0.5f * a), std::cos(0.5f * a)); }

} // namespace

Turret::Turret(GameObject* owner, World& world) : Weapon(TYPE_TURRET, owner, world), PendingLimits() {}

Turret::~Turret() {}

bool Turret::ReadTurret(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!ReadWeapon(in, basic))
		return false;
	for (int k = 0; k < 3; ++k)
	{
		int count = 0;
		int* list = nullptr;
		if (!in.ReadAndAllocateIntList(count, list))
			return false;
		// a missing angle is no limit
		for (int i = 0; i < 2; ++i)
			PendingLimits[k][i] = i < count ? (float)list[i] * DegToRad : -1.0f;
		CustomFree(list);
	}
	HasPendingLimits = true;
	return true;
}

void Turret::Load(Structs::GameObjectBasic& basic)
{
	Weapon::Load(basic);
	if (HasPendingLimits)
	{
		InnerDownLimit = PendingLimits[0][0];
		OuterDownLimit = PendingLimits[0][1];
		InnerYawLimit = PendingLimits[1][0];
		OuterYawLimit = PendingLimits[1][1];
		InnerUpLimit = PendingLimits[2][0];
		OuterUpLimit = PendingLimits[2][1];
		HasPendingLimits = false;
	}
	InnerNode = FindDummy("TurretRotateB");
	OuterNode = FindDummy("MasterTurret");
}

void Turret::Initialize() { Weapon::Initialize(); }

void Turret::Shoot()
{
	// the magazine is the heat display: firing does not use it up
	if (Ammo < INT_MAX)
		++Ammo;
	Weapon::Shoot();
	SinceLastShot = 0;
}

void Turret::RotateTurret(core::vector3df input, int ms)
{
	const float k = (float)ms / 33.333332f;
	Inner.Y += k * input.Y;
	if (input.Y != 0)
	{
		const float e = excess(Inner.Y, InnerYawLimit);
		Inner.Y -= e;
		Outer.Y = clampTo(Outer.Y + e, OuterYawLimit);
	}
	if (input.X == 0)
		return;
	if (Outer.X == 0 || (Outer.X > 0) == (input.X > 0))
	{
		Inner.X += k * input.X;
		if (Inner.X < 0)
		{
			const float e = InnerDownLimit >= 0 && Inner.X < -InnerDownLimit ? Inner.X + InnerDownLimit : 0;
			Inner.X -= e;
			Outer.X = clampTo(Outer.X + e, OuterDownLimit);
		}
		else if (Inner.X > 0)
		{
			const float e = InnerUpLimit >= 0 && Inner.X > InnerUpLimit ? Inner.X - InnerUpLimit : 0;
			Inner.X -= e;
			Outer.X = clampTo(Outer.X + e, OuterUpLimit);
		}
		return;
	}
	// the outer pitch unwinds first; what passes 0 turns the inner one
	const float before = Outer.X;
	Outer.X += k * input.X;
	if ((before > 0 && Outer.X < 0) || (before < 0 && Outer.X > 0))
	{
		Inner.X += Outer.X;
		Outer.X = 0;
	}
}

core::vector3df Turret::GetTurretRotation() const { return Rotation + Inner + Outer; }

core::vector3df Turret::GetTurretRotationY() const
{
	float yaw = Rotation.Y + Inner.Y + Outer.Y;
	if (AttachedTo)
		yaw += AttachedTo->GetRotation().Y;
	return core::vector3df(0, yaw, 0);
}

void Turret::ResetTurretRotation() { Inner = Outer = core::vector3df(0, 0, 0); }

void Turret::SetTurretYaw(float yaw)
{
	Inner.Y = yaw - GetTurretRotationY().Y + Inner.Y + Outer.Y;
	Outer.Y = 0;
}

void Turret::TurnNode(scene::ISceneNode* node, const core::vector3df& r) const
{
	if (!node)
		return;
	const float a = Rotation.Y;
	// cos(-a) = cos(a), sin(-a) = -sin(a)
	const float ca = std::cos(a), sa = std::sin(a);
	const float p = r.X * ca + r.Z * sa;
	const float roll = r.Z * ca - r.X * sa;
	const float b = a + r.Y;
	const float cb = std::cos(b), sb = std::sin(b);
	const float a1 = p * cb - roll * sb;
	const float a2 = roll * cb + p * sb;
	node->setRotation(aboutX(a1) * (aboutZ(a2) * aboutY(r.Y)));
}

void Turret::Update(int dt)
{
	Weapon::Update(dt);
	const int t = SinceLastShot;
	if (t <= 99)
	{
		Heat += (float)dt / 11000.0f;
		if (Heat > 1)
		{
			Heat = 1;
			if (SoundManager::s_instance)
				SoundManager::s_instance->PlayEx(OverheatSound, nullptr, false, 1.0f, 1.0f, 0, false);
			s_overheatedInLevel = true;
		}
	}
	else if (Heat >= 1)
	{
		if (t > 1500 && t - 1500 + dt > 2500)
			Heat -= (float)dt / 2500.0f;
	}
	else if (Ammo < MaxAmmo && t > 200)
	{
		Heat -= (float)dt / 2500.0f;
		if (Heat < 0)
			Heat = 0;
	}
	// the count stops growing once the turret has been cold for long
	if (SinceLastShot < INT_MAX - dt)
		SinceLastShot += dt;
	Ammo = (int)((1.0 - (double)Heat) * (double)MaxAmmo);
	if (!Owner || !Owner->IsMainCharacter())
	{
		if (Owner)
			Rotation = Owner->GetRotation();
		return;
	}
	TurnNode(InnerNode, Inner);
	TurnNode(OuterNode, Outer);
}

void Turret::OnMCRespawn()
{
	Weapon::OnMCRespawn();
	Heat = 0;
}
