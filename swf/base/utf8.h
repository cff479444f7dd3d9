#ifndef VQSWF_BASE_UTF8_H_INCLUDED
#define VQSWF_BASE_UTF8_H_INCLUDED

#include <cstdint>

namespace vqswf
{

//! Decodes the character at *cursor and moves the cursor past it. A zero byte
//! gives 0 without moving; bad or overlong sequences give U+FFFD.
uint32_t decode_next_unicode_character(const char** cursor);

//! Writes the UTF-8 bytes of code_point at buffer[*index] (up to 6, no
//! terminator) and advances *index; 0x80000000 and above write nothing.
void encode_unicode_character(char* buffer, int* index, uint32_t code_point);

//! Bytes that encode_unicode_character writes for code_point.
int utf8_encoded_length(uint32_t code_point);

//! Copies a localized text for a text field: a space before '!', ':', ';' or
//! '?' becomes a no-break space (C2 A0), a byte equal to special becomes 0x11.
//! dst holds dst_size bytes; the copy is cut where it would not fit (never
//! between the two bytes of a no-break space) and always terminated.
void format_utf_text(const char* src, char* dst, int dst_size, int special);

} // namespace vqswf

#endif
