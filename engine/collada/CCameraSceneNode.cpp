#include "engine/collada/CCameraSceneNode.h"

namespace ruv
{
namespace collada
{

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& db, SCamera& camera)
	: scene::CCameraSceneNode(-1), IObject(db), Camera(&camera), TargetNode(nullptr)
{
	if (const c8* id = db.image().text(camera.ID))
		UID = id;
}

CCameraSceneNode::~CCameraSceneNode() { setTargetNode(nullptr); }

const c8* CCameraSceneNode::getTargetReference() const { return Camera ? Database.image().text(Camera->Target) : nullptr; }

void CCameraSceneNode::setTargetNode(scene::ISceneNode* node)
{
	if (node)
		node->grab();
	if (TargetNode)
		TargetNode->drop();
	TargetNode = node;
}

} // namespace collada
} // namespace ruv
