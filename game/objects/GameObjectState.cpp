#include "game/objects/GameObjectState.h"

#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/sound/SoundManager.h"

bool Structs::GameObjectState::ReadObjectPart(DataStream& in)
{
	const bool ok = in.ReadAndAllocateText(animNames) && in.Remaining() >= 16 && [&] {
		speedPercent = in.ReadInt();
		blendTime = in.ReadInt();
		instructionArg = in.ReadInt();
		instructionCode = in.ReadInt();
		return true;
	}() && in.ReadAndAllocateText(crouchAnimNames) && in.ReadAndAllocateText(targetName);
	if (!ok)
		FreeObjectPart();
	return ok;
}

void Structs::GameObjectState::FreeObjectPart()
{
	for (char** text : {&animNames, &crouchAnimNames, &targetName})
	{
		CustomFree(*text);
		*text = nullptr;
	}
}

GameObjectState::GameObjectState(StateAutomat& machine, const Structs::GameObjectState& record, GameObject&)
	: StateAutomat::State(machine, record)
{
	// a sound played on entry is loaded now, to be ready then
	if (record.instructionCode == 265 && SoundManager::s_instance)
		SoundManager::s_instance->LoadSound(record.instructionArg);
}

void GameObjectState::FreeData()
{
	const_cast<Structs::GameObjectState&>(GetRecord()).FreeObjectPart();
	StateAutomat::State::FreeData();
}

void GameObjectState::ResolveAnims(GameObject& object)
{
	Main.ResolveAnims(GetRecord().animNames, object);
	Secondary.ResolveAnims(GetRecord().crouchAnimNames, object);
}
