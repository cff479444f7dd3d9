#include "engine/os/CLogger.h"

#include "engine/core/ruvString.h"
#include "engine/os/IEventReceiver.h"
#include "engine/os/os.h"

namespace ruv
{

CLogger::CLogger(IEventReceiver* receiver)
	: LogLevel(ELL_INFORMATION), Receiver(receiver)
{
}

ELOG_LEVEL CLogger::getLogLevel() const
{
	return LogLevel;
}

void CLogger::setLogLevel(ELOG_LEVEL level)
{
	LogLevel = level;
}

void CLogger::log(const c8* text, ELOG_LEVEL level)
{
	if (level < LogLevel)
		return;

	if (Receiver)
	{
		SEvent event;
		event.EventType = EET_LOG_TEXT_EVENT;
		event.Finger = 0;
		event.LogEvent.Text = text;
		event.LogEvent.Level = level;
		if (Receiver->OnEvent(event))
			return;
	}

	os::Printer::print(text);
}

void CLogger::log(const c8* text, const c8* hint, ELOG_LEVEL level)
{
	if (level < LogLevel)
		return;

	core::stringc s(text);
	s += ": ";
	s += hint;
	log(s.c_str(), level);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level)
{
	if (level < LogLevel)
		return;

	core::stringc s1(text);
	core::stringc s2(hint);
	log(s1.c_str(), s2.c_str(), level);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL level)
{
	if (level < LogLevel)
		return;

	core::stringc s(text);
	log(s.c_str(), level);
}

void CLogger::setReceiver(IEventReceiver* receiver)
{
	Receiver = receiver;
}

} // namespace ruv
