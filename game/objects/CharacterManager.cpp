#include "game/objects/CharacterManager.h"

#include "engine/scene/ICameraSceneNode.h"
#include "game/memory/Logger.h"
#include "game/objects/Character.h"
#include "game/objects/SpawnPoint.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace core = ruv::core;

int (*CharacterManager::AwarenessLevelOf)(const Character&) = nullptr;

CharacterManager::CharacterManager(World& world)
	: Level(world), Open(), OpenCount(0), TotalWeight(0), MaxActive(DefaultMaxActive), ActiveCount(0), ReadyCount(0),
	  Registered(), RegisteredCount(0), AwareCount(0)
{
}

void CharacterManager::OnCharacterUpdated(Character* c)
{
	if (!c || !c->HasHead())
		return;
	if (RegisteredCount >= MaxRegistered)
	{
		logger::error("CharacterManager: more than %d enemies updated in a frame; one is not counted\n",
			MaxRegistered);
		return;
	}
	Registered[RegisteredCount++] = c;
}

bool CharacterManager::HasRoomForSpawn() const { return MaxActive == -1 || ActiveCount < MaxActive; }

void CharacterManager::OnSpawnPointListChanged()
{
	long long weight = 0;
	int most = -1;
	for (int i = 0; i < OpenCount; ++i)
	{
		weight += Open[i]->GetWeight();
		const int m = Open[i]->GetMaxConcurrentObjects();
		if (m > most)
			most = m;
	}
	// record weights are outside input: their sum must not wrap
	TotalWeight = (int)std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, weight));
	MaxActive = most == -1 ? DefaultMaxActive : most;
}

void CharacterManager::IncNumOpened(SpawnPoint* sp)
{
	if (!sp)
		return;
	if (OpenCount >= MaxOpenSpawnPoints)
	{
		logger::error("CharacterManager: more than %d open spawn points; %s is not served\n", MaxOpenSpawnPoints,
			sp->GetName() ? sp->GetName() : "");
		return;
	}
	Open[OpenCount++] = sp;
	OnSpawnPointListChanged();
}

void CharacterManager::DecNumOpened(SpawnPoint* sp)
{
	for (int i = 0; i < OpenCount; ++i)
		if (Open[i] == sp)
		{
			Open[i] = Open[--OpenCount];
			Open[OpenCount] = nullptr;
			OnSpawnPointListChanged();
			return;
		}
}

bool CharacterManager::IncReadyObjects()
{
	if (OpenCount == 0)
		return false;
	for (int i = 0; i < OpenCount; ++i)
	{
		SpawnPoint* sp = Open[i];
		if (sp->IsWaitingForEmpty() && sp->GetReadyCount() > 0 && sp->GetReadyCount() < sp->GetMaxAlive() &&
			sp->IncReadyObjects())
			return true;
	}
	// weights summing to 0 give no range to draw from
	if (TotalWeight > 0)
	{
		const int r = std::rand() % TotalWeight;
		long long sum = 0;
		for (int i = 0; i < OpenCount; ++i)
		{
			sum += Open[i]->GetWeight();
			if (sum < r && Open[i]->IncReadyObjects())
				return true;
		}
	}
	for (int i = 0; i < OpenCount; ++i)
		if (Open[i]->IncReadyObjects())
			return true;
	return false;
}

Character* CharacterManager::FarthestBehindCamera(bool fallback) const
{
	ruv::scene::ICameraSceneNode* camera = Level.GetSceneManager() ? Level.GetSceneManager()->getActiveCamera() : nullptr;
	if (!camera)
		return nullptr;
	const core::vector3df c = camera->getAbsolutePosition();
	const core::vector3df view = camera->getTarget() - c;
	Character* best = nullptr;
	Character* first = nullptr;
	float bestDistance = 0;
	for (int i = 0; i < RegisteredCount; ++i)
	{
		Character* ch = Registered[i];
		if (!ch || ch->IsUnspawned())
			continue;
		if (!first)
			first = ch;
		const core::vector3df v = ch->GetPosition() - c;
		if (view.dotProduct(v) >= 0)
			continue;
		const float d = v.getLengthSQ();
		if (!best || d > bestDistance)
		{
			best = ch;
			bestDistance = d;
		}
	}
	return best ? best : (fallback ? first : nullptr);
}

void CharacterManager::UnspawnActiveCharacter()
{
	if (Character* c = FarthestBehindCamera(true))
		c->Unspawn();
}

void CharacterManager::Update(int)
{
	ActiveCount = RegisteredCount;
	ReadyCount = 0;
	bool wantsToSpawn = false;
	for (int i = 0; i < OpenCount; ++i)
	{
		ReadyCount += Open[i]->GetReadyCount();
		if (!wantsToSpawn)
			wantsToSpawn = Open[i]->WouldReallyLoveToSpawn();
	}
	if (OpenCount > 0 && (MaxActive == -1 || ActiveCount + ReadyCount < MaxActive))
		IncReadyObjects();
	if (ActiveCount >= MaxActive && wantsToSpawn)
		if (Character* c = FarthestBehindCamera(false))
			c->Unspawn();
	AwareCount = 0;
	for (int i = 0; i < RegisteredCount; ++i)
		if (Registered[i] && AwarenessLevelOf && AwarenessLevelOf(*Registered[i]) == AwareLevel)
			++AwareCount;
	for (int i = 0; i < RegisteredCount; ++i)
		Registered[i] = nullptr;
	RegisteredCount = 0;
}

void CharacterManager::OnObjectDeleted(GameObject* object)
{
	if (!object)
		return;
	if (object->GetType() == GameObject::TYPE_SPAWN_POINT)
		DecNumOpened(static_cast<SpawnPoint*>(object));
	for (int i = 0; i < RegisteredCount; ++i)
		if (Registered[i] == object)
			Registered[i] = nullptr;
}
