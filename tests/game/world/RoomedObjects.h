#ifndef KV_TESTS_GAME_WORLD_ROOMEDOBJECTS_H_INCLUDED
#define KV_TESTS_GAME_WORLD_ROOMEDOBJECTS_H_INCLUDED

// A test level whose objects stand in the scene's rooms, taken apart as the game's level goes.

#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"

namespace kvtest
{

//! The rooms let go of the object list, then the objects are deleted, then the world forgets its
//! scene, its objects and its player.
inline void releaseRoomedObjects(CustomSceneManager& scene, GameObjectManager& objects, World& world)
{
	scene.SetObjectList(nullptr);
	while (GameObject* o = objects.GetHead())
	{
		objects.Remove(o);
		delete o;
	}
	world.sceneManager = nullptr;
	world.objects = nullptr;
	world.mainCharacter = nullptr;
}

} // namespace kvtest

#endif
