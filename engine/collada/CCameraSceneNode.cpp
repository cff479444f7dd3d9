#include "engine/collada/CCameraSceneNode.h"

#include "engine/collada/CRootSceneNode.h"

#include <cmath>

namespace ruv
{
namespace collada
{

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& db, SCamera& camera)
	: scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100)), IObject(db),
	  TargetNode(nullptr), Camera(&camera)
{
	if (const c8* id = db.image().text(camera.ID))
		UID = id;
	if (const SCollada* root = db.getRoot())
	{
		static const core::vector3df axes[3] = {
			core::vector3df(1, 0, 0), core::vector3df(0, 1, 0), core::vector3df(0, 0, 1)};
		if (root->UpAxis < 3)
			scene::CCameraSceneNode::setUpVector(axes[root->UpAxis]);
	}
	if (!camera.Projection)
	{
		// the vertical field of view matching the record's horizontal one at its aspect
		const f64 half = std::tan(static_cast<f64>(camera.XFovOrMag) * 3.14159265358979323846 / 180.0 / 2.0);
		scene::CCameraSceneNode::setFOV(static_cast<f32>(2.0 * std::atan(half / camera.AspectRatio)));
	}
	else
	{
		IsOrthogonal = true;
		scene::CCameraSceneNode::setAspectRatio(camera.AspectRatio);
		scene::CCameraSceneNode::setMAG(camera.XFovOrMag / camera.AspectRatio);
	}
}

CCameraSceneNode::~CCameraSceneNode()
{
	setTargetNode(nullptr);
	// a later post-load must not find the camera in the root's list
	if (RootEntry)
		IRootSceneNode::forget(RootEntry->Cameras, this);
}

const c8* CCameraSceneNode::getTargetReference() const { return Camera ? Database.image().text(Camera->Target) : nullptr; }

void CCameraSceneNode::setTargetNode(scene::ISceneNode* node)
{
	if (node)
		node->grab();
	if (TargetNode)
		TargetNode->drop();
	TargetNode = node;
}

void CCameraSceneNode::OnRegisterSceneNode()
{
	if (isVisible())
	{
		// the node keeps its own rotation: the view is built from position, target and up
		if (TargetNode)
		{
			setTarget(TargetNode->getAbsolutePosition());
			updateAbsolutePosition(false);
		}
		else
		{
			core::vector3df target(0, 0, -100);
			getAbsoluteTransformation().transformVect(target);
			setTarget(target);
		}
	}
	scene::CCameraSceneNode::OnRegisterSceneNode();
}

} // namespace collada
} // namespace ruv
