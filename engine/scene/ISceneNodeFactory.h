#ifndef RUV_SCENE_ISCENENODEFACTORY_H_INCLUDED
#define RUV_SCENE_ISCENENODEFACTORY_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/ESceneNodeTypes.h"

namespace ruv
{
namespace scene
{

class ISceneNode;

//! Creates scene nodes by type code or type name; scene files name node types by text.
class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
	~ISceneNodeFactory() override {}

	//! A new node under parent, owned by the tree (no reference for the caller), or null.
	virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) = 0;
	virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) = 0;
	virtual u32 getCreatableSceneNodeTypeCount() const = 0;
	virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeTypeName(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};

} // namespace scene
} // namespace ruv

#endif
