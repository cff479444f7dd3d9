#ifndef RUV_COLLADA_CCAMERASCENENODE_H_INCLUDED
#define RUV_COLLADA_CCAMERASCENENODE_H_INCLUDED

#include "engine/collada/CRootLink.h"
#include "engine/collada/IObject.h"
#include "engine/scene/CCameraSceneNode.h"

namespace ruv
{
namespace collada
{

//! A camera set up from a camera record (the file's up axis, its field of view
//! or magnification), looking at the target node its record names once the
//! scene root has bound it, else along its own negative Z axis.
class CCameraSceneNode : public scene::CCameraSceneNode, public IObject
{
public:
	CCameraSceneNode(const CColladaDatabase& db, SCamera& camera);
	~CCameraSceneNode() override;

	void OnRegisterSceneNode() override;
	const c8* getUID() const override { return UID; }
	//! "daec".
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_CAMERA; }
	const scene::ISceneNode* getTargetNode() const override { return TargetNode; }
	scene::ISceneNode* getTargetNode() override { return TargetNode; }

	SCamera* getCameraRecord() const { return Camera; }
	//! The target reference of the record: "#" and a node id, or empty.
	const c8* getTargetReference() const;
	//! Holds one reference on the new target and releases the old one.
	void setTargetNode(scene::ISceneNode* node);

	//! The root whose camera list holds the node (IRootSceneNode::addCamera).
	CRootLink RootEntry;

private:
	scene::ISceneNode* TargetNode;
	SCamera* Camera;
};

} // namespace collada
} // namespace ruv

#endif
