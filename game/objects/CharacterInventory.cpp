#include "game/objects/Character.h"

#include "game/objects/Gameplay.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/objects/TriggerZone.h"
#include "game/objects/Turret.h"
#include "game/settings/GameSettings.h"
#include "game/world/World.h"

#include <cstdlib>

namespace
{

bool validType(int type)
{
	return type >= 0 && type < Character::AmmoTypes;
}

//! count + n kept between 0 and the cap: amounts from records and pickups must neither wrap nor
//! make a reserve -1, the unlimited mark.
int boundedAdd(int count, long long n, int cap)
{
	long long v = (long long)count + n;
	if (v > cap)
		v = cap;
	return v < 0 ? 0 : (int)v;
}

} // namespace

int Character::GetAmmo(int type) const
{
	return validType(type) && Ammo ? Ammo[type] : 0;
}

int Character::TakeAmmo(int type, int wanted)
{
	// a type outside the four-entry tables takes nothing; so does a request below nothing, which
	// would add to the reserve
	if (!validType(type) || !Ammo || wanted <= 0)
		return 0;
	int& count = Ammo[type];
	if (count == -1)
		return wanted;
	if (count < wanted)
	{
		const int taken = count;
		count = 0;
		return taken;
	}
	count -= wanted;
	return wanted;
}

void Character::AddAmmo(int type, int n)
{
	// an unlimited reserve stays unlimited
	if (!validType(type) || !Ammo || !MaxAmmo || Ammo[type] == -1)
		return;
	Ammo[type] = boundedAdd(Ammo[type], n, MaxAmmo[type]);
}

bool Character::IsFullOfAmmo(int type) const
{
	return validType(type) && Ammo && MaxAmmo && Ammo[type] >= MaxAmmo[type];
}

bool Character::IsFullOfGrenade(int kind) const
{
	if (kind == 0)
		return Grenades >= MaxGrenades;
	if (kind == 1)
		return FlashGrenades >= MaxFlashGrenades;
	return false;
}

void Character::AddGrenades(int n)
{
	Grenades = boundedAdd(Grenades, n, MaxGrenades);
}

void Character::AddFlashGrenades(int n)
{
	FlashGrenades = boundedAdd(FlashGrenades, n, MaxFlashGrenades);
}

bool Character::IsIdWeaponUnlocked(int slot) const
{
	return slot >= 0 && slot < WeaponCount && UnlockedFlags && UnlockedFlags[slot] != 0;
}

bool Character::IsWeaponUnlocked(int kind) const
{
	for (int i = 0; i < WeaponCount; ++i)
		if (Weapons[i] && Weapons[i]->GetWeaponId() == kind)
			return IsIdWeaponUnlocked(i);
	// no weapon of that kind
	return false;
}

int Character::GetWeaponAmmo() const
{
	Weapon* w = GetCurrentWeapon();
	if (!w)
		return 0;
	if (w->Metatype == RocketLauncher)
		return RocketInHand ? 1 : 0;
	return w->GetAmmo() > 0 ? w->GetAmmo() : 0;
}

void Character::SetAvailableWeapons(const Structs::Character& record)
{
	const int klass = GameSettings::GetInstance()->MultiplayerClass;
	if (!PlayerFlag || klass == -1)
	{
		SetStoryWeaponsAvailable(record);
		return;
	}
	for (int t = 0; t < AmmoTypes; ++t)
	{
		Ammo[t] = CheckPointAmmo[t] = t < record.ammoCount ? record.ammo[t] : 0;
		MaxAmmo[t] = t < record.maxAmmoCount ? record.maxAmmo[t] : 0;
	}
	SetMultiPlayerWeaponsAvailable(klass, false);
}

void Character::SetStoryWeaponsAvailable(const Structs::Character& record)
{
	const int n = record.availableWeaponCount;
	for (int i = 0; i < WeaponCount; ++i)
	{
		const bool unlocked = i < n || n == -1;
		UnlockedFlags[i] = CheckPointUnlockedFlags[i] = unlocked ? 1 : 0;
		if (!unlocked && Weapons[i])
			Weapons[i]->SetAmmo(0);
	}
	for (int t = 0; t < AmmoTypes; ++t)
	{
		const int entry = t < record.ammoCount ? record.ammo[t] : 0;
		CheckPointAmmo[t] = 0;
		bool used = false;
		for (int i = 0; i < WeaponCount; ++i)
			if (UnlockedFlags[i] && Weapons[i] && Weapons[i]->GetAmmoType() == t)
			{
				used = true;
				if (entry == 0)
					Weapons[i]->SetAmmo(0);
			}
		Ammo[t] = used ? entry : 0;
		if (used)
			CheckPointAmmo[t] = entry;
		MaxAmmo[t] = t < record.maxAmmoCount ? record.maxAmmo[t] : 0;
	}
	for (int i = 0; i < WeaponCount; ++i)
		CheckPointWeaponAmmo[i] = Weapons[i] ? Weapons[i]->GetAmmo() : 0;
}

void Character::SetMultiPlayerWeaponsAvailable(int klass, bool spawn)
{
	// a class outside the table (story levels store -1) would lock every slot: it changes nothing
	if (klass < 0 || klass >= 4 || !UnlockedFlags || !Ammo || !CheckPointAmmo)
		return;
	for (int i = 0; i < WeaponCount; ++i)
	{
		UnlockedFlags[i] = 0;
		Weapon* w = Weapons[i];
		if (!w)
			continue;
		const int type = w->GetAmmoType();
		if (w->Metatype == RocketLauncher)
		{
			w->SetAmmo(0);
			// the launcher's magazine joins the saved reserve, both from records: an unlimited
			// reserve stays unlimited, a sum neither wraps nor becomes -1, the unlimited mark
			if (validType(type))
				Ammo[type] = CheckPointAmmo[type] == -1 ? -1 : boundedAdd(CheckPointAmmo[type], w->GetMaxAmmo(), 2147483647);
		}
		else
		{
			w->SetAmmo(w->GetMaxAmmo());
			if (validType(type))
				Ammo[type] = CheckPointAmmo[type];
		}
	}
	struct Override
	{
		int slot;
		Weapon::MCParameters p;
	};
	struct Class
	{
		int inHand, grenades, flashGrenades;
		Override first, second;
	};
	static const int six[6] = {13, 14, 16, 37, 10, 100};
	const int u = Weapon::KeepValue;
	static const Class classes[4] = {
		{0, 1, 1, {0, {6, u, u, 3, 15, nullptr}}, {4, {8, u, u, 0, 0, six}}},
		{4, 0, 2, {2, {7, 200, 1600, 0, 0, nullptr}}, {4, {8, u, u, 0, -15, six}}},
		{1, 2, 0, {5, {40, u, u, 0, 15, nullptr}}, {1, {8, u, u, 0, 15, nullptr}}},
		{6, 1, 1, {6, {14, u, u, 0, 30, nullptr}}, {3, {u, u, u, u, 30, nullptr}}}};
	{
		const Class& c = classes[klass];
		// class slots past the weapon count are skipped
		for (const Override* o : {&c.first, &c.second})
			if (o->slot < WeaponCount)
			{
				UnlockedFlags[o->slot] = 1;
				if (Weapons[o->slot])
					Weapons[o->slot]->OverrideMCParameters(o->p);
			}
		if (c.inHand < WeaponCount)
			CurrentWeaponSlot = c.inHand;
		Grenades = c.grenades;
		FlashGrenades = c.flashGrenades;
	}
	if (spawn)
		UpdateWeaponSpawn();
}

void Character::UpdateWeaponSpawn()
{
	if (MountedWeapon)
	{
		if (OnTurret)
		{
			if (MountedWeapon->IsUnspawned())
			{
				MountedWeapon->SetOwner(this);
				MountedWeapon->Respawn();
			}
		}
		else if (!MountedWeapon->IsUnspawned())
			MountedWeapon->Unspawn();
	}
	const int current = OnTurret ? -1 : CurrentWeaponSlot;
	for (int i = 0; i < WeaponCount; ++i)
	{
		Weapon* w = Weapons[i];
		if (!w)
			continue;
		if (i == current)
		{
			if (w->IsUnspawned())
			{
				w->SetOwner(this);
				w->SetPosition(Position);
				w->Respawn();
			}
		}
		else if (!w->IsUnspawned())
			w->Unspawn();
		if (!PlayerFlag)
			w->SetAmmo(w->GetMaxAmmo());
	}
}

void Character::DropGift()
{
	World* world = TheWorld;
	Character* player = world ? world->GetMainCharacter() : nullptr;
	const bool match = IsMatchRunning();
	if (!world || !player)
		return;
	if (match && LastAttacker != player)
		return;
	if (player->AvailableWeaponCount == 0 || GiftCount <= 0)
		return;
	const int r = std::rand() % 100;
	Weapon* reference = nullptr;
	if (!match)
		reference = player->GetCurrentWeapon();
	else
		for (int i = 0; i < player->WeaponCount && !reference; ++i)
		{
			Weapon* w = player->Weapons[i];
			if (w && player->UnlockedFlags[i] && (w->GetWeaponId() == 0 || w->GetWeaponId() == 1 || w->GetWeaponId() == 4 || w->GetWeaponId() == 6))
				reference = w;
		}
	const int first = match ? 0 : 52, second = match ? 80 : 82, third = match ? 100 : 97;
	int gift = -1;
	if (r < first)
		return;
	if (r < second)
	{
		if (GetCurrentWeapon() && reference)
			gift = reference->GetAssociatedGiftType();
	}
	else if (r < third)
	{
		const int available = player->AvailableWeaponCount;
		const int k = available > 0 ? std::rand() % available : 0;
		Weapon* chosen = nullptr;
		if (k == 0)
			chosen = player->WeaponCount > 0 ? player->Weapons[0] : nullptr;
		else
		{
			int seen = 0;
			for (int i = 0; i < player->WeaponCount && !chosen; ++i)
			{
				Weapon* w = player->Weapons[i];
				if (!w || !player->UnlockedFlags[i] || w == reference)
					continue;
				if (++seen == k)
					chosen = w;
			}
		}
		if (chosen)
			for (int i = 0; i < GiftCount; ++i)
				if (Gifts[i] == chosen->GetAssociatedGiftType())
					gift = Gifts[i];
	}
	else
		gift = r < 99 ? 2388 : 2389;
	if (gift < 0)
		gift = Gifts[std::rand() % GiftCount];
	GameObject* pickup = world->GetAvailableObject(gift);
	if (!pickup)
	{
		pickup = world->GetOldestObject(gift);
		// nothing pooled and nothing to reuse: no gift
		if (!pickup)
			return;
		pickup->Unspawn();
	}
	pickup->SetPosition(Position);
	pickup->Respawn();
}
