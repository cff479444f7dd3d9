#ifndef RUV_SCENE_ISCENENODEANIMATORFACTORY_H_INCLUDED
#define RUV_SCENE_ISCENENODEANIMATORFACTORY_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/ESceneNodeAnimatorTypes.h"

namespace ruv
{
namespace scene
{

class ISceneNode;
class ISceneNodeAnimator;

//! Creates animators by type or type name.
class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
	~ISceneNodeAnimatorFactory() override {}

	//! A new animator with one reference for the caller, already added to target when
	//! there is one; null for a type the factory does not know.
	virtual ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) = 0;
	virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;
	virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;
	virtual ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const = 0;
};

} // namespace scene
} // namespace ruv

#endif
