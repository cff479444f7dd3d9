#include "engine/core/ruvList.h"
#include "engine/core/ruvString.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ruv::core::list;

template <class T>
std::vector<T> forward(const list<T>& l)
{
	std::vector<T> out;
	for (typename list<T>::ConstIterator it = l.begin(); it != l.end(); ++it)
		out.push_back(*it);
	return out;
}

template <class T>
std::vector<T> backward(const list<T>& l)
{
	std::vector<T> out;
	for (typename list<T>::ConstIterator it = l.getLast(); it != l.end(); --it)
		out.push_back(*it);
	return out;
}

TEST(EngineList, OneElementIsBothEndsAndErasingItEmptiesTheList)
{
	list<int> l;
	l.clear();
	EXPECT_EQ(l.size(), 0u);
	EXPECT_TRUE(l.begin() == l.end());

	l.push_back(7);
	EXPECT_EQ(l.size(), 1u);
	EXPECT_TRUE(l.begin() == l.getLast());
	list<int>::Iterator it = l.begin();
	EXPECT_TRUE(l.erase(it) == l.end());
	EXPECT_EQ(l.size(), 0u);
	EXPECT_TRUE(l.begin() == l.end());
	EXPECT_TRUE(l.getLast() == l.end());
}

TEST(EngineList, ErasingLinksTheNeighbours)
{
	struct Case
	{
		int eraseAt;
		std::vector<int> left;
	} cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}};
	for (const Case& c : cases)
	{
		list<int> l;
		for (int v : {1, 2, 3})
			l.push_back(v);
		list<int>::Iterator it = l.begin();
		for (int i = 0; i < c.eraseAt; ++i)
			++it;
		list<int>::Iterator next = l.erase(it);
		if (c.eraseAt < 2)
		{
			EXPECT_EQ(*next, c.left[c.eraseAt]);
		}
		else
		{
			EXPECT_TRUE(next == l.end());
		}
		EXPECT_EQ(l.size(), 2u);
		EXPECT_EQ(forward(l), c.left) << c.eraseAt;
		std::vector<int> rev(c.left.rbegin(), c.left.rend());
		EXPECT_EQ(backward(l), rev) << c.eraseAt;
	}
}

TEST(EngineList, CopyHoldsTheSameElementsInOrder)
{
	int a = 0, b = 0, c = 0;
	list<int*> l;
	l.push_back(&a);
	l.push_back(&b);
	l.push_back(&c);
	list<int*> copy(l);
	EXPECT_EQ(copy.size(), 3u);
	EXPECT_EQ(forward(copy), (std::vector<int*>{&a, &b, &c}));
	EXPECT_TRUE(copy.begin() != l.begin());

	list<int*> assigned;
	assigned.push_back(&c);
	assigned = l;
	EXPECT_EQ(forward(assigned), forward(l));
}

TEST(EngineList, OwnsCopiesOfItsElements)
{
	list<ruv::core::stringc> l;
	{
		ruv::core::stringc s("an element long enough for the heap");
		l.push_back(s);
		s = "changed";
	}
	l.push_back("second");
	EXPECT_STREQ(l.begin()->c_str(), "an element long enough for the heap");
	list<ruv::core::stringc> copy(l);
	l.clear();
	EXPECT_STREQ((*copy.getLast()).c_str(), "second");
}
} // namespace
