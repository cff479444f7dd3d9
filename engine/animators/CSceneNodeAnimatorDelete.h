#ifndef RUV_ANIMATORS_CSCENENODEANIMATORDELETE_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORDELETE_H_INCLUDED

#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

class ISceneManager;

//! Queues its node for deletion once the scene time passes the time of deletion,
//! unless the manager's parameter "RUV_Editor" is set.
class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
	//! The manager is not referenced.
	CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when) : SceneManager(manager), DeleteTime(when) {}

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }

private:
	ISceneManager* SceneManager;
	u32 DeleteTime;
};

} // namespace scene
} // namespace ruv

#endif
