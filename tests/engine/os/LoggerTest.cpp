#include "engine/os/IEventReceiver.h"
#include "engine/os/CLogger.h"
#include "engine/os/os.h"
#include "tests/engine/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ruv;

namespace
{
struct RecordingReceiver : IEventReceiver
{
	bool absorb = false;
	std::vector<SEvent> events;
	std::vector<std::string> texts;

	bool OnEvent(const SEvent& event) override
	{
		events.push_back(event);
		if (event.EventType == EET_LOG_TEXT_EVENT)
			texts.push_back(event.LogEvent.Text);
		return absorb;
	}
};
} // namespace

TEST(Printer, DropsEverythingWithoutLogger)
{
	ASSERT_EQ(os::Printer::Logger, nullptr);
	EXPECT_EQ(os::Printer::getLogLevel(), ELL_NONE);
	testing::internal::CaptureStdout();
	os::Printer::log("nobody hears this", ELL_ERROR);
	os::Printer::log("nor", "this", ELL_ERROR);
	os::Printer::log(L"nor this", ELL_ERROR);
	os::Printer::setLogLevel(ELL_WARNING);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Printer, ForwardsToInstalledLogger)
{
	kvtest::CapturingLogger log;
	os::Printer::log("plain", ELL_WARNING);
	os::Printer::log("text", "hint", ELL_ERROR);
	os::Printer::log(L"wide", ELL_INFORMATION);
	os::Printer::setLogLevel(ELL_ERROR);
	EXPECT_EQ(os::Printer::getLogLevel(), ELL_ERROR);

	ASSERT_EQ(log.lines().size(), 3u);
	EXPECT_TRUE(log.contains("plain", ELL_WARNING));
	EXPECT_TRUE(log.contains("text: hint", ELL_ERROR));
	EXPECT_TRUE(log.contains("wide", ELL_INFORMATION));
}

TEST(Logger, ReceiverGetsLogTextEventAndMayAbsorbIt)
{
	RecordingReceiver receiver;
	CLogger logger(&receiver);

	receiver.absorb = true;
	testing::internal::CaptureStdout();
	logger.log("absorbed", ELL_WARNING);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	ASSERT_EQ(receiver.events.size(), 1u);
	EXPECT_EQ(receiver.events[0].EventType, EET_LOG_TEXT_EVENT);
	EXPECT_EQ(receiver.events[0].LogEvent.Level, ELL_WARNING);
	EXPECT_EQ(receiver.texts[0], "absorbed");

	receiver.absorb = false;
	testing::internal::CaptureStdout();
	logger.log("passed on", ELL_ERROR);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "passed on\n");
}

TEST(Logger, LinesBelowTheLevelReachNobody)
{
	RecordingReceiver receiver;
	CLogger logger(&receiver);
	logger.setLogLevel(ELL_WARNING);

	testing::internal::CaptureStdout();
	logger.log("low", ELL_INFORMATION);
	logger.log("low", "hint", ELL_INFORMATION);
	logger.log(L"low", ELL_INFORMATION);
	logger.log(L"low", L"hint", ELL_INFORMATION);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_TRUE(receiver.events.empty());
}

TEST(Logger, HintAndWideFormsMakeOneLine)
{
	CLogger logger(nullptr);
	testing::internal::CaptureStdout();
	logger.log("text", "hint", ELL_ERROR);
	logger.log("text", static_cast<const char*>(nullptr), ELL_ERROR);
	logger.log(L"wide", L"hint", ELL_ERROR);
	// wide text is narrowed to the low 8 bits of each character
	const wchar_t euro[] = {L'a', 0x20AC, 0};
	logger.log(euro, ELL_ERROR);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "text: hint\ntext: \nwide: hint\na\xAC\n");
}
