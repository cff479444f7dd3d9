#include "platform/pdk/PDL.h"

#include <gtest/gtest.h>

TEST(PdkStandIn, RecordsCallsWithArgumentsAndSucceeds)
{
	platform::setPdkLogging(false);
	platform::clearPdkCalls();
	EXPECT_EQ(PDL_SetOrientation(3), PDL_NOERROR);
	EXPECT_EQ(PDL_SetFirewallPortStatus(7891, 1), PDL_NOERROR);
	char lang[8];
	platform::setPdkLanguage("de_de");
	EXPECT_EQ(PDL_GetLanguage(lang, sizeof(lang)), PDL_NOERROR);
	EXPECT_STREQ(lang, "de_de");
	char tiny[3];
	PDL_GetLanguage(tiny, sizeof(tiny));
	EXPECT_STREQ(tiny, "de");

	const auto& calls = platform::pdkCalls();
	ASSERT_EQ(calls.size(), 4u);
	EXPECT_EQ(calls[0].name, "PDL_SetOrientation");
	EXPECT_EQ(calls[0].args, std::vector<std::string>{"3"});
	EXPECT_EQ(calls[1].args, (std::vector<std::string>{"7891", "1"}));
}
