// The script instructions a character executes itself; the others go to the object base.
#include "engine/core/ruvMath.h"
#include "engine/scene/ISceneNode.h"
#include "game/objects/Character.h"
#include "game/objects/CoverZone.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/world/LevelStats.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using ruv::core::vector3df;

namespace
{

constexpr double RadToDeg = 180.0 / 3.14159265358979323846;

//! The heading that faces a point from a position.
float headingToward(const vector3df& from, const vector3df& to)
{
	return (float)(std::atan2((double)(to.Z - from.Z), (double)(to.X - from.X)) - 1.5707963705062866);
}

} // namespace

void Character::SetScriptGoal(const vector3df& point)
{
	// searched from the torso's height above the point, so that the floor the point lies on is found
	vector3df start = point;
	start.Y += GetTorsoPosition().Y - Position.Y;
	const PhysicalMap::CollisionResult floor = CollideSafeFloor(start, nullptr, -1);
	GoalFloor = floor.floor >= 0 ? floor.floor : FloorResult.floor;
	GoalPosition = point;
	ActiveCommand = 0;
	Target = nullptr;
}

// The arms' part of the instructions.
void Character::ScriptSnapArms(bool level)
{
	if (!Arms)
		return;
	if (!level)
	{
		// a new heading only: the arms take the character's rotation
		Arms->Rotation = Rotation;
		return;
	}
	// joining the target: the look straightens and the rig snaps to the character
	Arms->Pitch = 0;
	Arms->SnapThisToOwner();
}
int Character::ScriptArmsTotalRotation(FPArms* arms, bool aboutY)
{
	if (!arms)
		return 0;
	return aboutY ? arms->GetTotalYRotation() : arms->GetTotalXRotation();
}
void Character::ScriptArmsRotationCheck(FPArms* arms, bool on)
{
	if (arms)
		arms->RotationCheck(on);
}
void Character::ScriptArmsShake(FPArms* arms, int code, int arg)
{
	if (!arms)
		return;
	if (code == 266)
		arms->Shake(arg);
	else if (code == 267)
		arms->StartShake(arg);
	else if (code == 268)
		arms->StopShake();
}

void Character::ProcessScriptInstruction(int code, int arg)
{
	Weapon* weapon = GetWeaponInHand();
	Character* targetCharacter = Target && Target->Type == TYPE_CHARACTER ? static_cast<Character*>(Target) : nullptr;
	switch (code)
	{
	case 69:
	{
		if (!targetCharacter)
			return;
		int damage = arg ? arg : Damage;
		if (!damage)
			damage = weapon ? weapon->GetDamage() : 0;
		if (targetCharacter->DamageHealth(this, (float)damage, false, false))
		{
			if (EnemyTarget)
				TargetChanged = true;
			EnemyTarget = nullptr;
			SecondTarget = nullptr;
		}
		return;
	}
	case 73:
		if ((float)arg >= Health)
			Health = (float)arg;
		else
			DamageHealth(nullptr, Health - (float)arg, false, false);
		return;
	case 74:
		// without a target there is nothing to face
		if (!Target)
			return;
		Rotation.Y = headingToward(Position, Target->Position);
		ScriptSnapArms(false);
		return;
	case 75:
		if (AlarmSource)
			FaceObject(AlarmSource);
		return;
	case 76:
		if (EnemyTarget)
			Rotation.Y = headingToward(Position, EnemyTarget->Position);
		return;
	case 77: TestReachability(Target); return;
	case 79:
		if (EnemyTarget && EnemyTarget->Type == TYPE_CHARACTER)
			EnemyTarget->DamageAllHealth(this);
		return;
	case 85:
	{
		if (!TheWorld)
			return;
		const vector3df at = GetBellyPosition();
		if (GameObject* o = TheWorld->GetAvailableObject(arg))
		{
			o->Position = at;
			o->Respawn();
			return;
		}
		// a metatype that makes nothing spawns nothing
		GameObject* o = TheWorld->GetObjects() ? TheWorld->GetObjects()->SpawnGameObject(arg, this) : nullptr;
		if (!o)
			return;
		o->Position = at;
		o->Initialize();
		return;
	}
	case 94:
		if (!IsMatchRunning())
			GoToCheckPoint();
		return;
	case 117:
		EnemyTarget = nullptr;
		SecondTarget = nullptr;
		return;
	case 118: IncomingGrenade = nullptr; return;
	case 124: BehaviourFlags |= arg; return;
	case 125: BehaviourFlags &= ~arg; return;
	case 128:
	{
		float distance = -1;
		if (CloseEnemyPresent)
			distance = (float)CloseShootDistance;
		else
			CloseShootDistance = InitialCloseShootDistance;
		GameObject* enemy = GetClosestVisibleEnemy(distance);
		if (!enemy)
			return;
		if (MovementType == 3 && enemy->MarkerKind != 1 && enemy->MarkerKind != 3)
			SetMovementType(enemy->MarkerKind);
		if (enemy != EnemyTarget)
			TargetChanged = true;
		EnemyTarget = enemy;
		if (!OnTurret)
			FaceObject(enemy);
		return;
	}
	case 129:
	{
		GameObject* to = EnemyTarget ? EnemyTarget : SecondTarget ? SecondTarget : AlarmSource;
		if (!to)
			return;
		const float a = headingToward(Position, to->Position);
		const int r = std::rand() % 200;
		const vector3df point =
			to->Position + vector3df((float)r * std::sin(a), 0, (float)(300 - r) * std::cos(a));
		const bool changed = (to->MarkerKind != 1 && to->MarkerKind != MovementType) || MovementType != 0;
		MovementType = 0;
		if (changed)
			MovementTypeChanged = true;
		SetScriptGoal(point);
		return;
	}
	case 131:
	case 132:
	{
		if (MovementType == 3)
			SetMovementType(0);
		vector3df offset;
		if (code == 132)
			offset = vector3df((float)(std::rand() % 200 - 100), 0, -100);
		else if (IncomingGrenade)
			offset = vector3df((float)(std::rand() % 50 - 50), 0, (float)-(std::rand() % 20));
		else
			offset = vector3df(std::rand() % 2 ? -200.0f : 200.0f, 0, 0);
		offset.rotateXZBy(Rotation.Y * RadToDeg);
		SetScriptGoal(Position + offset);
		if (code == 131)
		{
			SetMovementType(4);
			return;
		}
		if (TestReachability(nullptr))
		{
			WaitDuration = 1000;
			SetMovementType(0);
		}
		else
			WaitDuration = 5000;
		CloseEnemyTime = 0;
		return;
	}
	case 130:
		if (TheWorld)
			Target = TheWorld->MP_GetRandomSpawnPoint(this);
		return;
	case 133: FindCover(); return;
	case 134: FindTurret(); return;
	case 135:
		if (!Target)
			return;
		Position = Target->Position;
		Rotation = Target->Rotation;
		UpdateFloor(false);
		if (arg == 0)
			SnapOnFloor();
		// a jump, which may be made from another object's script: the room follows at once, as
		// for a target brought here, and the weapon then takes the room it is carried into
		UpdateRoom(false);
		if (weapon)
		{
			weapon->Position = Position;
			weapon->Rotation = Rotation;
			weapon->UpdateRoom(false);
		}
		ScriptSnapArms(true);
		return;
	case 136:
		if (!Target)
			return;
		Target->Position = Position;
		Target->Rotation = Rotation;
		Target->UpdateFloor(false);
		Target->UpdateRoom(false);
		if (targetCharacter)
		{
			targetCharacter->SnapOnFloor();
			targetCharacter->ScriptSnapArms(true);
		}
		return;
	case 138:
		ScriptedMode = arg != 0;
		if (!arg)
			CurrentAction = ACTION_NONE;
		return;
	case 141:
	case 262:
	case 263: ActiveCommand = -1; return;
	case 144:
	case 145:
	{
		// a turret zone without a turret behind it mounts nothing
		GameObject* turret = TurretZoneInUse ? TurretZoneInUse->GetTarget() : nullptr;
		if (!turret)
			return;
		if (code == 144)
		{
			StartAction_GrabTurret(turret);
			PerformAction_GrabTurret(0);
		}
		else
		{
			StartAction_ReleaseTurret(turret, true);
			PerformAction_ReleaseTurret(0);
		}
		return;
	}
	case 151: SetMovementType(arg); return;
	case 157:
		if (SoundCount > 0 && Sounds)
			PlaySound(Sounds[std::rand() % SoundCount], false, false);
		return;
	case 158: RespawnCharacter(); return;
	case 171:
	{
		if (!HeldProp)
			return;
		HeldProp->SetVisible(true);
		SceneObject* model = HeldProp->GetModel();
		const char* name = model && model->root ? model->root->getName() : nullptr;
		if (model && name)
		{
			// bounded: a long model name is cut, never written past the buffer
			char anim[128];
			std::snprintf(anim, sizeof anim, "%s%s", name, "_bdae");
			HeldProp->StateAnim = model->FindAnim(anim);
			HeldProp->SwitchAnim(HeldProp->StateAnim, 0, true);
		}
		if (weapon)
			weapon->SetVisible(false);
		return;
	}
	case 172:
		if (HeldProp)
		{
			HeldProp->SetVisible(false);
			HeldProp->SwitchAnim(-1, 0, true);
		}
		if (weapon)
			weapon->SetVisible(true);
		return;
	case 222:
		if (EnemyTarget)
			AimEnemy();
		return;
	case 223: TargetChanged = true; return;
	case 224: TriggerPressed = true; return;
	case 225: StartAction_Reload(); return;
	case 226:
		if (CurrentAction == ACTION_NONE)
			CurrentAction = ACTION_SHOOT;
		return;
	case 227: StartAction_ThrowGrenade(nullptr); return;
	case 228: StartAction_Melee(); return;
	case 229: StartAction_SwitchWeapon(); return;
	case 230:
		if (Target)
			StartAction_ReleaseTurret(Target, true);
		return;
	case 231:
		if (weapon)
			PerformAction_Shoot();
		return;
	case 232: PerformAction_Melee(); return;
	case 233:
	{
		if (!weapon)
			return;
		// magazine and its size come from the record: the room left and the refill are taken wide
		const int m = weapon->GetAmmo();
		const int taken =
			TakeAmmo(weapon->GetAmmoType(), arg > 0 ? arg : ruv::core::clampToS32((long long)weapon->GetMaxAmmo() - m));
		weapon->SetAmmo(ruv::core::clampToS32((long long)m + taken));
		if (PlayerFlag && weapon->GetWeaponId() == 5 && TheWorld)
			TheWorld->GetStats().sniperKillsWithOneMagazine = 0;
		return;
	}
	case 234: PerformAction_SwitchWeapon(); return;
	case 235: PerformAction_SwapWeapon(); return;
	case 236: PerformAction_ReceiveWeapon(); return;
	case 237: PerformAction_GrabTurret(arg); return;
	case 238: PerformAction_ReleaseTurret(arg); return;
	case 239: PerformAction_ReleaseGrenade(); return;
	case 240: endAction(ACTION_MELEE); return;
	case 241: endAction(ACTION_SHOOT); return;
	case 242: endAction(ACTION_RELOAD); return;
	case 243: endAction(ACTION_SWITCH_WEAPON); return;
	case 246: endAction(ACTION_THROW_GRENADE); return;
	case 247: endAction(ACTION_RELEASE_TURRET); return;
	case 244:
	case 245:
		if (CurrentAction == (code == 244 ? ACTION_SWAP_WEAPON : ACTION_RECEIVE_WEAPON))
		{
			PendingWeaponSlot = -1;
			CurrentAction = ACTION_NONE;
		}
		return;
	case 248: EndAction_GrabTurret(); return;
	case 249: CurrentAction = ACTION_NONE; return;
	case 252: PerformAction_SwitchHand(arg == 1); return;
	case 253: Crouch(); return;
	case 254: Stand(); return;
	case 255:
		if (!PlayerFlag && weapon)
			PerformAction_DropCurrentWeapon();
		return;
	case 256:
		if (!PlayerFlag && !weapon)
			PerformAction_GrabCurrentWeapon();
		return;
	case 257: DropGift(); return;
	case 258: TakeCover(); return;
	case 259:
		if (PlayerFlag)
		{
			ExitCover();
			return;
		}
		if (!CurrentCoverZone)
			return;
		CurrentCoverZone->FreeCoverSpot(this);
		if (Target == CurrentCoverZone)
			Target = nullptr;
		CurrentCoverZone = nullptr;
		return;
	case 264: FlinchType = 0; return;
	default: break;
	}
	GameObject::ProcessScriptInstruction(code, arg);
}
