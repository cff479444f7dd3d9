#ifndef RUV_COLLADA_CSCENENODE_H_INCLUDED
#define RUV_COLLADA_CSCENENODE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/scene/CEmptySceneNode.h"

namespace ruv
{
namespace collada
{

//! An empty scene node built from a node record (or from none), holding the
//! asset file; its unique id, scope id and user property are the record's.
class CSceneNode : public scene::CEmptySceneNode, public IObject
{
public:
	CSceneNode(const CColladaDatabase& db, SNode* node);

	const c8* getUID() const override;
	const c8* getScopeID() const override;
	const void* getUserProperty() const override;

	//! The bounds of the asset mesh nodes below, recursing into asset group nodes.
	void computeBoundingBox(core::aabbox3df& box);
	SNode* getNodeRecord() const { return Node; }

protected:
	SNode* Node;
};

//! An asset node drawn as a billboard; it has no data of its own.
class CBillboardSceneNode : public CSceneNode
{
public:
	CBillboardSceneNode(const CColladaDatabase& db, SNode* node) : CSceneNode(db, node) {}
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_BILLBOARD; }
};

} // namespace collada
} // namespace ruv

#endif
