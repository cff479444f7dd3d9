#ifndef GAME_OBJECTS_GAMEOBJECTLISTENER_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTLISTENER_H_INCLUDED

class GameObject;

//! A holder of object pointers outside the object list (the level, objectives, HUD, cameras,
//! the match synchroniser): registered with the object manager, it is told before an object is
//! freed and clears every pointer equal to it.
class GameObjectListener
{
public:
	virtual ~GameObjectListener() {}
	virtual void OnObjectDeleted(GameObject* object) = 0;
};

#endif
