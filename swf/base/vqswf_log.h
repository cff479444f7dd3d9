#ifndef VQSWF_BASE_LOG_H_INCLUDED
#define VQSWF_BASE_LOG_H_INCLUDED

namespace vqswf
{

typedef void (*log_callback)(bool error, const char* text);

//! Replaces the log callback; null switches logging off. The standard logger
//! is registered at start.
void register_log_callback(log_callback callback);

//! Format and hand the text to the callback (at most 499 characters survive);
//! nothing is formatted while no callback is registered.
void log_msg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void log_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

//! Errors to standard error, messages to standard output, unchanged.
void standard_logger(bool error, const char* text);

} // namespace vqswf

#endif
