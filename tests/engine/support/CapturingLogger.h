#ifndef KV_TESTS_CAPTURINGLOGGER_H_INCLUDED
#define KV_TESTS_CAPTURINGLOGGER_H_INCLUDED

// A logger for tests: records every line the engine logs, with its level.
// Making one installs it as the engine's logger; destroying it uninstalls it,
// so each test starts and ends with no logger.

#include "engine/os/ILogger.h"

#include <string>
#include <vector>

namespace kvtest
{

class CapturingLogger : public ruv::ILogger
{
public:
	struct Line
	{
		std::string text;
		ruv::ELOG_LEVEL level;
	};

	CapturingLogger();
	~CapturingLogger() override;

	ruv::ELOG_LEVEL getLogLevel() const override { return Level; }
	void setLogLevel(ruv::ELOG_LEVEL level) override { Level = level; }
	void log(const char* text, ruv::ELOG_LEVEL level = ruv::ELL_INFORMATION) override;
	void log(const char* text, const char* hint, ruv::ELOG_LEVEL level = ruv::ELL_INFORMATION) override;
	void log(const wchar_t* text, const wchar_t* hint, ruv::ELOG_LEVEL level = ruv::ELL_INFORMATION) override;
	void log(const wchar_t* text, ruv::ELOG_LEVEL level = ruv::ELL_INFORMATION) override;

	const std::vector<Line>& lines() const { return Lines; }
	//! Whether some line equals text exactly (at any level).
	bool contains(const std::string& text) const;
	//! Whether some line equals text at the given level.
	bool contains(const std::string& text, ruv::ELOG_LEVEL level) const;
	void clear() { Lines.clear(); }

private:
	ruv::ELOG_LEVEL Level;
	std::vector<Line> Lines;
};

} // namespace kvtest

#endif
