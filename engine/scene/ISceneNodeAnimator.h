#ifndef RUV_SCENE_ISCENENODEANIMATOR_H_INCLUDED
#define RUV_SCENE_ISCENENODEANIMATOR_H_INCLUDED

#include "engine/os/IEventReceiver.h"
#include "engine/scene/ESceneNodeAnimatorTypes.h"
#include "engine/xml/IAttributeExchangingObject.h"

namespace ruv
{
namespace scene
{

class ISceneNode;
class ITimelineController;

//! Anything that changes a scene node over time. A node runs the animators of
//! its animator list at every animation step; asset animation also binds
//! animators to the nodes they write.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
	ISceneNodeAnimator() : TimelineCtrl(nullptr) {}

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override {}
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override {}
	//! Releases the timeline controller.
	~ISceneNodeAnimator() override;

	//! One animation step of a node that has this animator in its list.
	virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;
	//! Called instead of animateNode when the scene advances only its clock.
	virtual void updateTime(u32 timeMs) {}
	//! A new animator with the same settings and one reference for the caller, or null.
	virtual ISceneNodeAnimator* createClone() = 0;
	virtual bool isEventReceiverEnabled() const { return false; }
	bool OnEvent(const SEvent& event) override { return false; }
	virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_UNKNOWN; }
	//! Called by a node's addAnimator, after the node took its reference.
	virtual void onBind(ISceneNode* node) {}
	//! Called by the node's remove operations, before the node releases its reference.
	virtual void onUnbind(ISceneNode* node) {}

	// Clip selection is the timeline controller's; without one these do nothing.
	virtual void setAnimationClip(s32 index);
	//! The clip's index, or -1 when no clip has that name or there is no controller.
	virtual s32 setAnimationClip(const c8* name);
	virtual s32 getAnimationClipIndex(const c8* name);

	//! Keeps the controller with one reference and releases the one held before.
	virtual void setTimelineCtrl(ITimelineController* ctrl);
	virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
	virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }
	//! The length of the animation in milliseconds.
	virtual s32 getLength() const { return 0; }
	//! Samples the animation into the animator's own store, touching no node.
	virtual void computeAnimationValues(u32 timeMs) {}
	//! Writes the stored values into the bound targets.
	virtual void applyAnimationValues(u32 timeMs) {}

protected:
	ITimelineController* TimelineCtrl;
};

} // namespace scene
} // namespace ruv

#endif
