#include "engine/core/ruvMap.h"
#include "engine/core/ruvString.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace
{
typedef ruv::core::map<int, int> IntMap;
typedef IntMap::Node Node;

// Checks order and parent links; returns the black height, or -1 when the
// red-black rules are broken.
int checkTree(const Node* n, const Node* parent, const int* lo, const int* hi)
{
	if (!n)
		return 1;
	EXPECT_EQ(n->getParent(), parent);
	if (lo)
	{
		EXPECT_LT(*lo, n->getKey());
	}
	if (hi)
	{
		EXPECT_LT(n->getKey(), *hi);
	}
	if (n->isRed() && ((n->getLeftChild() && n->getLeftChild()->isRed()) ||
						  (n->getRightChild() && n->getRightChild()->isRed())))
		return -1;
	const int l = checkTree(n->getLeftChild(), n, lo, &n->getKey());
	const int r = checkTree(n->getRightChild(), n, &n->getKey(), hi);
	if (l < 0 || r < 0 || l != r)
		return -1;
	return l + (n->isRed() ? 0 : 1);
}

std::vector<int> inOrder(const IntMap& m)
{
	std::vector<int> keys;
	for (IntMap::Iterator it = m.getIterator(); !it.atEnd(); ++it)
		keys.push_back(it->getKey());
	return keys;
}

TEST(EngineMap, FirstInsertionsBalanceAroundABlackRoot)
{
	IntMap m;
	EXPECT_EQ(m.getRoot(), nullptr);
	EXPECT_TRUE(m.insert(1, 10));
	ASSERT_NE(m.getRoot(), nullptr);
	EXPECT_EQ(m.getRoot()->getKey(), 1);
	EXPECT_TRUE(m.getRoot()->isBlack());
	EXPECT_TRUE(m.getRoot()->isLeaf());

	EXPECT_TRUE(m.insert(2, 20));
	EXPECT_EQ(m.getRoot()->getKey(), 1);
	ASSERT_NE(m.getRoot()->getRightChild(), nullptr);
	EXPECT_TRUE(m.getRoot()->getRightChild()->isRed());

	EXPECT_TRUE(m.insert(3, 30));
	const Node* root = m.getRoot();
	EXPECT_EQ(root->getKey(), 2);
	EXPECT_TRUE(root->isBlack());
	ASSERT_NE(root->getLeftChild(), nullptr);
	ASSERT_NE(root->getRightChild(), nullptr);
	EXPECT_EQ(root->getLeftChild()->getKey(), 1);
	EXPECT_EQ(root->getRightChild()->getKey(), 3);
	EXPECT_TRUE(root->getLeftChild()->isRed());
	EXPECT_TRUE(root->getRightChild()->isRed());
	EXPECT_EQ(m.size(), 3u);
	EXPECT_GT(checkTree(root, nullptr, nullptr, nullptr), 0);
}

TEST(EngineMap, RemovingTheRootRotatesItsRightChildUp)
{
	IntMap m;
	for (int k : {1, 2, 3})
		m.insert(k, k);
	m.remove(2);
	const Node* root = m.getRoot();
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->getKey(), 3);
	EXPECT_TRUE(root->isBlack());
	EXPECT_EQ(root->getParent(), nullptr);
	ASSERT_NE(root->getLeftChild(), nullptr);
	EXPECT_EQ(root->getLeftChild()->getKey(), 1);
	EXPECT_EQ(root->getLeftChild()->getParent(), root);
	EXPECT_EQ(root->getRightChild(), nullptr);
	EXPECT_EQ(m.size(), 2u);

	m.remove(42); // absent: nothing happens
	EXPECT_EQ(m.size(), 2u);
	m.remove(m.find(3));
	m.remove(m.find(1));
	EXPECT_EQ(m.getRoot(), nullptr);
	EXPECT_EQ(m.size(), 0u);
}

TEST(EngineMap, InsertKeepsTheOldValueAndTheIndexOperatorReplacesIt)
{
	IntMap m;
	EXPECT_TRUE(m.insert(5, 50));
	EXPECT_FALSE(m.insert(5, 99));
	EXPECT_EQ(m.find(5)->getValue(), 50);
	m[5] = 77;
	EXPECT_EQ(m.find(5)->getValue(), 77);
	EXPECT_EQ(m.size(), 1u);
	m[6] = 60;
	EXPECT_EQ(m.size(), 2u);
	EXPECT_EQ(m.find(6)->getValue(), 60);
	EXPECT_EQ(m.find(7), nullptr);
}

TEST(EngineMap, WalksInKeyOrderChildrenFirstAndParentFirst)
{
	IntMap m;
	for (int k : {5, 1, 4, 2, 3})
		m.insert(k, k * 10);
	EXPECT_EQ(inOrder(m), (std::vector<int>{1, 2, 3, 4, 5}));

	std::vector<const Node*> childrenFirst;
	std::set<const Node*> seen;
	for (IntMap::ParentLastIterator it = m.getParentLastIterator(); !it.atEnd(); ++it)
	{
		const Node* n = it.getNode();
		// both children, where present, come before the node
		if (n->getLeftChild())
		{
			EXPECT_TRUE(seen.count(n->getLeftChild()));
		}
		if (n->getRightChild())
		{
			EXPECT_TRUE(seen.count(n->getRightChild()));
		}
		seen.insert(n);
		childrenFirst.push_back(n);
	}
	EXPECT_EQ(childrenFirst.size(), 5u);
	EXPECT_EQ(seen.size(), 5u);
	EXPECT_EQ(childrenFirst.back(), m.getRoot());

	std::vector<const Node*> parentFirst;
	for (IntMap::ParentFirstIterator it = m.getParentFirstIterator(); !it.atEnd(); ++it)
		parentFirst.push_back(it.getNode());
	ASSERT_EQ(parentFirst.size(), 5u);
	EXPECT_EQ(parentFirst.front(), m.getRoot());
	// pre-order: every node comes right after its parent's left subtree or its parent
	std::vector<const Node*> expected;
	std::vector<const Node*> stack{m.getRoot()};
	while (!stack.empty())
	{
		const Node* n = stack.back();
		stack.pop_back();
		expected.push_back(n);
		if (n->getRightChild())
			stack.push_back(n->getRightChild());
		if (n->getLeftChild())
			stack.push_back(n->getLeftChild());
	}
	EXPECT_EQ(parentFirst, expected);
}

TEST(EngineMap, StaysARedBlackTreeUnderInsertionsAndOrderedUnderRemovals)
{
	std::mt19937 rng(7);
	IntMap m;
	std::set<int> ref;
	for (int i = 0; i < 2000; ++i)
	{
		const int k = static_cast<int>(rng() % 1000);
		EXPECT_EQ(m.insert(k, -k), ref.insert(k).second);
	}
	EXPECT_EQ(m.size(), ref.size());
	EXPECT_GT(checkTree(m.getRoot(), nullptr, nullptr, nullptr), 0);
	EXPECT_EQ(inOrder(m), std::vector<int>(ref.begin(), ref.end()));

	for (int i = 0; i < 600; ++i)
	{
		const int k = static_cast<int>(rng() % 1000);
		m.remove(k);
		ref.erase(k);
	}
	EXPECT_EQ(m.size(), ref.size());
	EXPECT_TRUE(m.getRoot()->isBlack());
	EXPECT_EQ(inOrder(m), std::vector<int>(ref.begin(), ref.end()));
	for (int k = 0; k < 1000; ++k)
	{
		const Node* n = m.find(k);
		EXPECT_EQ(n != nullptr, ref.count(k) == 1) << k;
		if (n)
		{
			EXPECT_EQ(n->getValue(), -k);
		}
	}
	// insertion after removals still finds its place
	for (int k = 1000; k < 1100; ++k)
		m.insert(k, -k);
	EXPECT_EQ(m.size(), ref.size() + 100);
	EXPECT_TRUE(m.getRoot()->isBlack());
}

TEST(EngineMap, StringKeysOrderAsEngineStrings)
{
	ruv::core::map<ruv::core::stringc, unsigned> m;
	m.insert("textures/wall.png", 1);
	m.insert("fonts/small.fnt", 2);
	m["\xE9t\xE9"] = 3;
	m.insert("a path long enough to need a heap buffer", 4);
	ASSERT_NE(m.find("fonts/small.fnt"), nullptr);
	EXPECT_EQ(m.find("fonts/small.fnt")->getValue(), 2u);
	EXPECT_EQ(m.find("FONTS/small.fnt"), nullptr);
	ruv::core::map<ruv::core::stringc, unsigned>::Iterator it = m.getIterator();
	EXPECT_STREQ(it->getKey().c_str(), "\xE9t\xE9");
	m.clear();
	EXPECT_EQ(m.size(), 0u);
	EXPECT_EQ(m.getRoot(), nullptr);
	m.clear();
	EXPECT_EQ(m.size(), 0u);
}
} // namespace
