#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ruv::core::array;
using ruv::core::stringc;

// An element that counts its live instances, to show that every copy the
// array makes is destroyed exactly once.
struct Tracked
{
	static int live;
	int v;
	Tracked(int value) : v(value) { ++live; }
	Tracked(const Tracked& o) : v(o.v) { ++live; }
	Tracked& operator=(const Tracked& o)
	{
		v = o.v;
		return *this;
	}
	~Tracked() { --live; }
	bool operator<(const Tracked& o) const { return v < o.v; }
	bool operator==(const Tracked& o) const { return v == o.v; }
};
int Tracked::live = 0;

class EngineArray : public ::testing::Test
{
protected:
	void SetUp() override { Tracked::live = 0; }
	void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

std::vector<int> values(const array<Tracked>& a)
{
	std::vector<int> out;
	for (unsigned i = 0; i < a.size(); ++i)
		out.push_back(a[i].v);
	return out;
}

TEST_F(EngineArray, PushBackGrowsToTwiceUsedPlusOne)
{
	array<Tracked> a;
	EXPECT_EQ(a.allocated_size(), 0u);
	EXPECT_EQ(a.const_pointer(), nullptr);
	std::vector<unsigned> slots;
	for (int i = 0; i < 16; ++i)
	{
		a.push_back(Tracked(i));
		if (slots.empty() || slots.back() != a.allocated_size())
			slots.push_back(a.allocated_size());
	}
	EXPECT_EQ(slots, (std::vector<unsigned>{1, 3, 7, 15, 31}));
	EXPECT_EQ(a.size(), 16u);
	EXPECT_EQ(Tracked::live, 16);
	EXPECT_EQ(a[15].v, 15);
}

TEST_F(EngineArray, PushBackOfItsOwnElementIntoAFullArray)
{
	array<Tracked> a;
	a.push_back(Tracked(10));
	a.push_back(Tracked(20));
	a.push_back(Tracked(30));
	ASSERT_EQ(a.allocated_size(), a.size());
	a.push_back(a[0]);
	a.push_back(a[1]);
	EXPECT_EQ(values(a), (std::vector<int>{10, 20, 30, 10, 20}));

	array<stringc> s;
	s.push_back("a string that lives on the heap");
	s.push_back(s[0]);
	EXPECT_STREQ(s[1].c_str(), "a string that lives on the heap");
}

TEST_F(EngineArray, ReallocateKeepsShrinksAndEmpties)
{
	array<Tracked> a(4);
	EXPECT_EQ(a.size(), 0u);
	EXPECT_EQ(a.allocated_size(), 4u);
	for (int i = 0; i < 4; ++i)
		a.push_back(Tracked(i));
	const Tracked* block = a.const_pointer();
	a.reallocate(4);
	EXPECT_EQ(a.const_pointer(), block);

	a.reallocate(2);
	EXPECT_EQ(a.allocated_size(), 2u);
	EXPECT_EQ(values(a), (std::vector<int>{0, 1}));
	EXPECT_EQ(Tracked::live, 2);

	a.reallocate(0);
	EXPECT_EQ(a.const_pointer(), nullptr);
	EXPECT_EQ(a.allocated_size(), 0u);
	EXPECT_EQ(a.size(), 0u);
	EXPECT_EQ(Tracked::live, 0);
}

TEST_F(EngineArray, SetUsedNeitherConstructsNorDestroys)
{
	array<unsigned> a;
	a.set_used(5);
	EXPECT_EQ(a.allocated_size(), 5u);
	EXPECT_EQ(a.size(), 5u);
	for (unsigned i = 0; i < 5; ++i)
		EXPECT_EQ(a[i], 0u);
	a[4] = 9;
	a.set_used(2);
	EXPECT_EQ(a.allocated_size(), 5u);
	a.set_used(5);
	EXPECT_EQ(a[4], 9u); // the slot kept its bytes
}

TEST_F(EngineArray, InsertGrowsByOneAndShiftsUp)
{
	array<Tracked> a;
	a.insert(Tracked(1), 0);
	a.insert(Tracked(3), 1); // at used: appends
	a.insert(Tracked(2), 1);
	EXPECT_EQ(values(a), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(a.allocated_size(), 3u);
	a.insert(Tracked(0), 0);
	EXPECT_EQ(a.allocated_size(), 4u);
	EXPECT_EQ(values(a), (std::vector<int>{0, 1, 2, 3}));
	EXPECT_EQ(Tracked::live, 4);
}

TEST_F(EngineArray, InsertOfItsOwnElementInsertsItsValue)
{
	array<stringc> a;
	a.push_back("first string, long enough for the heap");
	a.push_back("second");
	a.reallocate(2);
	a.insert(a[1], 0); // grows and shifts the very element being inserted
	ASSERT_EQ(a.size(), 3u);
	EXPECT_STREQ(a[0].c_str(), "second");
	EXPECT_STREQ(a[1].c_str(), "first string, long enough for the heap");
	EXPECT_STREQ(a[2].c_str(), "second");
	a.insert(a[0], 3);
	EXPECT_STREQ(a[3].c_str(), "second");
}

TEST_F(EngineArray, EraseMovesDownAndKeepsStorage)
{
	array<Tracked> a;
	for (int i = 0; i < 5; ++i)
		a.push_back(Tracked(i));
	const unsigned slots = a.allocated_size();
	a.erase(1);
	EXPECT_EQ(values(a), (std::vector<int>{0, 2, 3, 4}));
	a.erase(3);
	EXPECT_EQ(values(a), (std::vector<int>{0, 2, 3}));
	EXPECT_EQ(a.allocated_size(), slots);
	EXPECT_EQ(Tracked::live, 3);

	array<Tracked> one;
	one.push_back(Tracked(7));
	one.erase(0);
	EXPECT_EQ(one.size(), 0u);
}

TEST_F(EngineArray, ClearDestroysEveryString)
{
	array<stringc> a;
	for (int i = 0; i < 5; ++i)
		a.push_back(stringc("heap string number ") + stringc(i));
	a.clear();
	EXPECT_EQ(a.const_pointer(), nullptr);
	EXPECT_EQ(a.allocated_size(), 0u);
	EXPECT_EQ(a.size(), 0u);
	// a cleared array counts as sorted: sort does not run until something is added
	a.push_back("b");
	a.push_back("a");
	a.sort();
	EXPECT_STREQ(a[0].c_str(), "a");
}

TEST_F(EngineArray, HeapSortOrdersAndRunsOnlyWhileUnsorted)
{
	const int input[] = {5, 3, 9, 1, 7, 3, 8, 2, 6, 0, 4};
	array<Tracked> a;
	for (int v : input)
		a.push_back(Tracked(v));
	a.sort();
	EXPECT_EQ(values(a), (std::vector<int>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}));

	// writes through element access leave the flag set: sort does nothing
	a[0].v = 100;
	a.sort();
	EXPECT_EQ(a[0].v, 100);

	array<Tracked> empty;
	empty.sort();
	EXPECT_EQ(empty.size(), 0u);
}

TEST_F(EngineArray, BinarySearchSortsFirstAndFindsByHalves)
{
	array<Tracked> a;
	for (int v : {40, 10, 30, 20, 50})
		a.push_back(Tracked(v));
	EXPECT_EQ(a.binary_search(Tracked(30)), 2);
	EXPECT_EQ(values(a), (std::vector<int>{10, 20, 30, 40, 50}));
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(a.binary_search(Tracked((i + 1) * 10)), i);
	for (int missing : {0, 15, 45, 60})
		EXPECT_EQ(a.binary_search(Tracked(missing)), -1) << missing;

	array<Tracked> empty;
	EXPECT_EQ(empty.binary_search(Tracked(1)), -1);

	array<stringc> names;
	for (const char* n : {"tex", "font", "\xE9t\xE9", "base"})
		names.push_back(n);
	EXPECT_EQ(names.binary_search(stringc("\xE9t\xE9")), 0);
	EXPECT_EQ(names.binary_search(stringc("tex")), 3);
}

TEST_F(EngineArray, LinearSearchFindsTheFirstEqualWithoutReordering)
{
	array<Tracked> a;
	for (int v : {3, 1, 3, 2})
		a.push_back(Tracked(v));
	EXPECT_EQ(a.linear_search(Tracked(3)), 0);
	EXPECT_EQ(a.linear_search(Tracked(2)), 3);
	EXPECT_EQ(a.linear_search(Tracked(9)), -1);
	EXPECT_EQ(values(a), (std::vector<int>{3, 1, 3, 2}));
}

TEST_F(EngineArray, CopyKeepsTheSlotCount)
{
	array<Tracked> a(4);
	a.push_back(Tracked(1));
	a.push_back(Tracked(2));
	array<Tracked> b(a);
	EXPECT_EQ(b.allocated_size(), 4u);
	EXPECT_EQ(b.size(), 2u);
	EXPECT_NE(b.const_pointer(), a.const_pointer());
	EXPECT_EQ(values(b), values(a));

	array<Tracked> none;
	array<Tracked> c(none);
	EXPECT_EQ(c.const_pointer(), nullptr);

	b = none;
	EXPECT_EQ(b.const_pointer(), nullptr);
	EXPECT_EQ(b.size(), 0u);

	const array<Tracked>& same = a;
	a = same;
	EXPECT_EQ(values(a), (std::vector<int>{1, 2}));

	array<stringc> s;
	s.push_back("copied strings are independent of the source");
	array<stringc> t;
	t = s;
	s[0] = "changed";
	EXPECT_STREQ(t[0].c_str(), "copied strings are independent of the source");
}
} // namespace
