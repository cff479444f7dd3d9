#include "game/world/SceneObject.h"

#include "engine/scene/ISceneNode.h"

void SceneObject::CallRecursively(bool (*fn)(ruv::scene::ISceneNode*, void*), void* data, ruv::scene::ISceneNode* node)
{
	if (!node || !fn)
		return;
	fn(node, data);
	const ruv::core::list<ruv::scene::ISceneNode*>& children = node->getChildren();
	for (ruv::core::list<ruv::scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		CallRecursively(fn, data, *it);
}
