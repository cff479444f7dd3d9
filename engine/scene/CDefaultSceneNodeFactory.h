#ifndef RUV_SCENE_CDEFAULTSCENENODEFACTORY_H_INCLUDED
#define RUV_SCENE_CDEFAULTSCENENODEFACTORY_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/scene/ISceneNodeFactory.h"

namespace ruv
{
namespace scene
{

class ISceneManager;

//! Knows the stock node types and creates them with fixed defaults through the scene manager.
class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
	//! The manager is not referenced.
	explicit CDefaultSceneNodeFactory(ISceneManager* mgr);

	ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) override;
	//! Names are compared exactly, letter case included.
	ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) override;
	u32 getCreatableSceneNodeTypeCount() const override { return SupportedSceneNodeTypes.size(); }
	ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const override;
	const c8* getCreateableSceneNodeTypeName(u32 index) const override;
	const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override;

	//! The code of the first type of that name, or "unkn".
	ESCENE_NODE_TYPE getTypeFromName(const c8* name) const;

private:
	struct SSceneNodeTypePair
	{
		SSceneNodeTypePair() : Type(ESNT_UNKNOWN) {}
		SSceneNodeTypePair(ESCENE_NODE_TYPE type, const c8* name) : Type(type), TypeName(name) {}
		ESCENE_NODE_TYPE Type;
		core::stringc TypeName;
	};

	core::array<SSceneNodeTypePair> SupportedSceneNodeTypes;
	ISceneManager* Manager;
};

} // namespace scene
} // namespace ruv

#endif
