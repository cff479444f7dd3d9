#ifndef RUV_COLLADA_CCAMERASCENENODE_H_INCLUDED
#define RUV_COLLADA_CCAMERASCENENODE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/scene/CCameraSceneNode.h"

namespace ruv
{
namespace collada
{

//! A camera built from a camera record, with the target node its record names
//! (bound by the scene root once the tree exists).
class CCameraSceneNode : public scene::CCameraSceneNode, public IObject
{
public:
	CCameraSceneNode(const CColladaDatabase& db, SCamera& camera);
	~CCameraSceneNode() override;

	SCamera* getCameraRecord() const { return Camera; }
	//! The target reference of the record: "#" and a node id, or empty.
	const c8* getTargetReference() const;
	const scene::ISceneNode* getTargetNode() const override { return TargetNode; }
	scene::ISceneNode* getTargetNode() override { return TargetNode; }
	//! Holds one reference on the new target and releases the old one.
	void setTargetNode(scene::ISceneNode* node);

private:
	SCamera* Camera;
	scene::ISceneNode* TargetNode;
};

} // namespace collada
} // namespace ruv

#endif
