#ifndef RUV_COLLADA_CBILLBOARDSCENENODE_H_INCLUDED
#define RUV_COLLADA_CBILLBOARDSCENENODE_H_INCLUDED

#include "engine/collada/CSceneNode.h"

namespace ruv
{
namespace collada
{

//! An asset node of a record with a billboard record: it turns its subtree
//! toward the active camera whenever its absolute transformation is computed,
//! fully or about one axis. It reports "daen" like any asset node.
class CBillboardSceneNode : public CSceneNode
{
public:
	CBillboardSceneNode(const CColladaDatabase& db, SNode* node) : CSceneNode(db, node) {}
	void updateAbsolutePosition(bool updateChildren = false) override;
};

} // namespace collada
} // namespace ruv

#endif
