#include "game/objects/Character.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "game/hud/Hud.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/CoverZone.h"
#include "game/objects/MoveState.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/GameObjectState.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "game/world/CustomCameraSceneNode.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using ruv::core::vector3df;

namespace
{

constexpr int MoveStateType = 17;

int stateType(const StateAutomat::State& state)
{
	return state.Record ? state.Record->type : -1;
}

//! A list of at most MaxListLength ints that the data holds.
bool readList(DataStream& in, int& count, int*& list)
{
	const int n = in.Peek4();
	if (n < 0 || n > Structs::Character::MaxListLength)
	{
		count = 0;
		return false;
	}
	return in.ReadAndAllocateIntList(count, list);
}

//! Pads a list to n entries of fill, so that fixed tables are always indexable.
bool padList(int& count, int*& list, int n, int fill)
{
	if (count >= n)
		return true;
	int* padded = (int*)CustomAlloc((unsigned)n * 4);
	if (!padded)
		return false;
	for (int i = 0; i < n; ++i)
		padded[i] = i < count ? list[i] : fill;
	CustomFree(list);
	list = padded;
	count = n;
	return true;
}

int* newInts(int n, int fill)
{
	if (n <= 0)
		return nullptr;
	int* p = (int*)CustomAlloc((unsigned)n * 4);
	if (p)
		for (int i = 0; i < n; ++i)
			p[i] = fill;
	return p;
}

} // namespace

// ---- the record

bool Structs::Character::Read(DataStream& in)
{
	Free();
	if (!basic.Read(in))
		return false;
	bool ok = true;
	auto integer = [&]() { return ok && in.Remaining() >= 4 ? in.ReadInt() : (ok = false, 0); };
	aimPrecision = integer();
	textureVariant = integer();
	ok = ok && readList(in, ammoCount, ammo);
	armsMetatype = integer();
	ownAttackRange = integer();
	autoLockMinDistance = integer();
	autoLockZoneScale = integer();
	behaviourFlags = integer();
	ok = ok && in.ReadAndAllocateText(displayName);
	closeShootDistance = integer();
	ok = ok && readList(in, soundCount, sounds);
	factionMask = integer();
	flashGrenades = integer();
	flinchResistance = integer();
	ok = ok && readList(in, giftCount, gifts);
	grenades = integer();
	health = integer();
	ok = ok && readList(in, healthByDifficultyCount, healthByDifficulty);
	regenerationDelay = integer();
	regenerationRate = integer();
	ok = ok && readList(in, maxAmmoCount, maxAmmo);
	maxFlashGrenades = integer();
	maxGrenades = integer();
	roomActivationDepth = integer();
	ok = ok && readList(in, variationCount, variations);
	fieldOfView = integer();
	visionDistance = integer();
	autoShootChance = integer();
	availableWeaponCount = integer();
	coverAdjacencyDepth = integer();
	showHealthBar = integer();
	propMetatype = integer();
	mountedWeaponMetatype = integer();
	ok = ok && readList(in, weaponCount, weapons);
	// the tables the character indexes by type are always whole
	ok = ok && padList(ammoCount, ammo, ::Character::AmmoTypes, -1) &&
		padList(maxAmmoCount, maxAmmo, ::Character::AmmoTypes, -1) && padList(variationCount, variations, 3, 0);
	if (!ok)
		Free();
	return ok;
}

void Structs::Character::Free()
{
	basic.Free();
	for (int** list : {&ammo, &sounds, &gifts, &healthByDifficulty, &maxAmmo, &variations, &weapons})
	{
		CustomFree(*list);
		*list = nullptr;
	}
	ammoCount = soundCount = giftCount = healthByDifficultyCount = maxAmmoCount = variationCount = weaponCount = 0;
	CustomFree(displayName);
	displayName = nullptr;
}

// ---- construction

Character::Character(GameObject* owner, World& world) : GameObject(TYPE_CHARACTER, owner, world)
{
	for (int& t : InRangeTimers)
		t = std::rand() % 500;
}

Character::Character(World* world) : GameObject(TYPE_CHARACTER, world)
{
	for (int& t : InRangeTimers)
		t = std::rand() % 500;
}

Character::~Character()
{
	if (FirstPersonCamera)
	{
		FirstPersonCamera->remove();
		FirstPersonCamera->drop();
	}
	freeArrays();
	CustomFree(DisplayName);
	if (PendingRecord)
	{
		PendingRecord->Free();
		delete PendingRecord;
	}
}

void Character::freeArrays()
{
	CustomFree(Weapons);
	Weapons = nullptr;
	for (int** list : {&Ammo, &MaxAmmo, &CheckPointAmmo, &CheckPointWeaponAmmo, &CheckPointUnlockedFlags, &Gifts,
			 &Sounds, &UnlockedFlags})
	{
		CustomFree(*list);
		*list = nullptr;
	}
	WeaponCount = GiftCount = SoundCount = 0;
}

void Character::SetCharacterName(const char* text)
{
	CustomFree(DisplayName);
	DisplayName = nullptr;
	if (!text)
		return;
	const size_t n = std::strlen(text);
	DisplayName = (char*)CustomAlloc((unsigned)n + 1);
	if (DisplayName)
		std::memcpy(DisplayName, text, n + 1);
}

// ---- loading

bool Character::ReadCharacter(DataStream& in, Structs::GameObjectBasic& basic)
{
	// the manager frees basic when the read fails: it holds nothing then
	std::memset(&basic, 0, sizeof(basic));
	Structs::Character* record = new Structs::Character();
	if (!record->Read(in))
	{
		delete record;
		return false;
	}
	// the basic part goes through the manager's Load; the character part waits here for it
	basic = record->basic;
	std::memset(&record->basic, 0, sizeof(record->basic));
	if (PendingRecord)
	{
		PendingRecord->Free();
		delete PendingRecord;
	}
	PendingRecord = record;
	return true;
}

void Character::Load(Structs::GameObjectBasic& record)
{
	GameObject::Load(record);
	if (!PendingRecord)
		return;
	Structs::Character* r = PendingRecord;
	PendingRecord = nullptr;
	Load(*r);
	r->Free();
	delete r;
}

void Character::Load(Structs::Character& record)
{
	if (record.basic.name || record.basic.type)
		GameObject::Load(record.basic);
	SavedPosition = Position;
	SavedRotation = Rotation;
	freeArrays();

	Faction = record.factionMask;
	ShowHealthBar = record.showHealthBar != 0;
	Health = (float)record.health;
	RegenerationRate = (float)record.regenerationRate;
	InitialCloseShootDistance = CloseShootDistance = record.closeShootDistance;
	OwnAttackRange = record.ownAttackRange;
	AutoShootChance = record.autoShootChance;
	RegenerationDelay = (float)record.regenerationDelay;
	for (int i = 0; i < 3; ++i)
		Variations[i] = i < record.variationCount ? record.variations[i] : 0;
	if (record.healthByDifficultyCount > 0)
	{
		const int difficulty = GameSettings::GetInstance()->Difficulty;
		// a difficulty past the list keeps the record's health
		if (difficulty >= 0 && difficulty < record.healthByDifficultyCount)
			Health = (float)record.healthByDifficulty[difficulty];
	}
	// a record's health is outside data: a negative one is a dead character, and a huge one must
	// stay an int after the difficulty's scaling (at most 190 %)
	if (Health < 0)
		Health = 0;
	else if (Health > (float)MaxRecordHealth)
		Health = (float)MaxRecordHealth;
	MaxHealth = (int)Health;
	BehaviourFlags = InitialBehaviourFlags = record.behaviourFlags;

	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	auto spawn = [&](int metatype) -> GameObject* {
		GameObject* o = objects ? objects->SpawnGameObject(metatype, this) : nullptr;
		if (o)
			o->SetPosition(Position);
		return o;
	};
	PlayerFlag = record.armsMetatype != -1;
	// a metatype of another kind gives no arms
	if (record.armsMetatype != -1)
		if (GameObject* a = spawn(record.armsMetatype))
			Arms = a->GetType() == TYPE_FP_ARMS ? static_cast<FPArms*>(a) : nullptr;

	WeaponCount = record.weaponCount;
	if (WeaponCount > 0)
	{
		Weapons = (Weapon**)CustomAlloc((unsigned)WeaponCount * sizeof(Weapon*));
		if (!Weapons)
			WeaponCount = 0;
	}
	for (int i = 0; i < WeaponCount; ++i)
	{
		GameObject* o = spawn(record.weapons[i]);
		// a metatype that makes no weapon leaves its slot empty
		Weapons[i] = o && (o->GetType() == TYPE_WEAPON || o->GetType() == TYPE_TURRET) ? static_cast<Weapon*>(o)
																						: nullptr;
	}
	CurrentWeaponSlot = WeaponCount > 0 ? 0 : -1;
	UnlockedFlags = newInts(WeaponCount, 0);
	CheckPointUnlockedFlags = newInts(WeaponCount, 0);
	AvailableWeaponCount = CheckPointAvailableWeaponCount = record.availableWeaponCount;

	if (record.mountedWeaponMetatype >= 0)
	{
		GameObject* o = spawn(record.mountedWeaponMetatype);
		MountedWeapon = o && (o->GetType() == TYPE_WEAPON || o->GetType() == TYPE_TURRET) ? static_cast<Weapon*>(o)
																						   : nullptr;
	}
	if (record.propMetatype >= 0 && (HeldProp = spawn(record.propMetatype)) != nullptr)
	{
		if (Weapon* w = GetCurrentWeapon())
			w->SetVisible(false);
		HeldProp->AttachTo(Arms ? (GameObject*)Arms : this, "HandGunHold", nullptr, true);
	}

	Ammo = newInts(AmmoTypes, 0);
	MaxAmmo = newInts(AmmoTypes, 0);
	CheckPointAmmo = newInts(AmmoTypes, 0);
	CheckPointWeaponAmmo = newInts(WeaponCount, 0);
	if (Ammo && MaxAmmo && CheckPointAmmo)
		SetAvailableWeapons(record);

	Grenades = CheckPointGrenades = record.grenades;
	FlashGrenades = CheckPointFlashGrenades = record.flashGrenades;
	MaxGrenades = record.maxGrenades;
	MaxFlashGrenades = record.maxFlashGrenades;
	AimPrecision = (float)record.aimPrecision * 0.01f;
	FlinchResistance = record.flinchResistance;
	RoomActivationDepth = record.roomActivationDepth;
	// the record's least value would pass the int range
	CoverAdjacencyDepth = record.coverAdjacencyDepth > INT_MIN ? record.coverAdjacencyDepth - 1 : INT_MIN;

	ResolveStateAnims();

	if (PlayerFlag)
		PerceptionPeriod = 100;
	AwarenessTimer = PlayerFlag ? 100 : std::rand() % 500;

	if (record.giftCount > 0 && (Gifts = newInts(record.giftCount, 0)) != nullptr)
	{
		GiftCount = record.giftCount;
		std::memcpy(Gifts, record.gifts, (size_t)GiftCount * 4);
	}
	if (Model)
	{
		On3dObjectChanged();
		if (PlayerFlag)
			Model->SetMotionFilterEnabled(true);
	}

	AutoLockDistanceMin = record.autoLockMinDistance;
	AutoLockZoneScale = record.autoLockZoneScale;
	CustomFree(DisplayName);
	DisplayName = record.displayName;
	record.displayName = nullptr;
	VisionHalfAngle = (float)record.fieldOfView * 0.017453292f * 0.5f;
	VisionDistanceSq = (float)record.visionDistance;
	if (VisionDistanceSq >= 0)
		VisionDistanceSq *= VisionDistanceSq;

	if (record.soundCount > 0 && (Sounds = newInts(record.soundCount, 0)) != nullptr)
	{
		SoundCount = record.soundCount;
		std::memcpy(Sounds, record.sounds, (size_t)SoundCount * 4);
	}

	TextureVariant = record.textureVariant;
	if (TextureVariant == -2)
		TextureVariant = std::rand() & 3;
	else if (TextureVariant < 0)
		TextureVariant = std::rand() & 1;
	if (Model)
		Model->UpdateTex(TextureVariant);
}

void Character::Initialize()
{
	Validate3DObject();
	if (!PlayerFlag)
		for (int i = 0; i < 3; ++i)
		{
			const int v = Variations[i];
			if (v <= 0)
				continue;
			// a record's variation may be near the int range's end: the draw is formed in 64 bits
			const float f = (float)(100LL - v + std::rand() % (2LL * v)) / 100.0f;
			// the three base movement values of the object
			if (i == 0)
				AnimSpeed *= f;
			else if (i == 1)
				MotionScale *= f;
			else
				SpeedFactor *= f;
		}
	InitFloor();
	SnapOnFloor();
	GoalPosition = NextWaypoint = Position;
	DisplayedHeading = Rotation.Y;
	GameObject::Initialize();

	if (Target && Target->GetType() == TYPE_COVER_ZONE)
		PreferredCoverZone = static_cast<CoverZone*>(Target);
	else if (Target && Target->GetType() == TYPE_TRIGGER_ZONE && static_cast<TriggerZone*>(Target)->GetTurretFlag())
		TurretZoneFound = Target;

	const bool stand = (BehaviourFlags & BEHAVIOUR_STAND) != 0, crouch = (BehaviourFlags & BEHAVIOUR_CROUCH) != 0;
	const bool wasCrouched = Crouched;
	if (stand && !crouch && Crouched)
		Crouched = false;
	else if (crouch && !stand && !Crouched)
		Crouched = true;
	if (Crouched != wasCrouched)
	{
		CrouchChanged = true;
		Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
		if (PlayerFlag && hud)
			hud->SetCrouchAnim(Crouched);
		CurrentAction = ACTION_NONE;
	}

	if (HeldProp)
		HeldProp->SetVisible(false);
	UpdateWeaponSpawn();

	if ((BehaviourFlags & BEHAVIOUR_DIFFICULTY_HEALTH) && (PlayerFlag || !IsAllyCharacter()))
	{
		static const int player[4] = {125, 85, 70, 55}, others[4] = {100, 130, 160, 190};
		const int d = GameSettings::GetInstance()->Difficulty;
		if (d >= 0 && d < 4)
		{
			Health = Health * (float)(PlayerFlag ? player[d] : others[d]) / 100.0f;
			MaxHealth = (int)Health;
		}
	}
	HealthAtCheckPoint = Health;
	if (SoundManager* sound = SoundManager::s_instance)
		for (int i = 0; i < SoundCount; ++i)
			sound->LoadSound(Sounds[i]);
	if (Flags & FLAG_REMOTE)
		InitSlaveLegAnims();

	// the player looks through a camera of its own until its arms carry one
	// First-person arms: the player sees through its arms' camera when they carry one
	if (PlayerFlag && !FirstPersonCamera && Arms && Arms->GetCamera())
	{
		FirstPersonCamera = Arms->GetCamera();
		FirstPersonCamera->grab();
	}
	// end of first-person arms
	ruv::scene::ISceneManager* smgr = SceneObject::GetSceneManager();
	if (!PlayerFlag || FirstPersonCamera || !smgr)
		return;
	const vector3df eye = Position + vector3df(0, 50, 0);
	CustomCameraSceneNode* camera = new CustomCameraSceneNode(-1, eye, eye + vector3df(0, 0, 100));
	// the phone's screen is held sideways: the picture is turned as the portal culling expects
	camera->EnableProjectionCorrection();
	smgr->getRootSceneNode()->addChild(camera);
	camera->updateAbsolutePosition(false);
	// the character keeps its own reference: the scene may be cleared first
	FirstPersonCamera = camera;
}

// ---- per frame

namespace
{

//! The character's answers to what its weapons ask of their holder.
struct WeaponOwnerAnswers
{
	WeaponOwnerAnswers()
	{
		Weapon::OwnerQueries& q = Weapon::s_owner;
		q.IsCrouched = [](const GameObject* o) { return o->IsCrouched(); };
		q.IsWalking = [](const GameObject* o) { return o->IsWalking(); };
		q.IsRunning = [](const GameObject* o) { return o->IsRunning(); };
		q.IsInCoverSpot = [](const GameObject* o) { return o->IsInCoverSpot(); };
		q.IsOnTurret = [](const GameObject* o) { return o->IsOnTurret(); };
		q.GetFPArms = [](const GameObject* o) -> GameObject* { return o->GetFPArms(); };
		q.FPArmsHaveFocus = [](const GameObject* a) {
			return a->GetType() == GameObject::TYPE_FP_ARMS && static_cast<const FPArms*>(a)->HasCameraFocus();
		};
		q.GetAmmo = [](const GameObject* o, int type) {
			return o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<const Character*>(o)->GetAmmo(type) : 0;
		};
		q.GetCurrentTarget = [](const GameObject* o) -> GameObject* {
			return o->GetType() == GameObject::TYPE_CHARACTER ? static_cast<const Character*>(o)->EnemyTarget
															   : o->GetTarget();
		};
	}
} s_weaponOwnerAnswers;

//! What trigger zones and pickups ask of the player's character and of the HUD's action buttons.
class CharacterZoneServices : public ZoneServices
{
public:
	CharacterZoneServices() { ZoneServices::Register(this); }

	bool IsWeaponUnlocked(Character& c, int weaponId) override { return c.IsWeaponUnlocked(weaponId); }
	void ActivateActionButton(int code, int slot, int x) override
	{
		if (Hud* h = Character::GetHud())
			h->ActivateActionButton(code, slot, x);
	}
	void UpdateActionButton(int code, int slot, int x) override
	{
		if (Hud* h = Character::GetHud())
			h->UpdateActionButton(code, slot, x);
	}
	void DeactivateActionButton(int slot) override
	{
		if (Hud* h = Character::GetHud())
			h->DeactivateActionButton(slot);
	}
	void StartWeaponSwap(Character& c, TriggerZone& zone, int weaponId) override
	{
		c.Triggerer = &zone;
		c.StartAction_SwapWeapon(weaponId);
	}
	int GetWeaponSlotCount(Character& c) override { return c.WeaponCount; }
	int GetWeaponAmmoType(Character& c, int slot) override
	{
		Weapon* w = slot >= 0 && slot < c.WeaponCount && c.Weapons ? c.Weapons[slot] : nullptr;
		return w ? w->GetAmmoType() : -1;
	}
	bool IsIdWeaponUnlocked(Character& c, int slot) override { return c.IsIdWeaponUnlocked(slot); }
	void AddAmmo(Character& c, int type, int amount) override { c.AddAmmo(type, amount); }
	void AddGrenades(Character& c, int amount) override { c.AddGrenades(amount); }
	void AddFlashGrenades(Character& c, int amount) override { c.AddFlashGrenades(amount); }
	bool IsFullOfAmmo(Character& c, int type) override { return c.IsFullOfAmmo(type); }
	bool IsFullOfGrenade(Character& c, int kind) override { return c.IsFullOfGrenade(kind); }
};

// registered before the first level runs; a test may register its own set for a while
CharacterZoneServices s_characterZoneServices;

//! A live grenade near the player warns him on the HUD of the game running.
struct GrenadeWarning
{
	GrenadeWarning()
	{
		Grenade::s_warnInProximity = [](Grenade* grenade) {
			if (Hud* h = Character::GetHud())
				h->AddGrenadeInProximity(grenade);
		};
	}
} s_grenadeWarning;

} // namespace

Hud* Character::GetHud() { return Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr; }

WorldSynchronizer* Character::GetMatchSync() { return Gameplay::s_instance ? Gameplay::s_instance->m_sync : nullptr; }

Weapon* Character::GetCurrentWeapon() const
{
	if (OnTurret || Mounted)
		return MountedWeapon;
	return CurrentWeaponSlot >= 0 && CurrentWeaponSlot < WeaponCount && Weapons ? Weapons[CurrentWeaponSlot]
																				 : nullptr;
}

void Character::Update(int dt)
{
	Validate3DObject();
	Weapon* weapon = GetCurrentWeapon();
	if (weapon)
		weapon->Validate3DObject();
	CrouchChanged = Crouched != CrouchedLastFrame;
	CrouchedLastFrame = Crouched;
	if (Model)
	{
		Model->UpdateTex(TextureVariant);
		Model->SetMotionFilterEnabled(PlayerFlag || !ModelSynchronised);
	}
	ModelSynchronised = false;
	ModelDrawn = false;
	if (SlowMotionTimer > 0)
	{
		SlowMotionTimer -= dt;
		if (SlowMotionTimer <= 0 && TheWorld)
			TheWorld->SetSpeedFactor(1.0f);
	}
	if (IsRemote() && !IsVisible())
		return;
	if (IsRemote())
		UpdateSlaveLegAnim();

	GameObject::Update(dt);
	if (PlayerFlag && !ScriptedMode)
	{
		// the animation's motion was taken by the update above: here only the enemies' push
		MoveFromAnimationMotion(GetEnemiesPosModifier());
		if (weapon && CurrentAction != ACTION_SHOOT)
			weapon->ResetTraceCycle();
	}
	UpdateHealth(dt);
	UpdatePerception(dt);
	UpdateAim(dt);
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	if (!PlayerFlag)
	{
		if (EnemyTarget && CurrentAction == ACTION_SHOOT)
			Rotation.Y = std::atan2(EnemyTarget->GetPosition().Z - Position.Z,
							 EnemyTarget->GetPosition().X - Position.X) -
				1.5707963705062866f;
		else if ((BehaviourFlags & BEHAVIOUR_FACE_PLAYER) && player)
			Rotation.Y = std::atan2(player->GetPosition().Z - Position.Z, player->GetPosition().X - Position.X) -
				1.5707963705062866f;
		if (CloseEnemyPresent)
			CloseEnemyTime += dt;
		if (OnTurret && MountedWeapon && MountedWeapon->GetType() == TYPE_TURRET)
		{
			Turret* turret = static_cast<Turret*>(MountedWeapon);
			const float pi = 3.14159265f;
			float desired = EnemyTarget ? std::atan2(EnemyTarget->GetPosition().Z - Position.Z,
											  EnemyTarget->GetPosition().X - Position.X) -
					1.5707963705062866f
										: turret->GetTurretRotationY().Y;
			desired = std::remainder(desired, 2 * pi);
			const float centre = TurretSpot ? TurretSpot->GetInitialRotation().Y : turret->GetRotation().Y;
			const float arc = turret->GetMaxTotalSideRotation();
			const float delta = GetAngleDeltaRad(centre, desired);
			// a turret without a yaw limit turns all the way
			float yaw = centre + (arc < 0 ? delta : std::fmax(-arc, std::fmin(arc, delta)));
			TurretTargetInArc = std::fabs(GetAngleDeltaRad(yaw, desired)) <= 0.19634955f;
			turret->SetTurretYaw(yaw);
			const vector3df& t = turret->GetPosition();
			Position = vector3df(t.X + 105 * std::sin(yaw), t.Y, t.Z - 105 * std::cos(yaw));
			Rotation = vector3df(turret->GetRotation().X, yaw, turret->GetRotation().Z);
			SnapOnFloor();
		}
	}
	if (!ScriptedMode && !(PlayerFlag && OnTurret))
		SnapOnFloor();
	if (AlarmSource && AlarmSource->IsUnspawned())
		AlarmSource = nullptr;
	if (Room)
	{
		if (weapon)
			weapon->UpdateRoom(false);
		if (HeldProp && HeldProp->IsVisible())
			HeldProp->UpdateRoom(true);
	}
	if (!PlayerFlag && player && Room != player->GetRoom() && AwarenessLevel == 3)
	{
		if (Room && player->GetRoom() && RoomActivationDepth > 0 &&
			Room->IsAdjacent(player->GetRoom(), RoomActivationDepth))
			Room->Activate(this);
		else
			AwarenessLevel = 0;
	}
	TimeInMoveState += dt;
}

// ---- model hooks

void Character::Synchronize3dObject()
{
	const float heading = Rotation.Y;
	if (BehaviourFlags & BEHAVIOUR_SMOOTH_HEADING)
	{
		DisplayedHeading += 0.2f * GetAngleDeltaRad(DisplayedHeading, heading);
		Rotation.Y = DisplayedHeading;
	}
	GameObject::Synchronize3dObject();
	Rotation.Y = heading;
	ModelSynchronised = true;
}

void Character::On3dObjectChanged()
{
	GameObject::On3dObjectChanged();
	HeadDummy = FindDummy("Bip01_Head");
	HeadNode = HeadDummy != nullptr;
	TorsoDummy = FindDummy("Torso");
}

void Character::ResolveStateAnims()
{
	GameObject::ResolveStateAnims();
	InitAnimScripts();
	if (Arms)
		Arms->ResolveStateAnims();
	for (int i = 0; i < WeaponCount; ++i)
		if (Weapons[i])
			Weapons[i]->InitAnimScripts();
	if (MountedWeapon)
		MountedWeapon->InitAnimScripts();
}

void Character::SA_OnFocusGain(StateAutomat::State& state, bool entering)
{
	GameObject::SA_OnFocusGain(state, entering);
}

void Character::SA_OnUpdate(StateAutomat::State& state, int dt)
{
	// walking along paths belongs to the movement code; here only its clock is kept
	if (stateType(state) != MoveStateType)
		TimeInMoveState = 0;
	// a moving state walks the character toward its objective before its animation plays
	if (stateType(state) >= MoveStateType && stateType(state) <= MoveStateType + 2)
		UpdateMove(static_cast<MoveState&>(state));
	GameObject::SA_OnUpdate(state, dt);
}

void Character::SA_OnFocusLost(StateAutomat::State& state)
{
	GameObject::SA_OnFocusLost(state);
	Weapon* w = GetCurrentWeapon();
	if (!Arms && stateType(state) == MoveStateType && w)
		w->SwitchToDefaultAnim();
}

// ---- relations

void Character::GetDependencies(GameObject** out, int& count)
{
	// the caller's array holds count entries
	const int capacity = count;
	count = 0;
	auto put = [&](GameObject* o) {
		if (o && count < capacity && out)
			out[count++] = o;
	};
	for (int i = 0; i < WeaponCount; ++i)
		put(Weapons[i]);
	put(MountedWeapon);
	put(Arms);
}

void Character::OnObjectCreated(GameObject* object)
{
	GameObject::OnObjectCreated(object);
}

void Character::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	DropFromPerception(object);
	if (!object)
		return;
	if (EnemyTarget == object)
	{
		EnemyTarget = nullptr;
		TargetChanged = true;
	}
	// no field keeps an object the manager frees
	for (GameObject** field : {&SecondTarget, &LastAttacker, &LastHittingObject, &GrenadeInHand, &IncomingGrenade,
			 &HeldProp, &RocketInHand, &TurretZoneFound, &TurretZoneInUse, &TurretSpot, &CheckPointObject})
		if (*field == object)
			*field = nullptr;
	if (MountedWeapon == object)
		MountedWeapon = nullptr;
	if (Arms == object)
		Arms = nullptr;
	for (CoverZone** zone : {&CurrentCoverZone, &FarCandidate, &NearCandidate, &PreferredCoverZone})
		if ((GameObject*)*zone == object)
			*zone = nullptr;
	for (int i = 0; i < WeaponCount; ++i)
		if (Weapons[i] == object)
			Weapons[i] = nullptr;
	for (int i = 0; i < MaxObstructors; ++i)
		if (LocalObstructors[i] == object)
			LocalObstructors[i] = nullptr;
	RemoveLocalObstructor(object);
}

