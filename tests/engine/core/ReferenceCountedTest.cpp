#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvAllocator.h"
#include "engine/core/ruvMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using ruv::IReferenceCounted;

// Records the order of its last moments into a log that outlives it.
struct Base : public virtual IReferenceCounted
{
	explicit Base(std::vector<std::string>* log) : Log(log) {}
	~Base() override { Log->push_back("~Base"); }
	std::vector<std::string>* Log;
};

struct Counted : public Base
{
	explicit Counted(std::vector<std::string>* log) : Base(log), Payload(42) {}
	~Counted() override { Log->push_back("~Counted"); }
	void onDelete() override
	{
		// the whole object is still there, with its count already at zero
		Log->push_back("onDelete payload=" + std::to_string(Payload) + " count=" +
			std::to_string(getReferenceCount()));
	}
	int Payload;
};

TEST(ReferenceCounted, LastDropRunsOnDeleteOnceBeforeTheDestructors)
{
	std::vector<std::string> log;
	Counted* c = new (ruv::EMH_DEFAULT) Counted(&log);
	EXPECT_EQ(c->getReferenceCount(), 1);
	EXPECT_EQ(c->getDebugName(), nullptr);

	c->grab();
	EXPECT_EQ(c->getReferenceCount(), 2);
	EXPECT_FALSE(c->drop());
	EXPECT_EQ(c->getReferenceCount(), 1);
	EXPECT_TRUE(log.empty());

	EXPECT_TRUE(c->drop());
	const std::vector<std::string> expected = {"onDelete payload=42 count=0", "~Counted", "~Base"};
	EXPECT_EQ(log, expected);
}

TEST(ReferenceCounted, DebugNameCanBeSet)
{
	std::vector<std::string> log;
	Counted* c = new Counted(&log);
	c->setDebugName("CCounted");
	EXPECT_STREQ(c->getDebugName(), "CCounted");
	c->drop();
}

TEST(EngineMemory, HintedBlocksAreZeroFilledAndEmptyRequestsNull)
{
	unsigned char* p = static_cast<unsigned char*>(operator new(64, ruv::EMH_DEFAULT));
	ASSERT_NE(p, nullptr);
	for (int i = 0; i < 64; ++i)
		EXPECT_EQ(p[i], 0) << i;
	operator delete(p);

	EXPECT_EQ(ruv_malloc(0), nullptr);
	EXPECT_EQ(ruv_free(nullptr), 0);
	void* q = ruv_malloc(8);
	EXPECT_NE(q, nullptr);
	EXPECT_EQ(ruv_free(q), 0);
}

struct CopyCounter
{
	static int copies;
	static int destroyed;
	CopyCounter() {}
	CopyCounter(const CopyCounter&) { ++copies; }
	~CopyCounter() { ++destroyed; }
};
int CopyCounter::copies = 0;
int CopyCounter::destroyed = 0;

TEST(EngineAllocator, ConstructsCopiesInPlaceAndIgnoresNull)
{
	ruv::core::ruvAllocator<CopyCounter> a;
	EXPECT_EQ(a.allocate(0), nullptr);
	a.deallocate(nullptr);

	CopyCounter* block = a.allocate(2);
	ASSERT_NE(block, nullptr);
	const CopyCounter source;
	a.construct(nullptr, source);
	EXPECT_EQ(CopyCounter::copies, 0);
	a.construct(block + 1, source);
	EXPECT_EQ(CopyCounter::copies, 1);
	a.destruct(block + 1);
	EXPECT_EQ(CopyCounter::destroyed, 1);
	a.deallocate(block);
}

TEST(EngineAllocator, RefusesCountsWhoseSizeExceedsThirtyTwoBits)
{
	ruv::core::ruvAllocator<unsigned> a;
	EXPECT_EQ(a.allocate(0x40000001u), nullptr);
}
} // namespace
