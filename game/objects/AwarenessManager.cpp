#include "game/objects/AwarenessManager.h"

#include "game/objects/Character.h"
#include "game/world/World.h"

#include <cstdlib>

void AwarenessManager::Update(int)
{
	Character* player = TheWorld.GetMainCharacter();
	if (player && player->GetHealth() > 0)
		UpdateAwareness(player);
	if (Character::IsMatchRunning())
	{
		if (player)
			player->ClearAttackers();
		return;
	}
	bool done = false;
	int n = 0;
	TheWorld.GetAllCharacters(n);
	for (int i = 0; i < n; ++i)
	{
		// the cache is asked again at every step: nothing here may keep its array across a call
		int count = 0;
		GameObject** all = TheWorld.GetAllCharacters(count);
		if (i >= count)
			break;
		if (!all[i] || all[i]->GetType() != GameObject::TYPE_CHARACTER)
			continue;
		Character* c = static_cast<Character*>(all[i]);
		c->ClearAttackers();
		if (!done && c != player && c->GetHealth() > 0 && c->HasHead())
			done = UpdateAwareness(c);
	}
}

bool AwarenessManager::UpdateAwareness(Character* c)
{
	if (!c || c->IsUnspawned() || c->GetAwarenessTimer() > 0)
		return false;
	// a character out of the player's room falls from level 3 at every update, yet keeps whom it
	// saw and fights him: its visible list is looked at again whatever its level, or it saw
	// through walls whoever it once saw through a doorway
	if (c->AwarenessLevel < 3 && c->VisibleCount > 0)
		c->UpdateVisibles();
	if (c->AwarenessLevel <= 1)
	{
		// an enemy within 7000 in a nearby room
		if (c->CheckEnemiesInRange(10000) <= 49000000)
		{
			UpdateRoomAwareness(c, 2);
			c->SetAwarenessTimer(200 + std::rand() % 300);
		}
		else
		{
			UpdateRoomAwareness(c, 1);
			c->SetAwarenessTimer(700 + std::rand() % 300);
		}
		return true;
	}
	if (c->AwarenessLevel == 2)
	{
		c->CheckEnemiesInRange(7000);
		c->TestForVisibleCharacters();
		if (c->VisibleCount > 0)
			UpdateRoomAwareness(c, 3);
	}
	else
	{
		c->UpdateVisibles();
		c->CheckEnemiesInRange(7000);
		c->TestForVisibleCharacters();
	}
	c->SetAwarenessTimer(200 + std::rand() % 300);
	return true;
}

void AwarenessManager::UpdateRoomAwareness(Character* c, int level)
{
	if (!c)
		return;
	c->AwarenessLevel = level;
	if (Character::IsMatchRunning())
		return;
	int n = 0;
	GameObject** allies = TheWorld.GetCharacterAllies(c, n);
	for (int i = 0; i < n; ++i)
	{
		if (!allies[i] || allies[i]->GetType() != GameObject::TYPE_CHARACTER)
			continue;
		Character* a = static_cast<Character*>(allies[i]);
		if (a->GetRoom() == c->GetRoom() && a->AwarenessLevel < level)
		{
			a->AlarmSource = c->AlarmSource;
			a->AwarenessLevel = level;
		}
	}
}
