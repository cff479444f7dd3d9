#ifndef GAME_WORLD_SCENEOBJECT_H_INCLUDED
#define GAME_WORLD_SCENEOBJECT_H_INCLUDED

namespace ruv
{
namespace scene
{
class ISceneNode;
}
} // namespace ruv

//! A model of the level: here only its walk over a scene subtree.
class SceneObject
{
public:
	//! Calls fn on node and then, depth first, on every node below it in list order;
	//! the results are ignored.
	static void CallRecursively(bool (*fn)(ruv::scene::ISceneNode*, void*), void* data, ruv::scene::ISceneNode* node);
};

#endif
