#ifndef RUV_OS_ELOGLEVEL_H_INCLUDED
#define RUV_OS_ELOGLEVEL_H_INCLUDED

namespace ruv
{

//! Severity of an engine log line; a logger drops lines below its level.
enum ELOG_LEVEL
{
	ELL_INFORMATION = 0,
	ELL_WARNING = 1,
	ELL_ERROR = 2,
	ELL_NONE = 3
};

} // namespace ruv

#endif
