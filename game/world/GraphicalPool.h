#ifndef GAME_WORLD_GRAPHICALPOOL_H_INCLUDED
#define GAME_WORLD_GRAPHICALPOOL_H_INCLUDED

#include <map>
#include <vector>

class GameObject;
class SceneObject;

//! One shared model instance of the level; only flagged ones go into the static batch.
struct GraphicalPoolInstance
{
	SceneObject* model = nullptr;
	//! the object that borrows it now; null when free
	GameObject* user = nullptr;
	//! level time at which it was last handed to its user
	int stamp = 0;
	bool batched = false;
};

//! The level's shared model instances by model resource id.
class GraphicalPool
{
public:
	std::map<int, std::vector<GraphicalPoolInstance>> Instances;
};

#endif
