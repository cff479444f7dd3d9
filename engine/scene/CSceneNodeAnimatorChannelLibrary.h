#ifndef RUV_SCENE_CSCENENODEANIMATORCHANNELLIBRARY_H_INCLUDED
#define RUV_SCENE_CSCENENODEANIMATORCHANNELLIBRARY_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! What a channel library needs of one channel: it drives one target (a whole
//! node, or one float) for a time. Implementations come from outside.
class CChannelAnimator : public virtual IReferenceCounted
{
public:
	virtual void animate(u32 timeMs) = 0;
	//! A scene node, the address of one float, or null to unbind.
	virtual void bind(void* target) = 0;
	virtual const core::stringc& getChannelBindURI() const = 0;
	virtual s32 getLength() const = 0;
	//! A copy with one reference, not bound.
	virtual CChannelAnimator* createClone() = 0;

	//! 1 when bound to a whole node.
	s32 BindsWholeNode = 0;
};

class ISceneNodeAnimatorChannelLibrary : public ISceneNodeAnimator
{
public:
	virtual void BindChannel(s32 index, void* target) = 0;
	virtual u32 getChannelAnimatorsCount() const = 0;
};

//! Plays channel animators, each bound by its URI ("node/transform" for the
//! whole node, "node/transform(3)(c)" for coordinate c of its position).
class CSceneNodeAnimatorChannelLibrary : public ISceneNodeAnimatorChannelLibrary
{
public:
	CSceneNodeAnimatorChannelLibrary() : Length(0), BoundNode(nullptr) {}
	~CSceneNodeAnimatorChannelLibrary() override;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	ISceneNodeAnimator* createClone() override;
	void onUnbind(ISceneNode* node) override { BoundNode = nullptr; }
	void BindChannel(s32 index, void* target) override;
	u32 getChannelAnimatorsCount() const override { return ChannelAnimators.size(); }
	virtual const core::stringc* getChannelBindURI(s32 index) const;
	virtual void OnBind(ISceneNode* node);
	virtual s32 GetLength() const { return Length; }

	void BindChannels();
	void BindChannel(CChannelAnimator* channel);
	//! Appends a channel (taking a reference); the length grows to cover it.
	void addChannelAnimator(CChannelAnimator* channel);

	s32 Length;
	ISceneNode* BoundNode;
	core::array<CChannelAnimator*> ChannelAnimators;
};

} // namespace scene
} // namespace ruv

#endif
