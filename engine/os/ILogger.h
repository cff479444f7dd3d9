#ifndef RUV_OS_ILOGGER_H_INCLUDED
#define RUV_OS_ILOGGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvTypes.h"
#include "engine/os/ELogLevel.h"

namespace ruv
{

//! Receives the engine's log lines.
class ILogger : public virtual IReferenceCounted
{
public:
	virtual ~ILogger() {}

	virtual ELOG_LEVEL getLogLevel() const = 0;
	virtual void setLogLevel(ELOG_LEVEL level) = 0;
	virtual void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION) = 0;
	virtual void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION) = 0;
	virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level = ELL_INFORMATION) = 0;
	virtual void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION) = 0;
};

} // namespace ruv

#endif
