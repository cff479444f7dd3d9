#ifndef GAME_WORLD_GRAPHICALPOOL_H_INCLUDED
#define GAME_WORLD_GRAPHICALPOOL_H_INCLUDED

#include <map>
#include <vector>

class SceneObject;

//! One shared model instance of the level; only flagged ones go into the static batch.
struct GraphicalPoolInstance
{
	SceneObject* model = nullptr;
	bool batched = false;
};

//! The level's shared model instances by model resource id.
class GraphicalPool
{
public:
	std::map<int, std::vector<GraphicalPoolInstance>> Instances;
};

#endif
