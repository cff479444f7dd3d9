#include "game/objects/AnimScript.h"

#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/Weapon.h"
#include "game/sound/SoundManager.h"
#include "game/world/SceneObject.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{

//! A name as the animation sets hold them: at most 127 bytes.
const int NameCapacity = 128;
const char* const AnimSuffix = "_bdae";

bool readInts(DataStream& in, int* a, int* b = nullptr, int* c = nullptr)
{
	int* fields[3] = {a, b, c};
	for (int* f : fields)
		if (f)
		{
			if (in.Remaining() < 4)
				return false;
			*f = in.ReadInt();
		}
	return true;
}

} // namespace

AnimScript::AnimScript(int resourceId, GameObject& owner)
	: Owner(owner), CurrentAnim(-1), LastFrame(-1), NextEvent(0), Tables(nullptr), TableCount(0), Resets(0)
{
	ResStream res(resourceId);
	DataStream in(res, DataStream::ENDIAN_BIG);
	Load(in);
}

AnimScript::~AnimScript()
{
	for (int i = 0; i < TableCount; ++i)
		FreeTable(Tables[i]);
	CustomFree(Tables);
}

void AnimScript::FreeDope(Structs::AnimDope& event)
{
	CustomFree(event.name);
	CustomFree(event.second);
	std::memset(&event, 0, sizeof(event));
}

void AnimScript::FreeTable(Table& table)
{
	for (int i = 0; i < table.count; ++i)
		FreeDope(table.events[i]);
	CustomFree(table.events);
	CustomFree(table.frames);
	table.count = 0;
	table.events = nullptr;
	table.frames = nullptr;
}

int AnimScript::FindTable(const char* name)
{
	SceneObject* model = Owner.Model;
	if (!model || !name)
		return -1;
	char key[NameCapacity];
	const size_t n = std::strlen(name);
	// a name with its suffix past an entry's size names no animation of a set
	if (n + std::strlen(AnimSuffix) >= sizeof(key))
		return -1;
	for (size_t i = 0; i < n; ++i)
		key[i] = (char)std::tolower((unsigned char)name[i]);
	std::memcpy(key + n, AnimSuffix, std::strlen(AnimSuffix) + 1);
	const int anim = model->FindAnim(key);
	if (anim < 0)
		return -1;
	// the model's set is known once a name was found in it: one table per animation
	const int wanted = model->GetNumAnims();
	if (anim >= wanted)
		return -1;
	if (wanted > TableCount)
	{
		Table* grown = (Table*)CustomAlloc((unsigned)wanted * sizeof(Table));
		if (!grown)
			return -1;
		if (TableCount)
			std::memcpy(grown, Tables, (size_t)TableCount * sizeof(Table));
		CustomFree(Tables);
		Tables = grown;
		TableCount = wanted;
	}
	return anim;
}

void AnimScript::Load(DataStream& in)
{
	while (in.Remaining() > 0)
	{
		int unused = 0;
		char name[NameCapacity] = {};
		// the unused word and the name's length come before anything can be checked
		if (!readInts(in, &unused) || in.Remaining() < 4)
		{
			logger::error("AnimScript: a cut record ends the script\n");
			return;
		}
		const int nameLength = in.Peek4();
		if (nameLength < 0 || nameLength > in.Remaining() - 4)
		{
			logger::error("AnimScript: an animation name of %d bytes runs past the data\n", nameLength);
			return;
		}
		// a longer name is skipped whole and matches nothing
		const bool fits = nameLength < NameCapacity;
		in.ReadString(name, NameCapacity);
		int count = 0;
		// every event takes at least its frame and its type
		if (!readInts(in, &count) || count < 0 || (long long)count * 8 > in.Remaining())
		{
			logger::error("AnimScript: %d events do not fit the data left\n", count);
			return;
		}
		Table table = {0, nullptr, nullptr};
		if (count)
		{
			table.events = (Structs::AnimDope*)CustomAlloc((unsigned)count * sizeof(Structs::AnimDope));
			table.frames = (int*)CustomAlloc((unsigned)count * sizeof(int));
			if (!table.events || !table.frames)
			{
				FreeTable(table);
				return;
			}
		}
		bool whole = true;
		for (int i = 0; i < count; ++i)
		{
			int frame = 0;
			if (!readInts(in, &frame) || !ReadAnimDope(in, table.events[i]))
			{
				whole = false;
				break;
			}
			table.frames[i] = frame;
			++table.count;
		}
		const int anim = fits ? FindTable(name) : -1;
		if (anim < 0 || anim >= TableCount)
			FreeTable(table);
		else
		{
			// a name given twice: the later events replace the earlier ones
			FreeTable(Tables[anim]);
			Tables[anim] = table;
		}
		if (!whole)
		{
			logger::error("AnimScript: a cut or unknown event ends the script\n");
			return;
		}
	}
}

bool AnimScript::ReadAnimDope(DataStream& in, Structs::AnimDope& out)
{
	std::memset(&out, 0, sizeof(out));
	if (in.Remaining() < 4)
		return false;
	const int type = in.Peek4();
	bool ok = true;
	switch (type)
	{
	case EVENT_SOUND:
		ok = readInts(in, &out.type) && in.ReadAndAllocateText(out.name) && readInts(in, &out.looping, &out.play);
		if (ok)
		{
			out.soundId = FileManager::s_mgr && out.name ? FileManager::s_mgr->_GetId(out.name) : -1;
			if (SoundManager::s_instance && out.soundId != -1)
				SoundManager::s_instance->LoadSound(out.soundId);
		}
		break;
	case EVENT_FOOTSTEP:
	case EVENT_SHOOT:
	case EVENT_THROW_GRENADE:
	case EVENT_TAKE_GRENADE:
	case EVENT_ROCKET:
		ok = readInts(in, &out.type);
		break;
	case EVENT_TEXTS:
		ok = readInts(in, &out.type) && in.ReadAndAllocateText(out.name) && in.ReadAndAllocateText(out.second);
		break;
	case EVENT_INSTRUCTION:
		ok = readInts(in, &out.type) && in.ReadAndAllocateText(out.name) && readInts(in, &out.instruction, &out.argument);
		break;
	default:
		// no layout is known for it: nothing after it can be read
		return false;
	}
	if (!ok)
		FreeDope(out);
	return ok;
}

int AnimScript::GetEventCount(int animation) const
{
	return animation >= 0 && animation < TableCount ? Tables[animation].count : 0;
}

void AnimScript::AdvanceTo(int animation, int frame, bool restart)
{
	if (animation != CurrentAnim || frame < LastFrame || restart)
	{
		LastFrame = -1;
		NextEvent = 0;
		++Resets;
	}
	CurrentAnim = animation;
	if (animation == -1)
		return;
	if (animation >= 0 && animation < TableCount)
	{
		const Table& table = Tables[animation];
		const int resets = Resets;
		while (NextEvent < table.count)
		{
			const int f = table.frames[NextEvent];
			if (f <= LastFrame || f > frame)
				break;
			const Structs::AnimDope& event = table.events[NextEvent];
			++NextEvent;
			Execute(f, event);
			// the event switched the owner's animation: that advance has set the cursors
			if (Resets != resets)
				return;
		}
	}
	LastFrame = frame;
}

void AnimScript::ResetTo(int animation, int lastFrame, int nextEvent)
{
	CurrentAnim = animation;
	LastFrame = lastFrame;
	// a cursor from before the first event starts at the first
	NextEvent = nextEvent < 0 ? 0 : nextEvent;
	++Resets;
}

Character* AnimScript::GetActingCharacter() const
{
	if (Owner.GetType() == GameObject::TYPE_CHARACTER)
		return static_cast<Character*>(&Owner);
	GameObject* owner = Owner.GetOwner();
	if (Owner.GetType() == GameObject::TYPE_FP_ARMS && owner && owner->GetType() == GameObject::TYPE_CHARACTER)
		return static_cast<Character*>(owner);
	return nullptr;
}

void AnimScript::Execute(int, const Structs::AnimDope& event)
{
	switch (event.type)
	{
	case EVENT_SOUND:
		if (event.play)
			Owner.PlaySound(event.soundId, event.looping != 0, false);
		else
			Owner.StopSound(event.soundId);
		return;
	case EVENT_FOOTSTEP:
		Owner.PlayStepSound();
		return;
	case EVENT_SHOOT:
	{
		const int type = Owner.GetType();
		if (type == GameObject::TYPE_WEAPON || type == GameObject::TYPE_TURRET)
		{
			// the weapon's own shoot animation times each shot of its holder
			GameObject* holder = Owner.GetOwner();
			if (!holder || holder->GetType() != GameObject::TYPE_CHARACTER)
				return;
			Character* c = static_cast<Character*>(holder);
			if (c->GetWeaponInHand() && c->GetWeaponInHand()->Ammo > 0)
				c->PerformAction_Shoot();
			return;
		}
		Character* c = GetActingCharacter();
		Weapon* w = c ? c->GetWeaponInHand() : nullptr;
		if (!w || w->Ammo <= 0)
			return;
		w->SwitchToShootAnim();
		GameObject* target = Owner.GetTarget();
		if (target && target->GetType() == GameObject::TYPE_CHARACTER)
			static_cast<Character*>(target)->StartBlood(true);
		return;
	}
	case EVENT_THROW_GRENADE:
		if (Character* c = GetActingCharacter())
			c->PerformAction_ThrowGrenade(-1);
		return;
	case EVENT_TAKE_GRENADE:
		if (Character* c = GetActingCharacter())
			c->PerformAction_GrabGrenade();
		return;
	case EVENT_ROCKET:
		if (Character* c = GetActingCharacter())
		{
			if (c->HasRocketInHand())
				c->LoadRocket();
			else
				c->TakeRocket();
		}
		return;
	case EVENT_INSTRUCTION:
	{
		const bool named = event.name && event.name[0];
		GameObject* previous = Owner.GetTarget();
		if (named)
			Owner.SetTargetByName(event.name);
		Owner.ProcessScriptInstruction(event.instruction, event.argument);
		if (named)
		{
			// the instruction may have sent the previous target's deletion notice: it is not taken back
			Owner.SetTarget(previous && !previous->IsInNeedOfDelete() ? previous : nullptr);
		}
		return;
	}
	default:
		return;
	}
}
