// The scene manager's collision manager and triangle selectors, made from the classes of this area.
#include "engine/scene/CSceneManager.h"

#include "engine/collision/CMetaTriangleSelector.h"
#include "engine/collision/COctTreeTriangleSelector.h"
#include "engine/collision/CSceneCollisionManager.h"
#include "engine/collision/CTerrainTriangleSelector.h"
#include "engine/collision/CTriangleBBSelector.h"
#include "engine/collision/CTriangleSelector.h"

namespace ruv
{
namespace scene
{

void CSceneManager::createCollisionManager()
{
	CollisionManager = new (EMH_DEFAULT) CSceneCollisionManager(this, Driver);
}

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
	if (!mesh || !node)
		return nullptr;
	return new (EMH_DEFAULT) CTriangleSelector(mesh, node);
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
	if (!node)
		return nullptr;
	return new (EMH_DEFAULT) CTriangleBBSelector(node);
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
	s32 minimalPolysPerNode)
{
	if (!mesh || !node)
		return nullptr;
	return new (EMH_DEFAULT) COctTreeTriangleSelector(mesh, node, minimalPolysPerNode);
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector() { return new (EMH_DEFAULT) CMetaTriangleSelector(); }

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
{
	return new (EMH_DEFAULT) CTerrainTriangleSelector(node, LOD);
}

} // namespace scene
} // namespace ruv
