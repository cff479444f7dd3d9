#include "tests/engine/support/CapturingLogger.h"

#include "engine/os/os.h"

namespace kvtest
{

namespace
{
// The engine narrows wide text by keeping each character's low 8 bits.
std::string narrow(const wchar_t* text)
{
	std::string s;
	if (text)
		for (; *text; ++text)
			s += static_cast<char>(*text & 0xFF);
	return s;
}
} // namespace

CapturingLogger::CapturingLogger()
	: Level(ruv::ELL_INFORMATION)
{
	ruv::os::Printer::Logger = this;
}

CapturingLogger::~CapturingLogger()
{
	if (ruv::os::Printer::Logger == this)
		ruv::os::Printer::Logger = nullptr;
}

void CapturingLogger::log(const char* text, ruv::ELOG_LEVEL level)
{
	if (level < Level)
		return;
	Lines.push_back({text ? text : "", level});
}

void CapturingLogger::log(const char* text, const char* hint, ruv::ELOG_LEVEL level)
{
	std::string s = text ? text : "";
	s += ": ";
	s += hint ? hint : "";
	log(s.c_str(), level);
}

void CapturingLogger::log(const wchar_t* text, const wchar_t* hint, ruv::ELOG_LEVEL level)
{
	log(narrow(text).c_str(), narrow(hint).c_str(), level);
}

void CapturingLogger::log(const wchar_t* text, ruv::ELOG_LEVEL level)
{
	log(narrow(text).c_str(), level);
}

bool CapturingLogger::contains(const std::string& text) const
{
	for (const Line& l : Lines)
		if (l.text == text)
			return true;
	return false;
}

bool CapturingLogger::contains(const std::string& text, ruv::ELOG_LEVEL level) const
{
	for (const Line& l : Lines)
		if (l.text == text && l.level == level)
			return true;
	return false;
}

} // namespace kvtest
