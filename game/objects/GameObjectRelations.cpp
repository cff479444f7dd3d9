// How objects name and act on one another: targets and target lists, activation, triggers,
// following, metatypes and sounds.
#include "engine/core/ruvMath.h"
#include "game/app/Application.h"
#include "game/hud/Hud.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/net/WorldSynchronizer.h"
#include "game/sound/SoundManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;

namespace
{

//! Whether a numbered target pattern is a format of exactly one integer conversion (flags, width
//! and precision allowed) besides "%%": anything else would read arguments that are not there.
bool isOneIntegerFormat(const char* pattern)
{
	int conversions = 0;
	for (const char* c = pattern; *c; ++c)
	{
		if (*c != '%')
			continue;
		if (c[1] == '%')
		{
			++c;
			continue;
		}
		++c;
		while (*c && std::strchr("-+ #0", *c))
			++c;
		// a width or precision of more than three digits would pad each try for seconds
		const char* digits = c;
		while (*c >= '0' && *c <= '9')
			++c;
		if (c - digits > 3)
			return false;
		if (*c == '.')
		{
			digits = ++c;
			while (*c >= '0' && *c <= '9')
				++c;
			if (c - digits > 3)
				return false;
		}
		if (!*c || !std::strchr("diouxX", *c))
			return false;
		++conversions;
	}
	return conversions == 1;
}

} // namespace

void GameObject::FreeTargetList()
{
	CustomFree(TargetList);
	TargetList = nullptr;
	TargetListCount = 0;
}

GameObject* GameObject::GetTargetByName(const char* name)
{
	if (!name || !*name || name[0] == '0')
		return nullptr;
	if (!std::strcmp(name, "owner"))
		return Owner;
	if (!std::strcmp(name, "user"))
		return User;
	if (!std::strcmp(name, "triggerer"))
		return Triggerer;
	if (!std::strcmp(name, "CutsceneStarter"))
		return TheWorld ? TheWorld->cutsceneObject : nullptr;
	const int count = TargetListCount;
	if (!std::strcmp(name, "first"))
	{
		TargetListIndex = 0;
		return count > 0 ? TargetList[0] : nullptr;
	}
	if (!std::strcmp(name, "last"))
	{
		TargetListIndex = count - 1;
		return count >= 1 ? TargetList[TargetListIndex] : nullptr;
	}
	if (!std::strcmp(name, "previous"))
	{
		if (--TargetListIndex < 0)
			TargetListIndex = count - 1;
		return count > 0 ? TargetList[TargetListIndex] : nullptr;
	}
	if (!std::strcmp(name, "next"))
	{
		if (!TargetList)
			return nullptr;
		if (++TargetListIndex >= count)
		{
			if (!LoopTargetList)
			{
				TargetListIndex = count;
				return nullptr;
			}
			TargetListIndex = 0;
		}
		return count > 0 ? TargetList[TargetListIndex] : nullptr;
	}
	if (!std::strcmp(name, "initial"))
		// "initial" naming itself would never end
		return InitialTargetName && std::strcmp(InitialTargetName, "initial") ? GetTargetByName(InitialTargetName)
																				: nullptr;
	if (!std::strcmp(name, "shoot") || !std::strcmp(name, "grenade"))
	{
		if (Type != TYPE_CHARACTER)
			return nullptr;
		const Character* c = static_cast<const Character*>(this);
		return name[0] == 's' ? c->EnemyTarget : c->GrenadeTarget;
	}
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	if (!objects)
		return nullptr;
	const size_t length = std::strlen(name);
	if (length >= 2 && name[length - 1] == '%')
	{
		char prefix[256];
		const size_t n = length - 1 < sizeof(prefix) - 1 ? length - 1 : sizeof(prefix) - 1;
		std::memcpy(prefix, name, n);
		prefix[n] = 0;
		FreeTargetList();
		GameObject* found[MaxPrefixTargets];
		IterationConditionPrefix condition(prefix);
		int matched = 0;
		objects->FillList(&condition, MaxPrefixTargets, found, matched, true);
		matched = matched < MaxPrefixTargets ? matched : MaxPrefixTargets;
		if (matched > 0)
		{
			TargetList = (GameObject**)CustomAlloc((unsigned)(matched * sizeof(GameObject*)));
			if (TargetList)
			{
				std::memcpy(TargetList, found, matched * sizeof(GameObject*));
				TargetListCount = matched;
			}
		}
		TargetListIndex = 0;
		return TargetListCount > 0 ? TargetList[0] : nullptr;
	}
	if (std::strchr(name, '%'))
	{
		// the pattern comes from level data: only a single integer conversion is formatted
		int n = 0;
		GameObject* found[256];
		if (isOneIntegerFormat(name))
			for (; n < 256; ++n)
			{
				char formatted[256];
				std::snprintf(formatted, sizeof(formatted), name, n);
				GameObject* o = objects->GetGameObjectByName(formatted);
				if (!o)
					break;
				found[n] = o;
			}
		else
			logger::error("GameObject %s: target pattern \"%s\" is no single number pattern\n", Name ? Name : "", name);
		if (n > TargetListCount || !TargetList)
		{
			CustomFree(TargetList);
			TargetList = n > 0 ? (GameObject**)CustomAlloc((unsigned)(n * sizeof(GameObject*))) : nullptr;
			if (!TargetList)
				n = 0;
		}
		if (n > 0)
			std::memcpy(TargetList, found, n * sizeof(GameObject*));
		TargetListCount = n;
		TargetListIndex = 0;
		return n > 0 ? TargetList[0] : nullptr;
	}
	return objects->GetRandomGameObjectByPrefix(name);
}

void GameObject::SetTargetByName(const char* name)
{
	if (name && *name)
		Target = GetTargetByName(name);
}

void GameObject::CopyTargetList(GameObject** list, int n)
{
	if (!list || n < 1)
		return;
	if (n != TargetListCount || !TargetList)
	{
		FreeTargetList();
		TargetList = (GameObject**)CustomAlloc((unsigned)(n * sizeof(GameObject*)));
		if (!TargetList)
			return;
	}
	std::memcpy(TargetList, list, n * sizeof(GameObject*));
	TargetListCount = n;
	TargetListIndex = 0;
	Target = list[0];
}

void GameObject::SetUser(GameObject* user)
{
	User = user;
	if (InitialTargetName && !std::strcmp(InitialTargetName, "user"))
		Target = GetTargetByName("user");
}

void GameObject::Activate(GameObject* user, bool on)
{
	if (on != IsActive())
	{
		NeedsSync();
		if (Room)
			Room->Activate(this);
	}
	if (on)
		Flags |= FLAG_ACTIVE;
	else
		Flags &= ~FLAG_ACTIVE;
	User = user;
	if (InitialTargetName && !std::strcmp(InitialTargetName, "user"))
		Target = user;
}

void GameObject::Trigger(GameObject* user, int bit, GameObject* triggerer)
{
	User = user;
	if (bit >= 0 && bit < 32)
		TriggerBits |= 1u << bit;
	if (InitialTargetName && !std::strcmp(InitialTargetName, "user"))
		Target = user;
	if (Room)
		Room->Activate(this);
	if (triggerer)
		Triggerer = triggerer;
}

bool GameObject::Triggered(int bit)
{
	if (bit < 0 || bit >= 32)
		return false;
	const bool set = (TriggerBits & (1u << bit)) != 0;
	TriggerBits &= ~(1u << bit);
	return set;
}

bool GameObject::TriggeredAny()
{
	const bool any = TriggerBits != 0;
	TriggerBits = 0;
	return any;
}

void GameObject::SetFollowObject(GameObject* f)
{
	FollowObject = f;
	if (f && IsMainCharacter() && GetFPArms())
		GetFPArms()->SetFollowFloorY();
	if (f)
		Flags = (Flags & ~FLAG_MOBILE) | (f->Flags & FLAG_MOBILE);
	else
		Flags = (Flags & ~FLAG_MOBILE) | (DataFlags & FLAG_MOBILE);
}

bool GameObject::IsOrIsOwnedByMainCharacter() const
{
	// an owner chain that loops back would never end: it is at most as long as the level
	int guard = 0;
	for (const GameObject* o = this; o && guard < 4096; o = o->Owner, ++guard)
		if (o->IsMainCharacter())
			return true;
	return false;
}

int GameObject::GetMetatype()
{
	GameObjectManager* objects = TheWorld ? TheWorld->GetObjects() : nullptr;
	if (Metatype == -1 && !MetatypeNameLookedUp && objects)
	{
		Metatype = objects->GetMetatypeFromName(Name);
		// a manager without its table yet has no answer to keep: the next call asks again
		MetatypeNameLookedUp = objects->GetMetatypeCount() > 0;
	}
	return Metatype;
}

core::vector3df GameObject::GetDirection() const
{
	return core::vector3df(-std::sin(Rotation.Y), 0, std::cos(Rotation.Y));
}

void GameObject::PlaySound(int id, bool loop, bool anyDistance)
{
	SoundManager* sound = SoundManager::s_instance;
	if (!sound || (TheWorld && TheWorld->cutsceneSkip))
		return;
	if ((Flags & FLAG_SOUND_2D) || IsOrIsOwnedByMainCharacter())
		sound->PlayEx(id, nullptr, loop, 1.0f, 1.0f, 0, false);
	else
		sound->PlayEx(id, &Position, loop, 1.0f, 1.0f, 0, anyDistance);
	if (loop)
		LoopSound = id;
}

void GameObject::StopSound(int id)
{
	if (SoundManager::s_instance)
		SoundManager::s_instance->Stop(id, 0);
	if (LoopSound == id)
		LoopSound = -1;
}

void GameObject::PlayStepSound()
{
	SoundManager* sound = SoundManager::s_instance;
	if (!IsRemote() || !sound || (TheWorld && TheWorld->cutsceneSkip))
		return;
	const int id = 3099 + std::rand() % 4;
	const bool flat = (Flags & FLAG_SOUND_2D) || IsOrIsOwnedByMainCharacter();
	sound->PlayEx(id, flat ? nullptr : &Position, false, 1.0f, 1.0f, 0, false);
}

namespace
{

bool isMain(const GameObject* o) { return o && o->IsMainCharacter(); }

//! The characters of the level in play, copied: damage and flashes call out to each one, and a
//! death may rebuild the level's list.
std::vector<GameObject*> charactersInPlay(World* world)
{
	std::vector<GameObject*> out;
	int n = 0;
	GameObject** all = world ? world->GetAllCharacters(n) : nullptr;
	for (int i = 0; all && i < n; ++i)
		if (all[i] && !all[i]->IsUnspawned())
			out.push_back(all[i]);
	return out;
}

//! Starts the HUD's white screen flash, where the HUD has one.
template <class H>
auto flashHud(H& hud, int) -> decltype(hud.Flash(), void())
{
	hud.Flash();
}
template <class H>
void flashHud(H&, long)
{
}

//! Unlocks trophy first + k - 1 for every k from 1 to count, at most four.
void unlockUpTo(int first, int count)
{
	for (int k = 1; k <= count && k <= 4; ++k)
		LevelStats::UnlockTrophy(first + k - 1);
}

} // namespace

void GameObject::IncHits()
{
	if (!TheWorld)
		return;
	if (IsMainCharacter() || (Type == TYPE_GRENADE && isMain(GetThrower())) ||
		(Type == TYPE_ROCKET && isMain(GetShooter())))
		++TheWorld->GetStats().shotsHit;
}

void GameObject::IncKills(GameObject* victim, bool headShot)
{
	GameObject* killer = this;
	// a thrower chain that loops back would never end
	for (int guard = 0; guard < 16; ++guard)
	{
		GameObject* next = killer->Type == TYPE_GRENADE ? killer->GetThrower()
			: killer->Type == TYPE_ROCKET				 ? killer->GetShooter()
														 : nullptr;
		if (!next)
			break;
		killer = next;
	}
	if (killer->IsMainCharacter() && TheWorld)
		TheWorld->GetStats().IncKills();
	if (Gameplay::s_instance && Gameplay::s_instance->m_sync)
		Gameplay::s_instance->m_sync->CountKill(killer, victim, headShot);
}

void GameObject::DamageCharactersInRange(int damage, int extraRange)
{
	if (Flags & FLAG_REMOTE)
		return;
	int killed = 0;
	for (GameObject* c : charactersInPlay(TheWorld))
	{
		core::aabbox3df box(-1, -1, -1, 1, 1, 1);
		c->GetBoundingVolume(box);
		const core::vector3df half = (box.maxCorner - box.minCorner) * 0.5f;
		float r = half.X > half.Y ? half.X : half.Y;
		r = (r > half.Z ? r : half.Z) + (float)extraRange;
		// a range of 0 or less reaches nobody (the share below would turn positive)
		if (r <= 0)
			continue;
		const float d = Position.getDistanceFrom(c->Position);
		if (!(d * d < r * r))
			continue;
		// the damage comes from a record: its share must stay an int
		int amount = core::truncToS32((double)damage * (r - d) / r);
		if (amount == 0)
			amount = 1;
		if (amount < 0)
			continue;
		if (c->DamageHealth(this, (float)amount, false, false) && c->HasHead())
			++killed;
	}
	const int level = LevelStats::CurrentLevel();
	if (Type == TYPE_GRENADE && isMain(GetThrower()))
	{
		if (level == LevelStats::NoTrophyLevel)
			return;
		if (level == 2606 && IsThrownBack() && TheWorld)
			TheWorld->GetStats().IncGrenadeThrowBackKills(killed);
		unlockUpTo(3, killed);
	}
	else if (Type == TYPE_ROCKET)
	{
		if (level == 2494 && TheWorld && ++TheWorld->GetStats().rocketExplosions == 20)
			LevelStats::UnlockTrophy(15);
		if (isMain(GetShooter()))
			unlockUpTo(7, killed);
	}
}

void GameObject::FlashCharactersInRange(int range)
{
	int flashed = 0;
	const core::vector3df eye = Position + core::vector3df(0, 70, 0);
	Hud* hud = Gameplay::s_instance ? Gameplay::s_instance->m_hud : nullptr;
	SoundManager* sound = SoundManager::s_instance;
	for (GameObject* c : charactersInPlay(TheWorld))
	{
		if ((c->State & (STATE_SHARED_MODEL_LOST | STATE_UNSPAWNED)) || !c->HasHead())
			continue;
		const bool player = c->IsMainCharacter();
		if (!player && !c->IsShootable())
			continue;
		const core::vector3df h = c->GetHeadPosition();
		const float d = (h - eye).getLength();
		if (!(d < (float)range))
			continue;
		if (player && hud)
			flashHud(*hud, 0);
		// an object outside the rooms has no walls to look through
		if (Room && TheWorld && TheWorld->CollideRay(this, eye, h - eye, nullptr).distance >= 0)
			continue;
		float t = 6500;
		if (player)
		{
			if (c->SyncState)
				t = (1 - d / (float)range) * 2500;
			else
			{
				CustomSceneManager* scene = TheWorld ? TheWorld->GetSceneManager() : nullptr;
				core::vector2df s;
				const Application* app = Application::s_instance;
				if (!scene || !app || !scene->GetScreenPosition(Position, s) || !(s.X > 0) ||
					!(s.X < app->GetViewPortWidth()) || !(s.Y > 0) || !(s.Y < app->GetViewPortHeight()))
					continue;
				t = (1 - d / (float)range) * 4000;
			}
			if (sound)
				sound->PlayEx(FlashRingSound, nullptr, false, 1.0f, 1.0f, 0, false);
			if (!(t > 0))
				continue;
		}
		c->Flash(this, (int)t);
		if (!player && c->IsEnemyCharacter() && c->HasHead())
			++flashed;
		c->Flags |= FLAG_FORCE_ACTIVATE_ROOMS;
	}
	if (TheWorld)
		TheWorld->CacheForceActivateRoomObjs();
	if (IsGrenade() && isMain(GetThrower()) && LevelStats::CurrentLevel() != LevelStats::NoTrophyLevel)
		unlockUpTo(32, flashed);
}

bool GameObject::MP_IsNetworkServer() const
{
	return Gameplay::s_instance && Gameplay::s_instance->m_sync && Gameplay::s_instance->m_sync->IsServer();
}
