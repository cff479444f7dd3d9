#ifndef VQSWF_IO_STREAM_H_INCLUDED
#define VQSWF_IO_STREAM_H_INCLUDED

#include "swf/base/array.h"

#include <climits>
#include <cstdint>

namespace vqswf
{

class membuf;
class vq_file;
class vq_string;

//! Reads SWF data from a file: bit fields (most significant bit first),
//! little-endian numbers, strings, variable-length integers and nested tags.
//! Reads past the end of the input give 0 and set at_end(); a tag never ends
//! beyond its parent or the data's end.
class stream
{
public:
	//! data_end: the position where the SWF data ends, when the caller knows it;
	//! outermost tags are kept inside it.
	explicit stream(vq_file* input, int data_end = INT_MAX);
	~stream();

	stream(const stream&) = delete;
	stream& operator=(const stream&) = delete;

	//! Bit counts above 32 are taken as 32; 0 or less read nothing.
	uint32_t read_uint(int bits);
	int32_t read_sint(int bits);
	bool read_bool() { return read_uint(1) != 0; }
	void align() { m_unused_bits = 0; }

	uint8_t read_u8();
	int8_t read_s8() { return static_cast<int8_t>(read_u8()); }
	uint16_t read_u16();
	int16_t read_s16() { return static_cast<int16_t>(read_u16()); }
	uint32_t read_u32();
	int32_t read_s32() { return static_cast<int32_t>(read_u32()); }
	float read_fixed();
	float read_float();
	double read_double();
	float read_float16();
	uint32_t read_vu32();

	void read_string(vq_string* out);
	void read_string_with_length(vq_string* out);
	void read_string_with_length(int length, vq_string* out);

	int get_position();
	int set_position(int position);

	//! Reads a tag header, pushes the tag's end and answers its type.
	int open_tag();
	//! Moves to the end of the innermost tag; nothing without an open tag.
	void close_tag();
	//! The innermost tag's end, or the current position without an open tag.
	int get_tag_end_position();

	//! Bytes from the position to the innermost tag's end; 0 at or past it.
	int bytes_left();
	//! Bytes from the position to where the SWF data ends; 0 at or past it.
	int bytes_left_in_data();
	//! Whether a read came up short or the position passed the innermost tag's end.
	bool past_tag();

	//! Where the SWF data ends (INT_MAX when the caller did not say).
	int get_data_end() const { return m_data_end; }

	//! True once a read came up short of the input's end.
	bool at_end() const { return m_at_end; }

	//! Appends the rest of the innermost tag to out, from the next byte
	//! boundary up to the tag's end or the end of the input, whichever comes
	//! first, and answers the number of bytes appended. A tag's length comes
	//! from the file, so out grows by what is really read, not by that length.
	int read_rest_of_tag(membuf* out);

	//! The file read from, for readers that take bytes straight from it (at
	//! a byte boundary).
	vq_file* get_file() const { return m_input; }

private:
	// One raw byte; 0 past the end.
	uint8_t fetch_byte();
	// count bytes into dst, zero-filled when the input ends first.
	void fetch_bytes(unsigned char* dst, int count);

	vq_file* m_input;
	uint8_t m_current_byte = 0;
	uint8_t m_unused_bits = 0;
	array<int> m_tag_stack;
	int m_data_end;
	bool m_at_end = false;
};

} // namespace vqswf

#endif
