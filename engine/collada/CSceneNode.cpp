#include "engine/collada/CSceneNode.h"

namespace ruv
{
namespace collada
{

CSceneNode::CSceneNode(const CColladaDatabase& db, SNode* node) : scene::CEmptySceneNode(-1), IObject(db), Node(node)
{
	if (!node)
		return;
	const CResImage& img = db.image();
	if (const c8* id = img.text(node->ID))
		UID = id;
	if (const c8* name = img.text(node->Name))
		setName(name);
	resetTransform(false);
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

const c8* CSceneNode::getUserPropertyStr() const { return Node ? Database.image().text(Node->UserProperty) : nullptr; }

void CSceneNode::resetTransform(bool recursive)
{
	if (Node)
	{
		const SNode& n = *Node;
		setPosition(core::vector3df(n.Translation[0], n.Translation[1], n.Translation[2]));
		setRotation(core::quaternion(n.Rotation[0], n.Rotation[1], n.Rotation[2], n.Rotation[3]));
		setScale(core::vector3df(n.Scale[0], n.Scale[1], n.Scale[2]));
	}
	if (recursive)
		for (auto it = Children.begin(); it != Children.end(); ++it)
			(*it)->resetTransform(true);
}

bool CSceneNode::computeBoundingBox(core::aabbox3df& box) const
{
	bool found = false;
	for (auto it = Children.begin(); it != Children.end(); ++it)
	{
		const scene::ISceneNode* child = *it;
		core::aabbox3df part;
		const scene::ESCENE_NODE_TYPE type = child->getType();
		if (type == scene::ESNT_COLLADA_MESH)
			part = child->getTransformedBoundingBox();
		else if (type == scene::ESNT_COLLADA_NODE)
		{
			const CSceneNode* group = dynamic_cast<const CSceneNode*>(child);
			part = core::aabbox3df(-1, -1, -1, 1, 1, 1);
			if (!group || !group->computeBoundingBox(part))
				continue;
		}
		else
			continue;
		if (!found)
			box = part;
		else
			box.addInternalBox(part);
		found = true;
	}
	return found;
}

} // namespace collada
} // namespace ruv
