#ifndef RUV_ANIMATORS_CDEFAULTSCENENODEANIMATORFACTORY_H_INCLUDED
#define RUV_ANIMATORS_CDEFAULTSCENENODEANIMATORFACTORY_H_INCLUDED

#include "engine/scene/ISceneNodeAnimatorFactory.h"

namespace ruv
{
namespace gui
{
class ICursorControl;
} // namespace gui

namespace scene
{

class ISceneManager;

//! Knows the stock animator types and creates them with fixed defaults.
class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
	//! The cursor control gains a reference; the manager is not referenced.
	CDefaultSceneNodeAnimatorFactory(ISceneManager* mgr, gui::ICursorControl* cursorControl);
	~CDefaultSceneNodeAnimatorFactory() override;

	ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) override;
	//! Names are compared exactly, letter case included; null for a null name.
	ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) override;
	u32 getCreatableSceneNodeAnimatorTypeCount() const override { return ESNAT_COUNT; }
	ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 index) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(u32 index) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const override;

	//! The type of that name, or ESNAT_UNKNOWN.
	ESCENE_NODE_ANIMATOR_TYPE getTypeFromName(const c8* name) const;

private:
	ISceneManager* Manager;
	gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace ruv

#endif
