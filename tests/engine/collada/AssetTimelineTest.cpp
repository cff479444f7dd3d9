#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CTimelineController.h"

#include "tests/engine/support/AssetTestSupport.h"

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace
{

struct Ended
{
	int Calls = 0;
	static void callback(scene::ITimelineController*, void* data) { ++static_cast<Ended*>(data)->Calls; }
};

CTimelineController* ranged(s32 start, s32 end, bool loop, Ended& ended)
{
	CTimelineController* c = new (EMH_DEFAULT) CTimelineController();
	c->setRange(start, end);
	c->setLoop(loop);
	c->EndCallback = Ended::callback;
	c->EndCallbackUserData = &ended;
	return c;
}

TEST(AssetTimeline, AdvancesByTheScaledElapsedTimeFromItsSecondUpdate)
{
	Ended ended;
	CTimelineController* c = ranged(0, 100000, false, ended);
	c->update(5000);
	EXPECT_EQ(0, c->CurrentTime);
	s32 now = 5000;
	for (int frame = 0; frame < 3; ++frame)
		c->update(now += 33);
	EXPECT_NEAR(99, c->CurrentTime, 2);
	c->setScale(2.f);
	c->update(now += 100);
	EXPECT_NEAR(299, c->CurrentTime, 2);
	c->setScale(0.f);
	c->update(now += 100);
	EXPECT_NEAR(299, c->CurrentTime, 2);
	// backwards below the start, without wrapping or callback
	c->setScale(-1.f);
	c->update(now += 1000);
	EXPECT_NEAR(-701, c->CurrentTime, 2);
	EXPECT_EQ(0, ended.Calls);
	// jumping back: the next update only records the absolute time
	c->setScale(1.f);
	c->jumpTo(50);
	c->update(now += 500);
	EXPECT_EQ(50, c->CurrentTime);
	c->drop();
}

TEST(AssetTimeline, LoopsAndStopsAtTheEnd)
{
	struct Case
	{
		bool loop;
		std::vector<s32> updates;
		s32 time;
		int calls;
	};
	const Case cases[] = {{true, {0, 1250}, 250, 1}, {true, {0, 3250}, 250, 1}, {false, {0, 1250}, 1000, 1},
		{false, {0, 1250, 1300}, 1000, 1}, {true, {0, 1000}, 1000, 0}, {false, {0, 1000}, 1000, 0}};
	for (const Case& k : cases)
	{
		Ended ended;
		CTimelineController* c = ranged(0, 1000, k.loop, ended);
		for (s32 t : k.updates)
			c->update(t);
		EXPECT_EQ(k.time, c->CurrentTime) << k.loop << " " << k.updates.back();
		EXPECT_EQ(k.calls, ended.Calls) << k.loop << " " << k.updates.back();
		c->drop();
	}
	// a stopped timeline is re-armed by jumpTo
	Ended ended;
	CTimelineController* c = ranged(0, 1000, false, ended);
	c->update(0);
	c->update(1250);
	c->jumpTo(0);
	c->update(1300);
	c->update(2400);
	EXPECT_EQ(2, ended.Calls);
	c->drop();
	// a loop of length 0 goes back to its start every time it passes the end
	Ended zero;
	c = ranged(500, 500, true, zero);
	c->update(0);
	c->update(10);
	c->update(20);
	EXPECT_EQ(500, c->CurrentTime);
	EXPECT_EQ(2, zero.Calls);
	c->drop();
}

class AssetTimelineClips : public kvtest::AssetTest
{
};

TEST_F(AssetTimelineClips, SelectsClipsByIndexAndNameAndKeepsThemOnBadRequests)
{
	BdaeWriter w;
	w.clips = {{"Walk", 100, 600}, {"run", 1000, 1400}, {"walk", 2000, 2100}};
	writeFile("clips.bdae", w.build());
	CColladaDatabase db("clips.bdae", &CColladaDatabase::DefaultFactory);
	CTimelineController* c = new (EMH_DEFAULT) CTimelineController();
	c->setClipLibrary(db.image(), db.getAnimationClipLibrary());
	EXPECT_EQ(3, c->getClipCount());
	EXPECT_EQ(500, c->setClip(0));
	EXPECT_EQ(100, c->CurrentTime);
	EXPECT_EQ(0, c->setClip("WALK"));
	EXPECT_EQ(1, c->setClip("RUN"));
	EXPECT_EQ(1000, c->Start);
	EXPECT_EQ(1400, c->End);
	EXPECT_EQ(-1, c->setClip("jump"));
	EXPECT_EQ(1, c->getCurrentClipIndex());
	// outside the library: 0 or no name, and the clip stays
	EXPECT_EQ(0, c->getClipStart(3));
	EXPECT_EQ(0, c->getClipEnd(-1));
	EXPECT_EQ(nullptr, c->getClipName(7));
	EXPECT_EQ(0, c->setClip(9));
	EXPECT_EQ(1, c->getCurrentClipIndex());
	EXPECT_EQ(1000, c->Start);
	// with clips a range request only rewinds to the clip start
	c->update(0);
	c->update(200);
	EXPECT_NEAR(1200, c->CurrentTime, 2);
	c->setRange(200, 800);
	EXPECT_EQ(1000, c->Start);
	EXPECT_EQ(1400, c->End);
	EXPECT_EQ(1000, c->CurrentTime);
	// after setClip the next update advances by the full elapsed time
	c->update(300);
	c->setClip(2);
	c->update(350);
	EXPECT_NEAR(2050, c->CurrentTime, 2);
	c->drop();

	// without clips the current clip is the range
	CTimelineController* plain = new (EMH_DEFAULT) CTimelineController();
	plain->setRange(40, 90);
	EXPECT_EQ(40, plain->getCurrentClipStart());
	EXPECT_EQ(90, plain->getCurrentClipEnd());
	EXPECT_EQ(0, plain->getClipCount());
	EXPECT_EQ(-1, plain->getClipIndex("walk"));
	EXPECT_EQ(0, plain->setClip(0));
	EXPECT_EQ(40, plain->Start);
	plain->drop();
}

} // namespace
