#include "swf/base/hash.h"
#include "tests/swf/support/Counted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vqswf;

namespace
{
template <class H>
std::vector<int> keysInOrder(const H& h)
{
	std::vector<int> keys;
	for (typename H::iterator it = h.begin(); it != h.end(); ++it)
		keys.push_back(it->first);
	return keys;
}

// A functor that puts each key where the test wants it.
struct identity_hash
{
	uint32_t operator()(const int& k) const { return static_cast<uint32_t>(k); }
};
typedef hash<int, int, identity_hash> placed_hash;
} // namespace

TEST(SwfHash, EmptyTableAnswersNothingAndAllocatesNothing)
{
	hash<int, int> h;
	int v = 42;
	EXPECT_EQ(h.find_index(1), -1);
	EXPECT_FALSE(h.get(1, &v));
	EXPECT_EQ(v, 42);
	EXPECT_EQ(h.size(), 0);
	EXPECT_TRUE(h.begin() == h.end());
	h.erase(1);
	h.clear();
	EXPECT_EQ(h.capacity(), 0);
}

TEST(SwfHash, IntKeysHashTheirBytesFromTheTopAndFillSlotsInOrder)
{
	EXPECT_EQ(fixed_size_hash<int>()(0), 0xB768F005u);
	hash<int, int> h;
	for (int k = 0; k < 4; ++k)
		h.add(k, k * 10);
	EXPECT_EQ(h.capacity(), 8);
	EXPECT_EQ(h.find_index(0), 5);
	EXPECT_EQ(h.find_index(2), 7);
	EXPECT_EQ(h.find_index(3), 0);
	EXPECT_EQ(keysInOrder(h), (std::vector<int>{3, 0, 1, 2}));
	int v = 0;
	EXPECT_TRUE(h.get(2, &v));
	EXPECT_EQ(v, 20);
	EXPECT_TRUE(h.get(3, nullptr));
}

TEST(SwfHash, GrowsWhenTwoThirdsFull)
{
	hash<int, int> h;
	for (int k = 0; k < 6; ++k)
		h.add(k, k);
	EXPECT_EQ(h.capacity(), 8);
	h.add(6, 6);
	EXPECT_EQ(h.capacity(), 16);
	for (int k = 7; k < 11; ++k)
		h.add(k, k);
	EXPECT_EQ(h.capacity(), 16);
	h.add(11, 11);
	EXPECT_EQ(h.capacity(), 32);
	for (int k = 0; k < 12; ++k)
		EXPECT_GE(h.find_index(k), 0) << k;
}

TEST(SwfHash, RawCapacityIsThePowerOfTwoAtOrAboveTheRequest)
{
	const struct
	{
		int request;
		int capacity;
	} cases[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {1000, 1024}, {1025, 2048}};
	for (const auto& c : cases)
	{
		hash<int, int> h;
		h.set_raw_capacity(c.request);
		EXPECT_EQ(h.capacity(), c.capacity) << c.request;
	}
	hash<int, int> h;
	h.add(1, 1);
	h.set_raw_capacity(0);
	EXPECT_EQ(h.capacity(), 0);
	EXPECT_EQ(h.size(), 0);
	h.reserve(96);
	EXPECT_EQ(h.capacity(), 256);
}

TEST(SwfHash, DisplacedEntriesKeepTheirChains)
{
	placed_hash h;
	h.add(2, 20);  // home 2
	h.add(10, 100); // home 2 too: the newer heads the chain, 2 moves to slot 3
	EXPECT_EQ(h.find_index(10), 2);
	EXPECT_EQ(h.find_index(2), 3);
	h.add(3, 30); // home 3 holds a member of chain 2: it moves on to slot 4
	EXPECT_EQ(h.find_index(3), 3);
	EXPECT_EQ(h.find_index(2), 4);
	EXPECT_EQ(h.find_index(10), 2);
	h.add(7, 70);
	h.add(15, 150); // home 7 is taken: the probe wraps to slot 0
	EXPECT_EQ(h.find_index(15), 7);
	EXPECT_EQ(h.find_index(7), 0);
	int v = 0;
	EXPECT_TRUE(h.get(2, &v));
	EXPECT_EQ(v, 20);
}

TEST(SwfHash, DisplacedEntriesTakeTheFirstFreeSlotPastALongRun)
{
	placed_hash h;
	h.set_raw_capacity(256);
	for (int k = 0; k < 100; ++k)
		h.add(k, k); // slots 0 to 99 in use, across word boundaries of the probe
	h.add(256, 0); // home 0: the old head moves to the first free slot
	EXPECT_EQ(h.find_index(256), 0);
	EXPECT_EQ(h.find_index(0), 100);
	h.erase(0); // a later member: its slot is free again
	h.erase(50);
	h.add(512, 0);
	EXPECT_EQ(h.find_index(512), 0);
	EXPECT_EQ(h.find_index(256), 50);
	h.add(99 + 256, 0); // home 99: first free after it is 100
	EXPECT_EQ(h.find_index(99), 100);
	EXPECT_EQ(h.size(), 101);
}

TEST(SwfHash, ProbeInASmallTableWrapsPastItsEnd)
{
	// an 8-slot table: slots 5 to 7 and 0 in use, so the free slot is 1
	placed_hash h;
	for (int k : {5, 6, 7, 0})
		h.add(k, k);
	h.add(13, 0); // home 5
	EXPECT_EQ(h.find_index(13), 5);
	EXPECT_EQ(h.find_index(5), 1);
}

TEST(SwfHash, RemovedChainHeadsLeaveTombstonesThatKeepTheChain)
{
	placed_hash h;
	h.add(1, 1);
	h.add(9, 9);   // head at 1, 1 moved to 2
	h.add(17, 17); // head at 1; chain 17 -> 2 (key 9) -> 3 (key 1)... order by insertion
	EXPECT_EQ(h.size(), 3);
	h.erase(17);
	EXPECT_EQ(h.size(), 2);
	EXPECT_EQ(h.find_index(17), -1);
	EXPECT_GE(h.find_index(9), 0);
	EXPECT_GE(h.find_index(1), 0);
	EXPECT_EQ(keysInOrder(h).size(), 2u);
	h.add(25, 25); // reuses the tombstone in its home
	EXPECT_EQ(h.find_index(25), 1);
	EXPECT_GE(h.find_index(9), 0);
	h.erase(1000); // absent
	EXPECT_EQ(h.size(), 3);
	h.erase(1);
	h.erase(9);
	h.erase(25);
	EXPECT_EQ(h.size(), 0);
	EXPECT_TRUE(h.begin() == h.end());
}

TEST(SwfHash, AddingWhenTombstonesFillEveryFreeSlotStillFindsRoom)
{
	placed_hash h;
	// tombstones in slots 5, 6 and 7: a head with a successor goes, then the successor
	for (int home = 5; home < 8; ++home)
	{
		h.add(home, home);
		h.add(home + 8, home);
		h.erase(home + 8);
		h.erase(home);
	}
	EXPECT_EQ(h.size(), 0);
	for (int k = 0; k < 5; ++k)
		h.add(k, k);
	// no empty slot is left, and five entries are below the growth rule
	h.add(8, 8);
	EXPECT_EQ(h.capacity(), 8);
	EXPECT_EQ(h.size(), 6);
	EXPECT_EQ(h.find_index(8), 0); // heads its home's chain
	for (int k = 0; k < 5; ++k)
		EXPECT_GE(h.find_index(k), 0);
	EXPECT_EQ(keysInOrder(h).size(), 6u);
}

TEST(SwfHash, DuplicateAddsAreBothKeptAndTheNewerIsFound)
{
	hash<int, int> h;
	h.add(5, 1);
	h.add(5, 2);
	EXPECT_EQ(h.size(), 2);
	int v = 0;
	h.get(5, &v);
	EXPECT_EQ(v, 2);
	h.set(5, 3);
	h.erase(5);
	h.get(5, &v);
	EXPECT_EQ(v, 1);
}

TEST(SwfHash, CaseInsensitiveKeysKeepTheirFirstLetterCase)
{
	stringi_hash<int> h;
	h.set(vq_stringi("Alpha"), 1);
	h.set(vq_stringi("ALPHA"), 2);
	EXPECT_EQ(h.size(), 1);
	EXPECT_STREQ(h.begin()->first.c_str(), "Alpha");
	EXPECT_EQ(h.begin()->second, 2);
	h.add(vq_stringi(""), 7);
	int v = 0;
	EXPECT_TRUE(h.get(vq_stringi(""), &v));
	EXPECT_EQ(v, 7);

	string_hash<int> cased;
	cased.add(vq_string("Alpha"), 1);
	EXPECT_FALSE(cased.get(vq_string("alpha"), nullptr));
	EXPECT_TRUE(cased.get(vq_string("Alpha"), nullptr));
}

TEST(SwfHash, CaseInsensitiveKeysMatchByTextWhateverTheirStorageHolds)
{
	// "ab" cut from a longer text keeps the old bytes after its terminator
	vq_stringi cut("abcdefgh");
	cut.resize(2);
	cut.invalidate_hashes();
	const vq_stringi longText("a name longer than fourteen bytes");
	const vq_stringi inlineText("twelve bytes");
	struct
	{
		vq_stringi a;
		vq_stringi b;
		bool sameStorage;
	} cases[] = {
	    {inlineText, vq_stringi(inlineText), true},
	    {cut, vq_stringi("ab"), false},
	    {vq_stringi("ab"), vq_stringi("AB"), false},
	    // a copy of a heap text has a block of its own
	    {longText, vq_stringi(longText), false},
	    // equal in the first eight bytes of the storage, not after them
	    {vq_stringi("abcdefgXYZ"), vq_stringi("abcdefgQRS"), false},
	    {vq_stringi("abcdefghijklmn"), vq_stringi("abcdefghijklmo"), false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.a.c_str()) + " / " + c.b.c_str());
		EXPECT_EQ(c.a.same_storage(c.b), c.sameStorage);
		stringi_hash<int> h;
		h.add(c.a, 1);
		EXPECT_EQ(h.find_index(c.b) >= 0, vq_string::stricmp(c.a.c_str(), c.b.c_str()) == 0);
		if (const int* value = h.find_value(c.a))
			EXPECT_EQ(*value, 1);
		else
			ADD_FAILURE() << "the key itself is not found";
	}
	EXPECT_TRUE(longText.same_storage(longText));
}

TEST(SwfHash, KeyHashingToTheTombstoneMarkIsStillStoredAndFound)
{
	struct all_ones
	{
		uint32_t operator()(const int&) const { return 0xFFFFFFFFu; }
	};
	hash<int, int, all_ones> h;
	h.add(1, 10);
	h.add(2, 20);
	EXPECT_EQ(h.slot(h.find_index(1)).hash_value, 0xFFFF7FFFu);
	int v = 0;
	EXPECT_TRUE(h.get(2, &v));
	EXPECT_EQ(v, 20);
}

TEST(SwfHash, KeysAndValuesLiveExactlyAsLongAsTheirEntries)
{
	Counted::reset();
	{
		struct counted_hash
		{
			uint32_t operator()(const Counted& c) const { return static_cast<uint32_t>(c.Value); }
		};
		hash<Counted, Counted, counted_hash> h;
		for (int k = 0; k < 40; ++k)
			h.add(Counted(k), Counted(k * 2));
		EXPECT_EQ(Counted::Live, 80);
		for (int k = 0; k < 40; k += 3)
			h.erase(Counted(k));
		EXPECT_EQ(Counted::Live, 2 * (40 - 14));
		h.set_raw_capacity(256);
		EXPECT_EQ(Counted::Live, 2 * 26);
		Counted v;
		EXPECT_TRUE(h.get(Counted(5), &v));
		EXPECT_EQ(v.Value, 10);
	}
	EXPECT_EQ(Counted::Live, 0);
	EXPECT_EQ(Counted::Constructed, Counted::Destroyed);
}
