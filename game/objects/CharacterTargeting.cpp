// Whom a character fights: the enemy choice over its perception lists, ranges, the aim time,
// the hit roll of its shots, the push away from crowding characters and the melee check.
#include "engine/core/ruvMath.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using ruv::core::vector3df;

namespace
{

//! Whether a squared distance lies within maxDist; -1 is no limit.
bool within(float distanceSq, float maxDist) { return maxDist == -1.0f || distanceSq < maxDist * maxDist; }

//! The heading from one point toward another.
float angleToward(const vector3df& from, const vector3df& to)
{
	return (float)(std::atan2((double)(to.Z - from.Z), (double)(to.X - from.X)) - 1.5707963705062866);
}

} // namespace

GameObject* Character::GetClosestEnemy(float maxDist)
{
	Character* best = nullptr;
	float bestDistance = 0;
	for (Character* const* list : {Visibles, InRange})
		for (int i = 0; i < MaxPerceived; ++i)
		{
			Character* c = list[i];
			if (!c)
				continue;
			const float d = Position.getDistanceFromSQ(c->Position);
			if (within(d, maxDist) && (!best || d < bestDistance))
			{
				best = c;
				bestDistance = d;
			}
		}
	return best;
}

GameObject* Character::GetClosestVisibleEnemy(float maxDist)
{
	Character* best = nullptr;
	float bestDistance = 0;
	for (Character* c : Visibles)
	{
		if (!c)
			continue;
		const float d = Position.getDistanceFromSQ(c->Position);
		if (within(d, maxDist) && (!best || d < bestDistance))
		{
			best = c;
			bestDistance = d;
		}
	}
	return best;
}

GameObject* Character::GetRandomVisibleEnemy(float maxDist)
{
	const int start = std::rand() % MaxPerceived;
	for (int k = 0; k < MaxPerceived; ++k)
	{
		Character* c = Visibles[(start + k) % MaxPerceived];
		if (c && within(Position.getDistanceFromSQ(c->Position), maxDist))
			return c;
	}
	return nullptr;
}

float Character::GetAttackRange() const
{
	const Weapon* weapon = GetWeaponInHand();
	return (float)(weapon ? weapon->MaxBandDistance : OwnAttackRange);
}

bool Character::IsPositionInRange(const vector3df& p, int minRange, int maxRange) const
{
	const float dx = p.X - Position.X, dz = p.Z - Position.Z;
	const float h = dx * dx + dz * dz;
	if (Squared(minRange) > h)
		return false;
	return maxRange == -1 || h <= Squared(maxRange);
}

bool Character::IsTargetInRange(int minRange, int maxRange) const
{
	return Target && IsPositionInRange(Target->Position, minRange, maxRange);
}

bool Character::IsFacingTarget() const
{
	if (!Target)
		return false;
	return (double)Rotation.Y ==
		std::atan2((double)(Target->Position.Z - Position.Z), (double)(Target->Position.X - Position.X)) -
		1.5707963705062866;
}

bool Character::IsAimedByMC() const
{
	if (IsMainCharacter())
		return false;
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	return hud && hud->GetLockTarget() == this;
}

void Character::SetShootTarget(GameObject* t)
{
	if (t != EnemyTarget)
		TargetChanged = true;
	EnemyTarget = t;
}

void Character::ClearShootTarget()
{
	EnemyTarget = nullptr;
	TargetChanged = true;
}

void Character::AimEnemy()
{
	const Weapon* weapon = GetWeaponInHand();
	if (!TargetChanged || !weapon)
		return;
	// both factors come from records: the product saturates rather than overflowing the int
	AimTime = ruv::core::truncToS32((double)weapon->OwnerValueG * AimPrecision);
	TargetChanged = false;
}

void Character::UpdateAim(int dt) { AimTime = AimTime > dt ? AimTime - dt : 0; }

bool Character::IsTargetHit()
{
	if (!EnemyTarget || EnemyTarget->GetType() != TYPE_CHARACTER)
		return false;
	Character* target = static_cast<Character*>(EnemyTarget);
	if (!IsEnemyWith(target))
		return false;
	const Weapon* weapon = GetWeaponInHand();
	if (!weapon)
		return true;
	const float chance = target->CurrentCoverZone ? 20.0f : weapon->GetAccuracy();
	if ((float)(std::rand() % 100) > chance)
		return false;
	if (!target->IsMainCharacter() || target->ScriptedMode)
		return true;
	if (Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr)
		hud->DamageOverlay_Hit();
	if (target->Arms)
		target->Arms->Shake(0);
	return true;
}

vector3df Character::GetEnemyPosModifier(Character* c)
{
	if (!c)
		return vector3df(0, 0, 0);
	const vector3df v = Position - c->Position;
	const float lengthSq = v.getLengthSQ();
	if (!(lengthSq < 22500.0f))
		return vector3df(0, 0, 0);
	const float e = (150.0f - std::sqrt(lengthSq)) / 150.0f;
	const float pi = 3.1415927f;
	const float f = (pi - std::fabs(GetAngleDeltaRad(Rotation.Y, angleToward(Position, c->Position)))) / pi;
	return v * (e * e * f * f);
}

vector3df Character::GetEnemiesPosModifier()
{
	vector3df sum(0, 0, 0);
	if (!TheWorld)
		return sum;
	int n = 0;
	if (IsMatchRunning())
	{
		GameObject** all = TheWorld->GetAllCharacters(n);
		for (int i = 0; i < n; ++i)
		{
			Character* c = static_cast<Character*>(all[i]);
			if (c && !c->IsUnspawned() && c->GetHealth() > 0)
				sum += GetEnemyPosModifier(c);
		}
		return sum;
	}
	for (Character* const* list : {InRange, Visibles})
		for (int i = 0; i < MaxPerceived; ++i)
			if (list[i] && (list[i]->Flags & FLAG_OBSTRUCTS))
				sum += GetEnemyPosModifier(list[i]);
	GameObject** allies = TheWorld->GetCharacterAllies(this, n);
	for (int i = 0; i < n; ++i)
	{
		Character* a = static_cast<Character*>(allies[i]);
		if (a && !a->IsUnspawned() && (a->Flags & FLAG_OBSTRUCTS))
			sum += GetEnemyPosModifier(a);
	}
	return sum;
}

Character* Character::CheckMelee(bool front, bool back)
{
	if (IsAttached() || IsMatchRunning())
		return nullptr;
	const float pi8 = 0.3926991f;
	const float reach = Squared(OwnAttackRange);
	Character* found = nullptr;
	for (Character* c : Visibles)
	{
		if (!c || c->IsAttached() || !(Position.getDistanceFromSQ(c->Position) < reach) || !c->IsMeleeable())
			continue;
		const float a = std::fabs(GetAngleDeltaRad(Rotation.Y, angleToward(Position, c->Position)));
		if (front ? a < pi8 : !back || a >= pi8)
			found = c;
	}
	return found;
}
