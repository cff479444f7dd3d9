#ifndef RUV_COLLADA_CSCENENODE_H_INCLUDED
#define RUV_COLLADA_CSCENENODE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/scene/CEmptySceneNode.h"

namespace ruv
{
namespace collada
{

//! An empty scene node built from a node record (or from none), holding the
//! asset file; its name, transform, unique id, scope id and user property are
//! the record's.
class CSceneNode : public scene::CEmptySceneNode, public IObject
{
public:
	CSceneNode(const CColladaDatabase& db, SNode* node);

	const c8* getUID() const override;
	const c8* getScopeID() const override;
	const void* getUserProperty() const override;
	const c8* getUserPropertyStr() const override;
	//! "daen".
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_NODE; }
	//! Puts back the record's transform; recursive: the whole subtree's.
	void resetTransform(bool recursive) override;

	//! The world-space bounds of the asset mesh nodes below, recursing into asset
	//! nodes; false, and box untouched, when there is none.
	bool computeBoundingBox(core::aabbox3df& box) const;
	SNode* getNodeRecord() const { return Node; }

protected:
	SNode* Node;
};

} // namespace collada
} // namespace ruv

#endif
