// The lobby's game parameters exist in the game's build only.
#include "tests/online/support/OnlineTest.h"

#if !QUILLON_VIDO
#include "online/lobby/CLobbyParameterAndQuery.h"

#include <string>

using QLT_NS::TempFolder;

namespace
{
std::string pack(CLobbyParameterAndQuery& t, int& length)
{
	char* block = t.PackParameter(length);
	std::string out = block ? std::string(block, static_cast<size_t>(length)) : std::string("<null>");
	delete[] block;
	return out;
}
} // namespace

QL_TEST(LobbyParameters, CountAndTypesComeFromTheConfiguration)
{
	struct Case
	{
		const char* config;
		int count;
		std::string types;
	};
	const Case cases[] = {
		{"GAME_PARAM_COUNT: 12\n", 10, std::string(10, '\0')},
		{"GAME_PARAM_COUNT: 1\nGAME_PARAM_TYPE: 3|7\n", 1, "\x03"},
		{"GAME_PARAM_COUNT: 4\nGAME_PARAM_TYPE: 3|7\n", 4, std::string("\x03\x07\x00\x00", 4)},
		{"GAME_PARAM_TYPE: 3|7\nGAME_PARAM_COUNT: 2\n", 2, std::string(2, '\0')},
		{"GAME_PARAM_COUNT: -3\nGAME_PARAM_TYPE: 1\n", 0, ""},
		{"\nGAME_PARAM_COUNT: 2\n", 0, ""},
		// a piece has room for 9 characters
		{"GAME_PARAM_COUNT: 2\nGAME_PARAM_TYPE: 0000000006|9\n", 2, std::string("\x00\x09", 2)},
	};
	for (const Case& c : cases)
	{
		TempFolder folder;
		folder.write("oconf.bar", c.config);
		CLobbyParameterAndQuery t;
		EXPECT_EQ(t.GetParameterCount(), c.count) << c.config;
		std::string types;
		for (int i = 0; i < t.GetParameterCount(); ++i)
			types += static_cast<char>(t.GetParameterType(i));
		EXPECT_EQ(types, c.types) << c.config;
	}
}

QL_TEST(LobbyParameters, PacksSetEntriesInIndexOrder)
{
	TempFolder folder;
	folder.write("oconf.bar", "GAME_PARAM_COUNT: 2\nGAME_PARAM_TYPE: 5|7\n");
	int length = -1;
	{
		CLobbyParameterAndQuery t;
		EXPECT_EQ(pack(t, length), "<null>");
		EXPECT_EQ(length, 0);
		t.SetParameterValue(1, const_cast<char*>("abc"));
		EXPECT_EQ(pack(t, length), std::string("\x01\x01\x07\x00\x03" "abc", 8));
		EXPECT_EQ(length, 8);
		// out of range, or no text: nothing changes
		t.SetParameterValue(2, const_cast<char*>("x"));
		t.SetParameterValue(0, nullptr);
		EXPECT_EQ(length, 8);
		EXPECT_EQ(pack(t, length).size(), 8u);
		t.SetParameterValue(0, const_cast<char*>(""));
		t.SetParameterValue(1, const_cast<char*>("zz"));
		EXPECT_EQ(pack(t, length), std::string("\x02\x00\x05\x00\x00\x01\x07\x00\x02zz", 11));
		t.AddQueryCondition(1, COMPARE_EQUAL, const_cast<char*>("q"));
		EXPECT_EQ(pack(t, length), std::string("\x02\x00\x05\x00\x00\x01\x00\x00\x01q", 10));
	}
	{
		// a text whose length needs more than 16 bits is refused like a bad index
		CLobbyParameterAndQuery t;
		const std::string huge(70000, 'h');
		t.SetParameterValue(0, const_cast<char*>(huge.c_str()));
		EXPECT_EQ(pack(t, length), "<null>");
	}
}

QL_TEST(LobbyParameters, WithoutConfigurationTheTableIsEmpty)
{
	TempFolder folder;
	CLobbyParameterAndQuery t;
	EXPECT_EQ(t.GetParameterCount(), 0);
	t.SetParameterValue(0, const_cast<char*>("a"));
	int length = 5;
	EXPECT_EQ(pack(t, length), "<null>");
	EXPECT_EQ(length, 0);
}
#endif
