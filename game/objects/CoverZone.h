#ifndef GAME_OBJECTS_COVERZONE_H_INCLUDED
#define GAME_OBJECTS_COVERZONE_H_INCLUDED

#include "game/objects/GameObject.h"

//! A zone of cover spots; the level counts the zones as they load.
class CoverZone : public GameObject
{
public:
	CoverZone(GameObject* owner, World& world) : GameObject(TYPE_COVER_ZONE, owner, world) {}
	void Load(Structs::GameObjectBasic& record) override;
};

#endif
