#ifndef GAME_MEMORY_LOGGER_H_INCLUDED
#define GAME_MEMORY_LOGGER_H_INCLUDED

// The game's log: one replaceable callback that receives every formatted line.

namespace logger
{

enum log_type
{
	LOG_VERBOSE = 0,
	LOG_MESSAGE = 1,
	LOG_ERROR = 2
};

typedef void (*log_callback)(log_type type, const char* text);

//! While false (the start), vmsg writes nothing.
extern bool FLAG_verbose_log;

void register_log_callback(log_callback callback);
//! Makes standard_logger the callback.
void set_standard_log_handlers();

//! Format into a 500-byte line (cut to fit) and pass it to the callback, if any.
void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void msg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void vmsg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

//! Errors to standard error, everything else to standard output, as given.
void standard_logger(log_type type, const char* text);

} // namespace logger

#endif
