#ifndef VQSWF_TOOLS_VQSWF_PARSER_H_INCLUDED
#define VQSWF_TOOLS_VQSWF_PARSER_H_INCLUDED

// The tag dump tool: prints a movie tag by tag as indented text through the
// player's log, with its own small table of tag loaders.

#include <cstddef>

namespace vqswf
{

class vq_file;
class stream;

namespace parser
{

typedef void (*loader_function)(stream* in, int tag_type);

//! Prints the movie read from in (at its first byte) and ends the process with
//! status 0; returns only when the file has no SWF header.
void parse_swf(vq_file* in);

//! The dump itself: false when the file has no SWF header. Leaves the process
//! running, for callers that dump more than one movie.
bool dump_swf(vq_file* in);

void register_tag_loader(int type, loader_function loader);

//! The module's log callback: the current tabs, then the message, to standard
//! output.
void log_callback(bool error, const char* message);

//! The line that log_callback writes: indentation tabs (none when negative)
//! and the message, cut to fit size bytes with its terminator; answers its length.
int format_line(char* buffer, size_t size, int indentation, const char* message);

//! The current indentation.
int get_indentation();

struct cxform
{
	//! Prints the last colour transform read.
	static void write();

	static float m_[4][2];
	static unsigned char has_add;
	static unsigned char has_mult;
};

} // namespace parser
} // namespace vqswf

#endif
