#include "engine/collada/CSceneNode.h"

#include "engine/collada/CColladaMeshSceneNode.h"

namespace ruv
{
namespace collada
{

CSceneNode::CSceneNode(const CColladaDatabase& db, SNode* node) : scene::CEmptySceneNode(-1), IObject(db), Node(node)
{
	if (const c8* id = db.image().text(node ? node->ID : 0))
		UID = id;
}

const c8* CSceneNode::getUID() const { return UID; }

const c8* CSceneNode::getScopeID() const
{
	const c8* scope = Node ? Database.image().text(Node->ScopeID) : nullptr;
	return scope ? scope : "";
}

const void* CSceneNode::getUserProperty() const
{
	return Node ? Database.image().ref<u8>(Node->UserProperty) : nullptr;
}

void CSceneNode::computeBoundingBox(core::aabbox3df& box)
{
	bool first = true;
	for (auto it = Children.begin(); it != Children.end(); ++it)
	{
		core::aabbox3df part;
		if (CColladaMeshSceneNode* mesh = dynamic_cast<CColladaMeshSceneNode*>(*it))
			part = mesh->getTransformedBoundingBox();
		else if (CSceneNode* group = dynamic_cast<CSceneNode*>(*it))
		{
			part = core::aabbox3df(1, 1, 1, -1, -1, -1);
			group->computeBoundingBox(part);
			if (part.minCorner.X > part.maxCorner.X)
				continue;
		}
		else
			continue;
		if (first)
			box = part;
		else
			box.addInternalBox(part);
		first = false;
	}
}

} // namespace collada
} // namespace ruv
