#include "game/objects/GameObject.h"

GameObject::GameObject()
	: Previous(nullptr), Next(nullptr), Room(nullptr), Portal(nullptr), Model(nullptr), AttachedTo(nullptr),
	  Flags(0), State(0), NeedsSync(false)
{
}

GameObject::~GameObject() {}

void GameObject::OnObjectDeleted(GameObject* object)
{
	if (AttachedTo == object)
		AttachedTo = nullptr;
}
