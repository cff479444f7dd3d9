// The byte run-length codec: the packet forms, bounded output, and round trips.
#include "engine/core/rle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ruv::core;

namespace
{

typedef std::vector<unsigned char> Bytes;

Bytes decode(Bytes in, int outSize, int* result)
{
	Bytes out(outSize + 8, 0xEE);
	*result = rle_decode(in.data(), (int)in.size(), out.data(), outSize);
	return out;
}

Bytes encode(Bytes in, int room = 1024)
{
	Bytes out(room + 8, 0xEE);
	const int n = rle_encode(in.data(), (int)in.size(), out.data(), room);
	EXPECT_LE(n, room);
	for (size_t i = room; i < out.size(); ++i)
		EXPECT_EQ(out[i], 0xEE) << "written past the room at " << i;
	out.resize(n);
	return out;
}

} // namespace

TEST(Rle, DecodesLiteralsAndRuns)
{
	struct Case
	{
		Bytes in;
		int outSize;
		Bytes expected;
		int result;
	} cases[] = {
		{{0x02, 0x41, 0x42, 0x43, 0x83, 0x44}, 7, {0x41, 0x42, 0x43, 0x44, 0x44, 0x44, 0x44}, 7},
		// a run control byte with nothing after it is dropped
		{{0x01, 0x41, 0x42, 0x85}, 7, {0x41, 0x42}, 2},
		// bytes past outSize are counted, never stored
		{{0x87, 0x41}, 4, {0x41, 0x41, 0x41, 0x41}, 8},
		// a literal cut short copies what is there
		{{0x05, 0x41, 0x42}, 7, {0x41, 0x42}, 2},
		{{}, 3, {}, 0},
	};
	for (const Case& c : cases)
	{
		int result = -1;
		const Bytes out = decode(c.in, c.outSize, &result);
		EXPECT_EQ(result, c.result);
		EXPECT_EQ(Bytes(out.begin(), out.begin() + c.expected.size()), c.expected);
		for (size_t i = c.expected.size(); i < out.size(); ++i)
			ASSERT_EQ(out[i], 0xEE) << "byte " << i << " written";
	}
}

TEST(Rle, EncodesShortRunsAsLiteralsAndLongRunsInPacketsOf128)
{
	EXPECT_EQ(encode({0x41, 0x41, 0x41, 0x41, 0x41, 0x42}), Bytes({0x84, 0x41, 0x00, 0x42}));
	EXPECT_EQ(encode({0x41, 0x41, 0x42}), Bytes({0x02, 0x41, 0x41, 0x42}));
	EXPECT_EQ(encode(Bytes(200, 0x41)), Bytes({0xFF, 0x41, 0xC7, 0x41}));
	EXPECT_EQ(encode({}), Bytes());
}

TEST(Rle, EncoderStopsAtItsRoom)
{
	Bytes in(300);
	for (size_t i = 0; i < in.size(); ++i)
		in[i] = (unsigned char)(i * 7);
	const Bytes full = encode(in);
	const Bytes cut = encode(in, 50);
	ASSERT_EQ(cut.size(), 50u);
	EXPECT_EQ(cut, Bytes(full.begin(), full.begin() + 50));
}

TEST(Rle, RoundTripsMixedData)
{
	// literals longer than a packet, runs of every length around the limits, odd tails
	Bytes in;
	for (int i = 0; i < 300; ++i)
		in.push_back((unsigned char)(i * 13 + 1));
	for (int run : {1, 2, 3, 4, 127, 128, 129, 256, 257, 3})
		in.insert(in.end(), run, (unsigned char)run);
	in.push_back(9);
	in.push_back(9);
	for (size_t len : {in.size(), (size_t)1, (size_t)2, (size_t)130, (size_t)301})
	{
		const Bytes part(in.begin(), in.begin() + len);
		const Bytes coded = encode(part, 4096);
		int result = -1;
		Bytes out = decode(coded, (int)part.size(), &result);
		ASSERT_EQ(result, (int)part.size()) << len;
		out.resize(part.size());
		EXPECT_EQ(out, part) << len;
	}
}
