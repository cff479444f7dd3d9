// How objects name and act on one another: targets and target lists, activation, triggers,
// following, metatypes and sounds.
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/sound/SoundManager.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
		while (*c >= '0' && *c <= '9')
			++c;
		if (*c == '.')
			for (++c; *c >= '0' && *c <= '9';)
				++c;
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
	if (Metatype == -1 && TheWorld && TheWorld->GetObjects())
		Metatype = TheWorld->GetObjects()->GetMetatypeFromName(Name);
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
