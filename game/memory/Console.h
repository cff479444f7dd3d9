#ifndef GAME_MEMORY_CONSOLE_H_INCLUDED
#define GAME_MEMORY_CONSOLE_H_INCLUDED

// Console printing helpers of the game's utility layer.

namespace sys
{

//! Formats into an 8192-byte buffer (cut to fit) and writes it to standard output.
void print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
//! The same, followed by a line break.
void println(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

//! Placeholders with no meaningful result.
unsigned getime();
unsigned getnanotime();

//! True when the two texts differ.
struct lstr
{
	bool operator()(const char* a, const char* b) const;
};

} // namespace sys

#endif
