#ifndef RUV_OS_CLOGGER_H_INCLUDED
#define RUV_OS_CLOGGER_H_INCLUDED

#include "engine/os/ILogger.h"

namespace ruv
{

class IEventReceiver;

//! Hands each line to an event receiver first and prints it when the receiver
//! does not absorb it.
class CLogger : public ILogger
{
public:
	explicit CLogger(IEventReceiver* receiver);

	ELOG_LEVEL getLogLevel() const override;
	void setLogLevel(ELOG_LEVEL level) override;
	void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION) override;
	void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION) override;
	void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level = ELL_INFORMATION) override;
	void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION) override;

	//! The receiver is not owned.
	void setReceiver(IEventReceiver* receiver);

private:
	ELOG_LEVEL LogLevel;
	IEventReceiver* Receiver;
};

} // namespace ruv

#endif
