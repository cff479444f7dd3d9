#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "tests/swf/support/Counted.h"

#include <gtest/gtest.h>

using namespace vqswf;

TEST(SwfArray, GrowsToTheRequestPlusHalfAndNeverShrinksOnItsOwn)
{
	array<int> a;
	EXPECT_EQ(a.capacity(), 0);
	EXPECT_EQ(a.data(), nullptr);
	const int expected[] = {1, 3, 3, 6, 6, 6, 10, 10, 10, 10, 16};
	for (int i = 0; i < 11; ++i)
	{
		a.push_back(i);
		EXPECT_EQ(a.capacity(), expected[i]) << "after element " << i + 1;
	}
	a.resize(0);
	EXPECT_EQ(a.capacity(), 16);
	a.release_buffer();
	EXPECT_EQ(a.capacity(), 0);
	EXPECT_EQ(a.data(), nullptr);

	array<int> b;
	b.resize(1);
	EXPECT_EQ(b.capacity(), 1);
	b.resize(10);
	EXPECT_EQ(b.capacity(), 15);
	const int* block = b.data();
	b.resize(5);
	EXPECT_EQ(b.capacity(), 15);
	EXPECT_EQ(b.data(), block);
	b.resize(15);
	for (int i = 5; i < 15; ++i)
		EXPECT_EQ(b[i], 0); // new slots are zero
}

TEST(SwfArray, ReserveMovesTheElementsToAnExactBlock)
{
	array<int> a;
	for (int i = 0; i < 4; ++i)
		a.push_back(i * 10);
	a.reserve(a.capacity());
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(a[i], i * 10);
	a.reserve(4);
	EXPECT_EQ(a.capacity(), 4);
	array<int> empty;
	empty.reserve(8);
	empty.reserve(0);
	EXPECT_EQ(empty.data(), nullptr);
}

TEST(SwfArray, InsertRemoveAndAssignKeepOrderAndLifetimes)
{
	Counted::reset();
	{
		array<Counted> a;
		for (int i = 0; i < 5; ++i)
			a.push_back(Counted(i));
		EXPECT_EQ(Counted::Live, 5);
		a.insert(0, Counted(-1));
		a.insert(a.size(), Counted(5));
		a.insert(3, Counted(100));
		const int order[] = {-1, 0, 1, 100, 2, 3, 4, 5};
		ASSERT_EQ(a.size(), 8);
		for (int i = 0; i < 8; ++i)
			EXPECT_EQ(a[i].Value, order[i]);
		EXPECT_EQ(Counted::Live, 8);

		a.remove(3);
		a.remove(a.size() - 1);
		a.pop_back();
		EXPECT_EQ(a.size(), 5);
		EXPECT_EQ(Counted::Live, 5);
		EXPECT_EQ(a[4].Value, 3);

		array<Counted> two;
		two.push_back(Counted(7));
		two.push_back(Counted(8));
		const int capacity = a.capacity();
		a = two;
		EXPECT_EQ(a.size(), 2);
		EXPECT_EQ(a.capacity(), capacity);
		EXPECT_EQ(a[1].Value, 8);
		EXPECT_EQ(Counted::Live, 4);

		array<Counted> copy(two);
		EXPECT_EQ(copy.capacity(), 3);
		array<Counted> one;
		one.push_back(Counted(1));
		one.remove(0);
		EXPECT_EQ(one.size(), 0);
		EXPECT_EQ(one.capacity(), 1);
	}
	EXPECT_EQ(Counted::Live, 0);
	EXPECT_EQ(Counted::Constructed, Counted::Destroyed);
}

TEST(SwfArray, ElementsOfTheSameArrayCanBeAppendedAndInserted)
{
	// the value is read after the block moved
	array<vq_string> a;
	a.push_back(vq_string("the first text, on the heap"));
	for (int i = 0; i < 20; ++i)
		a.push_back(a[0]);
	for (int i = 0; i < a.size(); ++i)
		EXPECT_STREQ(a[i].c_str(), "the first text, on the heap");
	array<int> b;
	b.push_back(1);
	b.push_back(2);
	b.push_back(3); // full: capacity 3
	b.insert(0, b[2]);
	b.insert(2, b[0]);
	const int order[] = {3, 1, 3, 2, 3};
	ASSERT_EQ(b.size(), 5);
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(b[i], order[i]);
}

namespace
{
struct Node : ref_counted
{
	static int Alive;
	Node() { ++Alive; }
	~Node() override { --Alive; }
};
int Node::Alive = 0;
} // namespace

TEST(SwfArray, SmartPointerElementsHoldOneReferenceEach)
{
	Node* n = new (swf::SMH_DEFAULT) Node();
	smart_ptr<Node> keep(n);
	{
		array<smart_ptr<Node> > a;
		for (int i = 0; i < 10; ++i)
			a.push_back(keep);
		EXPECT_EQ(n->get_ref_count(), 11);
		a.insert(3, keep);
		a.reserve(a.capacity() + 5);
		EXPECT_EQ(n->get_ref_count(), 12);
		a.remove(0);
		a.pop_back();
		a.resize(5);
		EXPECT_EQ(n->get_ref_count(), 6);
	}
	EXPECT_EQ(n->get_ref_count(), 1);
	keep = nullptr;
	EXPECT_EQ(Node::Alive, 0);
}
