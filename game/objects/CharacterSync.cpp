#include "game/objects/Character.h"

#include "engine/core/ruvMath.h"
#include "engine/scene/ICameraSceneNode.h"
#include "game/hud/Hud.h"
#include "game/memory/MemoryHooks.h"
#include "game/net/WorldSynchronizer.h"
#include "game/objects/FPArms.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

#include <cstring>

using ruv::core::vector3df;

namespace
{

bool isHost()
{
	WorldSynchronizer* sync = Character::GetMatchSync();
	return sync && sync->IsServer();
}

int actionCode(int action)
{
	switch (action)
	{
	case Character::ACTION_SWITCH_WEAPON: return 1;
	case Character::ACTION_RELOAD: return 2;
	case Character::ACTION_THROW_GRENADE: return 3;
	case Character::ACTION_SHOOT: return 4;
	case Character::ACTION_MELEE: return 5;
	default: return 0;
	}
}

} // namespace

// ---- checkpoints

void Character::SaveStateOnCheckPoint()
{
	GameObject::SaveStateOnCheckPoint();
	HealthAtCheckPoint = Health;
}

void Character::copyInventoryToCheckPoint()
{
	CheckPointGrenades = Grenades;
	CheckPointFlashGrenades = FlashGrenades;
	for (int i = 0; i < WeaponCount; ++i)
	{
		if (CheckPointWeaponAmmo)
			CheckPointWeaponAmmo[i] = Weapons[i] ? Weapons[i]->GetAmmo() : 0;
		if (CheckPointUnlockedFlags && UnlockedFlags)
			CheckPointUnlockedFlags[i] = UnlockedFlags[i];
	}
	if (CheckPointAmmo && Ammo)
		std::memcpy(CheckPointAmmo, Ammo, AmmoTypes * sizeof(int));
	CheckPointAvailableWeaponCount = AvailableWeaponCount;
}

void Character::CheckPoint(bool arg)
{
	SavedPosition = Position;
	SavedRotation = Rotation;
	ScriptedModeAtCheckPoint = ScriptedMode;
	OnTurretAtCheckPoint = OnTurret;
	// only the level's own player: the level saves every other character through this call
	if (PlayerFlag && TheWorld && TheWorld->GetMainCharacter() == this)
		TheWorld->UpdateCheckPointObjects(arg);
	copyInventoryToCheckPoint();
}

void Character::SetCheckPoint(GameObject* mark)
{
	CheckPointObject = mark;
	if (mark)
	{
		SavedPosition = mark->GetPosition();
		SavedRotation = mark->GetRotation();
	}
	copyInventoryToCheckPoint();
}

void Character::GoToCheckPoint()
{
	Position = SavedPosition;
	Rotation = SavedRotation;
	placeOnFloorAgain();
	if (CustomSceneManager* smgr = TheWorld ? TheWorld->GetSceneManager() : nullptr)
		smgr->ResetCameraRoom();
	AvailableWeaponCount = CheckPointAvailableWeaponCount;
	Grenades = CheckPointGrenades;
	FlashGrenades = CheckPointFlashGrenades;
	// the saved magazines come from records: their sum is taken wide
	long long launcherRounds = 0;
	int launcherType = -1;
	for (int i = 0; i < WeaponCount; ++i)
	{
		Weapon* w = Weapons[i];
		if (UnlockedFlags && CheckPointUnlockedFlags)
			UnlockedFlags[i] = CheckPointUnlockedFlags[i];
		if (!w)
			continue;
		const int saved = CheckPointWeaponAmmo ? CheckPointWeaponAmmo[i] : 0;
		if (w->Metatype == RocketLauncher)
		{
			// the launcher's rounds go back to the reserve, the launcher stays empty
			w->SetAmmo(0);
			launcherRounds += saved;
			launcherType = w->GetAmmoType();
		}
		else
			w->SetAmmo(saved);
	}
	if (Ammo && CheckPointAmmo)
	{
		std::memcpy(Ammo, CheckPointAmmo, AmmoTypes * sizeof(int));
		// a launcher without an ammunition type adds nothing
		if (launcherType >= 0 && launcherType < AmmoTypes && Ammo[launcherType] != -1)
		{
			// the reserve neither wraps nor becomes -1, the unlimited mark
			const int v = ruv::core::clampToS32(Ammo[launcherType] + launcherRounds);
			Ammo[launcherType] = v < 0 ? 0 : v;
		}
	}
	RespawnCharacter();
	if (Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr)
		hud->DamageDirectionRemoveAll();
	// the arms' camera stays where their model holds it
	if (FirstPersonCamera && !(Arms && FirstPersonCamera == Arms->GetCamera()))
	{
		const vector3df eye = Position + vector3df(0, 50, 0);
		FirstPersonCamera->setPosition(eye);
		FirstPersonCamera->setTarget(eye + vector3df(0, 0, 100));
		FirstPersonCamera->updateAbsolutePosition(false);
	}
}

// ---- the match record

unsigned char* Character::MP_CreateSyncState(int& size)
{
	CustomFree(SyncState);
	SyncState = (unsigned char*)CustomAlloc(SyncStateSize);
	size = SyncState ? SyncStateSize : 0;
	return SyncState;
}

void Character::MP_SyncStateTo(unsigned char* out) const
{
	if (!out)
		return;
	GameObject::MP_SyncStateTo(out);
	if (isHost())
	{
		// 16 bits on the wire: a health beyond them saturates rather than wrapping to a negative one
		int h = ruv::core::truncToS32((double)Health * 10);
		h = h > 32767 ? 32767 : h < -32768 ? -32768 : h;
		out[7] = (unsigned char)h;
		out[8] = (unsigned char)(h >> 8);
		const int id = GetMatchSync()->GetNetworkId(LastAttacker);
		out[9] = (unsigned char)((out[9] & 0xE0) | (id & 7) | ((HitKind & 3) << 3));
	}
	if (!SyncState || (Flags & FLAG_REMOTE))
		return;
	out[9] = (unsigned char)((out[9] & 0x1F) | (actionCode(CurrentAction) << 5));
	const vector3df moved = Position - LastPosition;
	int b = CurrentWeaponSlot & 7;
	if (moved.getLengthSQ() > 0.01f)
		b |= 8;
	if (Crouched)
		b |= 16;
	const Weapon* w = GetCurrentWeapon();
	if (w && w->HasCameraFocus())
		b |= 32;
	if (FlashTimer > 0)
		b |= 64;
	out[10] = (unsigned char)b;
}

void Character::MP_SyncStateFrom(const unsigned char* in)
{
	if (!in)
		return;
	if (!(State & STATE_FORCE_MP_SYNC))
		GameObject::MP_SyncStateFrom(in);
	if (SyncState && in != SyncState)
		for (int i = 7; i < SyncStateSize; ++i)
			SyncState[i] = in[i];
	WorldSynchronizer* sync = GetMatchSync();
	if (sync && !sync->IsServer())
	{
		// ids -4..-2 and 4..7 name no player: the attacker is none
		const int id = (int)((signed char)(in[9] << 5) >> 5);
		LastAttacker = sync->GetNetworkGameObject(id);
		HitKind = (in[9] >> 3) & 3;
		const float health = (float)(short)(in[7] | (in[8] << 8)) * 0.1f;
		if ((int)health > 0 || GetLifeTime() >= 1000)
		{
			if (Health > 0 && Health - health > 0.1f)
				DamageHealth(LastAttacker, Health - health, HitKind == 1, false);
			Health = health;
		}
	}
	if (!SyncState || !(Flags & FLAG_REMOTE))
		return;
	const int slot = in[10] & 7;
	// a slot past the weapons changes nothing
	if (slot != CurrentWeaponSlot && slot < WeaponCount && UnlockedFlags)
	{
		for (int i = 0; i < WeaponCount; ++i)
			UnlockedFlags[i] = i == slot ? 1 : 0;
		CurrentWeaponSlot = slot;
		UpdateWeaponSpawn();
	}
	const bool crouched = (in[10] & 16) != 0;
	if (crouched != Crouched)
	{
		CrouchedLastFrame = Crouched;
		Crouched = crouched;
	}
	FlashTimer = (in[10] & 64) ? 1000 : 0;
	if (!IsVisible() && Health > 0)
		SetVisible(true);
}
