#include "game/objects/Character.h"

#include "engine/core/ruvMath.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/hud/Hud.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/AnimScript.h"
#include "game/objects/AwarenessManager.h"
#include "game/objects/CoverZone.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/SpawnPoint.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>

using ruv::core::truncToS32;
using ruv::core::vector3df;

namespace
{

constexpr int SniperWorld = 2573;
constexpr int TrophyVictim = 932;
constexpr int VictimTrophy = 23;

} // namespace

bool Character::DamageHealth(GameObject* attacker, float damage, bool headShot, bool forced)
{
	if (WorldSynchronizer* sync = GetMatchSync())
	{
		int kind = headShot ? 1 : 0;
		if (attacker && attacker->IsGrenade())
		{
			attacker = static_cast<Grenade*>(attacker)->Thrower;
			kind = 2;
		}
		else if (attacker && attacker->GetType() == TYPE_ROCKET)
		{
			attacker = static_cast<Rocket*>(attacker)->Shooter;
			kind = 3;
		}
		if (!sync->RequestHit(*this, attacker, damage, kind))
			return false;
		if (sync->IsServer())
			HitKind = kind;
	}
	if (!forced && PlayerFlag && ScriptedMode)
		return false;
	if (attacker && AttackerCount < MaxAttackers)
		Attackers[AttackerCount++] = attacker;
	if (PlayerFlag && OnTurret && attacker && attacker->IsGrenade())
		damage = damage * 40 / 100;
	if (damage <= 0)
		return false;
	Character* attackerCharacter =
		attacker && attacker->GetType() == TYPE_CHARACTER ? static_cast<Character*>(attacker) : nullptr;
	if (attacker)
	{
		LastAttacker = attacker;
		WasHit = true;
		LastHittingObject = attackerCharacter ? attackerCharacter->GetCurrentWeapon() : attacker;
		if (attackerCharacter && AwarenessLevel <= 2)
		{
			if (!AlarmSource ||
				attacker->GetPosition().getDistanceFromSQ(Position) <
					AlarmSource->GetPosition().getDistanceFromSQ(Position))
				AlarmSource = attackerCharacter;
			// a hit is as good as a sighting: this one and its room fight
			if (AwarenessManager* awareness = TheWorld ? TheWorld->GetAwarenessManager() : nullptr)
				awareness->UpdateRoomAwareness(this, 3);
		}
		if (PlayerFlag)
		{
			if (attacker->GetMetatype() == FragGrenade)
			{
				SlowMotionTimer = 2500;
				if (TheWorld)
					TheWorld->SetSpeedFactor(0.5f);
				PlaySound(GrenadeHitSound, false, false);
			}
			else if (SyncState && HitKind == 2)
				PlaySound(GrenadeHitSound, false, false);
		}
	}
	RegenerationTimer = RegenerationDelay;
	if (BehaviourFlags & BEHAVIOUR_DAMAGEABLE)
		Health -= damage;
	if (PlayerFlag)
	{
		if (Hud* h = GetHud())
			h->StopActionMeter();
		if ((GameSettings::GetInstance()->GetGodState() || ScriptedMode) && Health <= 1)
			Health = 1;
	}
	else
		// damage and health come from records and scripts: a plain cast may not hold them
		SelectDieDir(attacker, truncToS32(damage));

	if (attackerCharacter && !OnTurret && !ScriptedMode)
	{
		if (attackerCharacter->CurrentAction == ACTION_MELEE)
		{
			if (Flags & FLAG_SHOOTABLE)
				FlinchType = FlinchType > 4 ? FlinchType : 4;
		}
		else if (!PlayerFlag && FlinchResistance >= 0)
		{
			Weapon* w = attackerCharacter->GetCurrentWeapon();
			if (w)
			{
				// two record values: their product is formed in 64 bits, then clamped
				const int threshold =
					ruv::core::clampToS32((long long)FlinchResistance * (100LL - w->OwnerValueD) / 100);
				if (std::rand() % 100 >= threshold)
				{
					const int strength = damage > 20 ? 3 : damage > 10 ? 2 : 1;
					if ((Flags & FLAG_SHOOTABLE) && strength > FlinchType)
						FlinchType = strength;
				}
			}
		}
	}
	if (ShowHealthBar && DisplayName)
		if (Hud* h = GetHud())
			h->UpdateCharaterHealthBar(this);
	if (truncToS32(Health) > 0)
		return false;

	// death
	Health = 0;
	if (attacker)
		attacker->IncKills(this, headShot);
	LevelStats* stats = TheWorld ? &TheWorld->GetStats() : nullptr;
	if (!PlayerFlag && stats)
	{
		Character* player = TheWorld->GetMainCharacter();
		Weapon* w = player ? player->GetCurrentWeapon() : nullptr;
		if (attacker && attacker == player && Gameplay::s_instance && Gameplay::s_instance->WorldToLoad == SniperWorld &&
			w && w->GetWeaponId() == 5)
			stats->IncSniperKillsWithOneMagazine();
		if (FlashTimer > 0)
			stats->IncFlashKills();
	}
	if (GetMetatype() == TrophyVictim && !GameSettings::GetInstance()->IsTrophyUnlocked(VictimTrophy))
		GameSettings::GetInstance()->UnlockTrophy(VictimTrophy);
	if (headShot)
	{
		SetDeathType(4);
		if (stats && attacker && attacker->IsMainCharacter())
			stats->IncHeadShots();
	}
	else
		SetDeathType(damage > 70 ? 3 : damage > 11 ? 2 : 1);
	// the dead give their cover spot back, or the zone stays full of them
	if (CurrentCoverZone)
		CurrentCoverZone->FreeCoverSpot(this);
	CurrentCoverZone = nullptr;
	ResetAll();
	if (PlayerFlag)
	{
		if (TheWorld)
			TheWorld->SetFailTextId(0);
		Gameplay* play = Gameplay::s_instance;
		if (play && play->GetChapterIndexForWorld(play->WorldToLoad) == 0)
			play->RestartWorld();
		else
		{
			SlowMotionTimer = 2500;
			if (TheWorld)
				TheWorld->SetSpeedFactor(0.5f);
			if (SoundManager::s_instance)
				SoundManager::s_instance->PlayEx(PlayerDeathSound, nullptr, false, 1.0f, 2.0f, 0, false);
		}
	}
	return true;
}

void Character::ResetHP()
{
	Health = (float)MaxHealth;
	WasHit = false;
	LastAttacker = LastHittingObject = nullptr;
}

void Character::UpdateHealth(int dt)
{
	RegenerationTimer -= (float)dt;
	if (RegenerationTimer <= 0)
	{
		RegenerationTimer = 0;
		WorldSynchronizer* sync = GetMatchSync();
		const bool allowed =
			!sync || (GameSettings::GetInstance()->MatchSettings.flags[1] && sync->IsServer());
		if (RegenerationRate > 0 && allowed && Health > 0 && Health < (float)MaxHealth)
		{
			Health += (float)dt * 0.001f * RegenerationRate;
			if (Health > (float)MaxHealth)
				Health = (float)MaxHealth;
		}
	}
	if (!PlayerFlag)
		return;
	int level = 0;
	// a maximum of 0 (a first match spawn) gives the normal level
	if (Health > 0 && MaxHealth > 0)
	{
		const int pct = truncToS32((double)Health * 100 / MaxHealth);
		level = pct < 30 ? 2 : pct < 60 ? 1 : 0;
	}
	if (level != HealthLevel)
	{
		if (level == 1)
		{
			StopSound(CriticalHealthSound);
			PlaySound(LowHealthSound, true, false);
		}
		else if (level == 2)
		{
			StopSound(LowHealthSound);
			PlaySound(CriticalHealthSound, true, false);
		}
		else
		{
			StopSound(LowHealthSound);
			StopSound(CriticalHealthSound);
		}
		HealthLevel = level;
	}
	SoundManager* sound = SoundManager::s_instance;
	if (GetMatchSync() && !GameSettings::GetInstance()->MatchSettings.flags[1] && sound && HealthLevel > 0)
	{
		const int id = HealthLevel == 1 ? LowHealthSound : CriticalHealthSound;
		if (sound->IsPlaying(id, false) && sound->GetPlayingTime(id) > 2000)
			sound->Stop(id, 1000);
	}
}

void Character::SelectDieDir(GameObject* attacker, int damage)
{
	const vector3df hit = attacker ? Position - attacker->GetPosition() : Position;
	const vector3df reference = GoalFloor != -1 ? ObjectiveRotation : Rotation;
	bool referenceFirst = false;
	const bool moving = (SprintTimer <= 1000 && TimeInMoveState > 0 && SpeedFactor > 0.5f) ||
		(MovementType != 0 && std::rand() % 2 == 0);
	if (damage < MaxHealth && moving)
	{
		if (!attacker || attacker->GetType() != TYPE_CHARACTER)
			referenceFirst = true;
		else if (Weapon* w = static_cast<Character*>(attacker)->GetCurrentWeapon())
			referenceFirst = w->OwnerValueD <= 90;
	}
	DieDirection[0] = referenceFirst ? reference : hit;
	DieDirection[1] = referenceFirst ? hit : reference;
}

void Character::StartBlood(bool onCamera)
{
	if (!TheWorld || !GameSettings::GetInstance()->Blood)
		return;
	GameObject* blood = TheWorld->GetAvailableObject(onCamera ? 13 : 12);
	if (!blood)
		return;
	vector3df base;
	CustomSceneManager* smgr = TheWorld->GetSceneManager();
	ruv::scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	if (onCamera && Arms && camera)
		base = camera->getAbsolutePosition();
	else if (onCamera && HeadDummy)
		base = HeadDummy->getAbsolutePosition() + vector3df(0, 15, 0);
	else
		// without camera or head the torso rule holds
		base = GetTorsoPosition();
	const float a = Rotation.Y + 1.5707963705062866f;
	if (onCamera && ((Arms && camera) || HeadDummy))
		base += vector3df(std::sin(a), 0, std::cos(a));
	else
	{
		const float r1 = (float)(std::rand() % 40 - 20), r2 = (float)(std::rand() % 40 - 20);
		base += vector3df(r1 * std::sin(a), r2, r1 * std::cos(a));
	}
	blood->SetPosition(base);
	blood->Respawn();
}

void Character::forgetHeld(GameObject*& held)
{
	if (!held)
		return;
	held->Detach(true);
	held->Unspawn();
	held = nullptr;
}

void Character::releaseTurretZone(bool fromUnspawn)
{
	GameObject* turret = TurretZoneInUse ? TurretZoneInUse->GetTarget() : nullptr;
	if (!fromUnspawn && Mounted)
	{
		TurretZoneInUse = nullptr;
		return;
	}
	if (!turret)
		return;
	CurrentAction = ACTION_NONE;
	if (PlayerFlag && !fromUnspawn)
		turret->Trigger(this, 0, nullptr);
	turret->Trigger(this, 0, nullptr);
	TurretZoneInUse->Activate(this, true);
	StartAction_ReleaseTurret(turret, fromUnspawn);
	if (PlayerFlag)
		ExitIronSight(0);
	OnTurret = false;
	if (MountedWeapon && MountedWeapon->GetType() == TYPE_TURRET)
		Rotation = static_cast<Turret*>(MountedWeapon)->GetTurretRotationY();
	if (!fromUnspawn || !Mounted)
		UpdateWeaponSpawn();
	TurretZoneInUse = nullptr;
}

void Character::ResetAll()
{
	if (TurretZoneInUse)
		releaseTurretZone(false);
	if (CurrentAction == ACTION_SHOOT || CurrentAction == ACTION_MELEE)
		CurrentAction = ACTION_NONE;
	else if (IsPerformingAction_GrabGrenade())
	{
		// the HUD's grenade aim is the player's: another character's reset leaves it alone
		if (Hud* h = PlayerFlag ? GetHud() : nullptr)
			h->ReleaseGrenade();
		if (PlayerFlag && GrenadeInHand)
			GrenadeInHand->ProcessScriptInstruction(120, FLAG_OVERLAY);
		forgetHeld(GrenadeInHand);
		CurrentAction = ACTION_NONE;
	}
	Target = nullptr;
	EnemyTarget = SecondTarget = nullptr;
	Health = 0;
	TargetChanged = true;
	IncomingGrenade = nullptr;
	RemoveFromProximityLists();
	AttackerCount = 0;
	for (GameObject*& a : Attackers)
		a = nullptr;
	EnemyInMelee = nullptr;
	SlowMotionTimer = 0;
	forgetHeld(RocketInHand);
	if (PlayerFlag)
	{
		StopSound(LowHealthSound);
		StopSound(CriticalHealthSound);
		// without arms the camera stays where it is
		CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr;
		if (!Mounted && Arms && FirstPersonCamera && smgr)
			smgr->setActiveCamera(FirstPersonCamera);
	}
	if (!Arms)
		if (Weapon* w = GetCurrentWeapon())
			w->SwitchToDefaultAnim();
	CurrentAction = ACTION_NONE;
}

void Character::Unspawn()
{
	if (Owner && Owner->GetType() == TYPE_SPAWN_POINT)
		static_cast<SpawnPoint*>(Owner)->DecSpawnedObjects(this);
	if (TurretZoneInUse)
		releaseTurretZone(true);
	RemoveFromProximityLists();
	CurrentWeaponSlot = -1;
	IncomingGrenade = nullptr;
	GameObject::Unspawn();
}

bool Character::RespawnCharacter()
{
	WorldSynchronizer* sync = GetMatchSync();
	if (sync && MaxHealth > 0 && !sync->RequestRespawn(*this))
		return false;
	// the class chosen is the pending respawn: once back, the next death waits for a choice again
	if (sync && PlayerFlag)
		Gameplay::s_instance->ClassChosen = false;
	Validate3DObject();
	ResetAll();
	ScriptedMode = false;
	SprintTimer = 0;
	ActiveCommand = -1;
	FlashTimer = 0;
	DeathType = FlinchType = 0;
	WasHit = false;
	LastAttacker = LastHittingObject = nullptr;
	Crouched = false;
	if (PlayerFlag)
	{
		if (Hud* h = GetHud())
			h->SetCrouchAnim(false);
	}
	else if (Owner && Owner->GetType() == TYPE_SPAWN_POINT)
	{
		SpawnedAtSpawnPoint = true;
		PlacedInLevel = false;
	}
	else
	{
		SpawnedAtSpawnPoint = false;
		PlacedInLevel = true;
	}
	Health = (float)MaxHealth;
	DisplayedHeading = Rotation.Y;
	AwarenessTimer = PlayerFlag ? 100 : std::rand() % 500;
	GameObject::Respawn();
	if (WeaponCount > 0)
	{
		// the first unlocked slot from 0 upward; none unlocked leaves empty hands
		CurrentWeaponSlot = -1;
		for (int i = 0; i < WeaponCount; ++i)
			if (UnlockedFlags && UnlockedFlags[i])
			{
				CurrentWeaponSlot = i;
				break;
			}
	}
	if (Weapon* w = GetCurrentWeapon())
		w->Validate3DObject();
	if (sync)
		for (int i = 0; i < WeaponCount; ++i)
			if (Weapons[i] && !Weapons[i]->IsUnspawned())
				Weapons[i]->Unspawn();
	UpdateWeaponSpawn();
	FollowingPath = false;
	SnapOnFloor();
	ResetPerception();
	EnemyTarget = SecondTarget = nullptr;
	ClearAttackers();
	GrenadeInHand = nullptr;
	InCoverSpot = WasInCoverSpot = false;
	BehaviourFlags = InitialBehaviourFlags;
	if (HeldProp)
		HeldProp->SetVisible(false);
	if (PlayerFlag)
	{
		CurrentAction = ACTION_NONE;
		TriggerPressed = false;
		if (TheWorld)
			TheWorld->OnMCRespawn();
		if (sync)
			SetMultiPlayerWeaponsAvailable(GameSettings::GetInstance()->MultiplayerClass, true);
	}
	if (sync && MaxHealth > 0)
		sync->OnPlayerRespawn(*this);
	return true;
}

void Character::MPFirstSpawn()
{
	const int saved = MaxHealth;
	MaxHealth = 0;
	RespawnCharacter();
	MaxHealth = saved;
	SetVisible(false);
}

void Character::placeOnFloorAgain()
{
	InitFloor();
	if (!ScriptedMode)
		SnapOnFloor();
	InitRoom();
}

void Character::OnMCRespawn()
{
	if (SpawnTime == 0 && LastUpdateTime == 0)
		return;
	const bool aliveAtCheckPoint = (SavedFlags & FLAG_CHECKPOINT_RESTORED) != 0;
	auto restore = [&]() {
		Position = SavedPosition;
		Rotation = SavedRotation;
		if (!PlayerFlag && PlacedInLevel)
			Health = HealthAtCheckPoint;
		const bool wasVisible = IsVisible();
		Flags = SavedFlags;
		Target = SavedTarget;
		TargetListIndex = SavedTargetListIndex;
		TriggerBits = SavedTriggerBits;
		if (wasVisible != IsVisible())
			NeedsSync();
		ScriptedMode = ScriptedModeAtCheckPoint;
		RestoreStateToCheckPoint();
		if (SavedAnim >= 0 && Model)
			SwitchAnim(SavedAnim, 0, true);
		if (!PlayerFlag && OnTurret && !OnTurretAtCheckPoint && TurretZoneInUse)
		{
			GameObject* turret = TurretZoneInUse->GetTarget();
			CurrentAction = ACTION_NONE;
			if (turret)
			{
				turret->Trigger(this, 0, nullptr);
				TurretZoneInUse->Activate(this, true);
				StartAction_ReleaseTurret(turret, false);
			}
			PerformAction_ReleaseTurret(0);
			TurretZoneInUse = nullptr;
		}
		OnTurret = OnTurretAtCheckPoint;
		if (!IsUnspawned())
			placeOnFloorAgain();
	};
	auto killAndUnspawn = [&]() {
		DamageHealth(this, Health, false, false);
		Unspawn();
	};
	if (PlacedInLevel)
	{
		Health = (float)MaxHealth;
		if (aliveAtCheckPoint)
			restore();
		else
		{
			Position = InitialPosition;
			Rotation = InitialRotation;
			RespawnCharacter();
		}
		return;
	}
	if (aliveAtCheckPoint)
	{
		Health = (float)MaxHealth;
		restore();
		if (IsUnspawned())
			killAndUnspawn();
	}
	else
		killAndUnspawn();
}
