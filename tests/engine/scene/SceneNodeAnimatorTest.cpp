#include "engine/scene/ISceneNodeAnimator.h"
#include "tests/engine/support/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace ruv;
using namespace ruv::scene;
using kvtest::CTestAnimator;
using kvtest::CTestTimeline;

TEST(SceneNodeAnimator, ClipCallsForwardToTheTimelineAndAnswerMinusOneWithoutOne)
{
	CTestAnimator* anim = new (EMH_DEFAULT) CTestAnimator();
	// no controller: nothing happens and no clip is found
	anim->setAnimationClip(2);
	EXPECT_EQ(anim->setAnimationClip("walk"), -1);
	EXPECT_EQ(anim->getAnimationClipIndex("walk"), -1);

	CTestTimeline* timeline = new (EMH_DEFAULT) CTestTimeline({"idle", "Walk", "run"});
	anim->setTimelineCtrl(timeline);
	EXPECT_EQ(anim->getAnimationClipIndex("RUN"), 2);
	EXPECT_EQ(anim->setAnimationClip("walk"), 1);
	EXPECT_EQ(timeline->Current, 1);
	EXPECT_EQ(anim->setAnimationClip("swim"), -1);
	EXPECT_EQ(timeline->Current, 1);
	anim->setAnimationClip(0);
	EXPECT_EQ(timeline->Current, 0);

	// setting the controller it holds keeps it; null releases it
	EXPECT_EQ(timeline->getReferenceCount(), 2);
	anim->setTimelineCtrl(timeline);
	EXPECT_EQ(timeline->getReferenceCount(), 2);
	EXPECT_EQ(anim->getTimelineCtrl(), timeline);
	anim->setTimelineCtrl(nullptr);
	EXPECT_EQ(timeline->getReferenceCount(), 1);

	// the animator's end releases the controller it holds
	anim->setTimelineCtrl(timeline);
	anim->drop();
	EXPECT_EQ(timeline->getReferenceCount(), 1);
	timeline->drop();
}

TEST(SceneNodeAnimator, BaseAnswersTheDefaults)
{
	// an animator that overrides only what must be
	class CBare : public ISceneNodeAnimator
	{
	public:
		void animateNode(ISceneNode*, u32) override {}
		ISceneNodeAnimator* createClone() override { return nullptr; }
	};
	CBare* a = new (EMH_DEFAULT) CBare();
	EXPECT_EQ(a->getType(), ESNAT_UNKNOWN);
	EXPECT_EQ(a->getLength(), 0);
	EXPECT_FALSE(a->isEventReceiverEnabled());
	SEvent e{};
	EXPECT_FALSE(a->OnEvent(e));
	EXPECT_EQ(a->getTimelineCtrl(), nullptr);
	a->drop();
}
