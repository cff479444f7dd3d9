// The conditions a character's state machine asks of the character itself.
#include "game/objects/Character.h"
#include "engine/core/ruvMath.h"
#include "game/objects/CharacterWeaponState.h"
#include "game/objects/CoverZone.h"
#include "game/objects/MoveState.h"
#include "game/objects/Weapon.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr float QuarterTurn = 1.5707963705062866f;

//! The shortest angle between the heading and the direction toward a point, in radians.
float headingDeltaTo(const GameObject& o, const ruv::core::vector3df& p)
{
	const float toward =
		(float)(std::atan2((double)(p.Z - o.Position.Z), (double)(p.X - o.Position.X)) - 1.5707963705062866);
	return std::fabs(GetAngleDeltaRad(o.Rotation.Y, toward));
}

bool weaponAnimDone(const StateAutomat::State& state, Weapon* weapon)
{
	const Structs::SA_State* r = state.Record;
	if (!r || r->type != 21 || !weapon)
		return true;
	if (!static_cast<const CharacterWeaponState&>(state).HasWeaponAnim())
		return true;
	SceneObject* model = weapon->GetModel();
	if (!model)
		return true;
	model->SetAnimLoopEnabled(false);
	return model->animationTime >= model->GetAnimLength() - 1;
}

} // namespace

Character* Character::AsHostileCharacter(GameObject* o) const
{
	if (!o || o->Type != TYPE_CHARACTER)
		return nullptr;
	Character* c = static_cast<Character*>(o);
	return IsEnemyWith(c) ? c : nullptr;
}

int Character::SA_CheckCondition(const StateAutomat::State& state, int code)
{
	Weapon* weapon = GetWeaponInHand();
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	const bool neitherStance = !(BehaviourFlags & (BEHAVIOUR_CROUCH | BEHAVIOUR_STAND));
	// a condition that consumes its action: true once
	const auto takeAction = [this](bool match) {
		if (match)
			CurrentAction = ACTION_NONE;
		return match;
	};
	const auto hitBy = [this](bool match) {
		if (!WasHit || !match)
			return 0;
		WasHit = false;
		return 1;
	};
	const auto hitterMetatype = [this] { return LastHittingObject ? LastHittingObject->GetMetatype() : -1; };
	const auto nearer = [this](GameObject* c, float range) {
		return c && Position.getDistanceFromSQ(c->Position) < range * range;
	};
	switch (code)
	{
	case 48: return ActiveCommand == 1 ? !PathFound : IsObjectiveReached();
	// found, not followed: a clear straight line is found without a path to follow
	case 49: return PathFound;
	case 50: return headingDeltaTo(*this, NextWaypoint) > QuarterTurn;
	case 51:
	{
		// the turn step of a move state; other states have no angle
		const int t = state.Record ? state.Record->type : -1;
		if (t < 17 || t > 19)
			return 0;
		const float step = (float)static_cast<const MoveState&>(state).GetMoveRecord().turnStep;
		return headingDeltaTo(*this, NextWaypoint) < step * 3.14159265f / 180.0f;
	}
	case 52: return Target && IsObjInFront(Target, QuarterTurn);
	case 53:
		if (!PlayerFlag && MovementType == 4)
			return 1;
		if (!PlayerFlag && MovementType != 0)
			return 0;
		return SpeedFactor - 0.0001f > 0.5f;
	case 54: return PlayerFlag && Crouched;
	case 55: return PlayerFlag && !IsInIronSight() && SprintTimer > 1000 && CurrentAction == ACTION_NONE;
	case 56:
		if (!PlayerFlag && MovementType != 0)
			return 0;
		return SpeedFactor - 0.0001f <= 0.5f;
	case 57: return !PlayerFlag && MovementType == 2;
	case 58: return !PlayerFlag && MovementType == 3;
	case 59: return 1;
	case 60: return IsWalking();
	case 61: return IsRunning();
	case 62: return SprintTimer >= 1001;
	case 63: return Position.getDistanceFromSQ(LastPosition) > 0.01f;
	case 67: return Arms != nullptr;
	case 68: return weaponAnimDone(state, weapon);
	case 69: return CrouchChanged;
	case 70: return MovementTypeChanged;
	case 72: return IsMainCharacter();
	case 73: return IsAllyCharacter();
	case 74: return IsEnemyCharacter();
	case 75: return nearer(AsHostileCharacter(Target), GetAttackRange());
	case 76: return nearer(AsHostileCharacter(EnemyTarget), GetAttackRange());
	case 77: return CloseEnemyPresent;
	case 78: return GetRandomVisibleEnemy(GetAttackRange()) != nullptr;
	case 79: return HasEnemyInMelee();
	case 80: return AsHostileCharacter(Target) != nullptr;
	case 81: return AsHostileCharacter(EnemyTarget) != nullptr;
	case 82: return HasEnemyInAim();
	case 83: return hitBy(true);
	case 84: return AwarenessLevel;
	// a script may set any health
	case 85: return ruv::core::truncToS32(Health);
	case 88: return ActiveCommand == 0;
	case 89: return ActiveCommand == 1;
	case 92: return ActiveCommand == 5;
	case 94: return ActiveCommand == 6;
	case 90:
	case 91:
		if (ActiveCommand != (code == 90 ? 3 : 4))
			return 0;
		ActiveCommand = -1;
		return 1;
	case 93:
		if (ActiveCommand != 7)
			return 0;
		ExitIronSight(250);
		return 1;
	case 95: return TheWorld ? TheWorld->cutsceneId : 0;
	case 96:
	{
		int n = 0;
		GameObject** enemies = TheWorld ? TheWorld->GetCharacterEnemies(this, n) : nullptr;
		for (int i = 0; enemies && i < n; ++i)
			if (enemies[i] && AsHostileCharacter(enemies[i]) && enemies[i]->GetTarget() == this)
				return 1;
		return 0;
	}
	case 97: return VisibleCount;
	case 98:
	{
		if (VisibleCount == 0)
			return 0;
		const float range = GetAttackRange();
		for (Character* c : Visibles)
			if (nearer(c, range))
				return 1;
		return 0;
	}
	case 99: return CurrentCoverZone != nullptr;
	case 100: return CurrentCoverZone && CoverPositionValid(CurrentCoverZone->Position);
	case 101: return CurrentCoverZone && CurrentCoverZone->IsPointInside(Position);
	case 102: return CurrentCoverZone && CurrentCoverZone->IsPointInside(Position) && CanExitCoverFront();
	case 103: return NextZoneIndex == 0;
	case 104: return EnteredZone;
	case 105:
	case 109: return 0;
	case 106: return Grenades;
	case 107:
		return CurrentAction == ACTION_NONE && !IsAttached() && !GrenadeInHand && Grenades >= 1 && TheWorld &&
			TheWorld->CountAvailableObject(FragGrenade) >= 2;
	case 108: return std::rand() % 100 < 15;
	case 110: return FlinchType >= 1;
	case 119: return 100;
	case 120: return FlashTimer >= 1;
	case 121: return ScriptedMode;
	case 122: return Crouched;
	case 124: return OnTurret;
	case 126: return OnTurret && EnemyTarget && TurretTargetInArc;
	case 127: return neitherStance;
	case 128: return neitherStance && TheWorld && TheWorld->GetTime() - LastMeleeTime >= 2001;
	case 129: return (BehaviourFlags & BEHAVIOUR_CROUCH) != 0;
	case 130: return (BehaviourFlags & BEHAVIOUR_STAND) != 0;
	case 131: return EnemyTarget && neitherStance && WaitDuration < CloseEnemyTime;
	case 132: return neitherStance && RoomActivationDepth >= 1;
	case 133: return IsAimedByMC();
	case 134: return IncomingGrenade != nullptr;
	case 135:
	{
		if (!player)
			return 0;
		SceneRoom* playerRoom = player->GetRoom();
		if (Room == playerRoom || player->IsObjInFront(this, QuarterTurn))
			return 0;
		return !(Room && playerRoom && Room->IsAdjacent(playerRoom, 1));
	}
	case 136: return weapon && weapon->OwnerValueE == 2;
	case 137: return weapon && weapon->OwnerValueE == 0;
	case 138: return weapon && weapon->OwnerValueE == 1;
	case 139: return weapon && weapon->OwnerValueF == 0;
	case 140: return weapon && weapon->OwnerValueF == 1;
	case 141: return weapon && weapon->IsReloadComplete();
	case 143: return TriggerPressed;
	case 144: return CurrentAction == ACTION_SHOOT;
	case 145: return CurrentAction == ACTION_MELEE;
	case 146: return CurrentAction == ACTION_RELOAD;
	case 147:
		return EnemyTarget && EnemyTarget->Type == TYPE_CHARACTER &&
			static_cast<Character*>(EnemyTarget)->CurrentAction == ACTION_RELOAD;
	case 148: return takeAction(CurrentAction >= 4 && CurrentAction <= 7);
	case 165: return CurrentAction == ACTION_GRAB_GRENADE || CurrentAction == ACTION_GRAB_FLASH_GRENADE;
	case 175: return IsInIronSight();
	case 176: return Mounted;
	case 198: return hitBy(LastHittingObject && LastHittingObject->Type == TYPE_GRENADE);
	case 200:
	{
		Character* second = SecondTarget && SecondTarget->Type == TYPE_CHARACTER ? static_cast<Character*>(SecondTarget)
																				 : nullptr;
		if (!second || (!IsInVisibles(second) && !IsInClose(second)))
			return 0;
		GameObject* hit = GetLasCollisionResult(second, 0).object;
		return hit && hit->Type == TYPE_CHARACTER && (static_cast<Character*>(hit)->Faction & Faction) != 0;
	}
	case 208:
		if (!weapon)
			return 0;
		if (weapon->GetMetatype() == RocketLauncher)
			return !HasRocketInHand();
		return weapon->GetAmmo() <= 0;
	case 209: return GetWeaponAmmo();
	case 211: return weapon && weapon->GetAmmoType() >= 0 ? GetAmmo(weapon->GetAmmoType()) : 0;
	default: break;
	}
	if (code >= 111 && code <= 114)
		return FlinchType == code - 110;
	if (code >= 115 && code <= 118)
		return DeathType == code - 114;
	if (code >= 149 && code <= 152)
		return takeAction(CurrentAction == code - 145);
	if (code >= 160 && code <= 171 && code != 165 && code != 169)
	{
		// actions 8, 13 to 16, then 10, 12, 17 to 19
		static const int actions[12] = {8, 13, 14, 15, 16, -1, 10, 12, 17, -1, 18, 19};
		return CurrentAction == actions[code - 160];
	}
	if (code >= 177 && code <= 183)
	{
		static const int metatypes[7] = {2464, 2462, 2474, 2475, 2466, 2465, RocketLauncher};
		return weapon && weapon->GetMetatype() == metatypes[code - 177];
	}
	if (code >= 192 && code <= 197)
	{
		static const int metatypes[6] = {2464, 2462, 2474, 2466, 2465, RocketLauncher};
		return hitBy(hitterMetatype() == metatypes[code - 192]);
	}
	if (code >= 213 && code <= 217)
		return SyncState && ((SyncState[9] >> 5) & 7) == code - 212;
	return GameObject::SA_CheckCondition(state, code);
}
