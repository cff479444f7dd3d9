#ifndef ONLINE_PORT_QUILLON_DEBUG_H_INCLUDED
#define ONLINE_PORT_QUILLON_DEBUG_H_INCLUDED

// Debug output of the online client: trace lines on standard output and the
// two traffic logs.

#include "online/port/QuillonBuild.h"

#include <string>
#include <type_traits>

QUILLON_NAMESPACE_BEGIN

//! Expands "%d" (int) and "%s" (text; null appends nothing) and prints the message;
//! a '%' before any other character is dropped. Long messages go out in pieces.
int QL_DEBUG_FORMAT(const char* format, ...);
//! Prints the text as it stands, expanding nothing.
int QL_DEBUG_OUT(const char* text);
//! The formatting form: with arguments, the format is expanded as by QL_DEBUG_FORMAT.
template <class... Args>
int QL_DEBUG_OUT(const char* format, Args... args)
{
	// the expansion reads every argument as an int or a text
	static_assert((((std::is_integral<Args>::value && sizeof(Args) <= sizeof(int)) || std::is_pointer<Args>::value) && ...),
		"QL_DEBUG_OUT takes ints and texts");
	return QL_DEBUG_FORMAT(format, args...);
}
//! A peer's text as a trace line shows it: its first 512 bytes at most.
std::string QL_DEBUG_SHOWN(const std::string& text);
void QL_DEBUG_INIT();
void QL_DEBUG_FINALIZE();

void QL_DEBUG_OPEN_SENDDATA_LOG();
void QL_DEBUG_OPEN_RECVDATA_LOG();
void QL_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length);
void QL_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length);
void QL_DEBUG_CLOSE_SENDDATA_LOG();
void QL_DEBUG_CLOSE_RECVDATA_LOG();

//! Whether the trace lines of this build are printed (on by default). Tests,
//! fuzzers and benchmarks switch them off; the connect threads read it too.
void QL_DEBUG_SET_ENABLED(bool on);
//! printf for the few lines the client writes with printf, under the same switch.
void QL_DEBUG_PRINTF(const char* format, ...) __attribute__((format(printf, 1, 2)));

QUILLON_NAMESPACE_END

#endif
