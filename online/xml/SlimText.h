#ifndef ONLINE_XML_SLIM_TEXT_H_INCLUDED
#define ONLINE_XML_SLIM_TEXT_H_INCLUDED

// Character conversions beside the slim XML reader: UTF-8 to and from 16-bit
// units held in wchar_t, and a UTF-8 validity check. No terminator is written.

#include <cstddef>

namespace slim
{

//! One-, two- and three-byte sequences; stops at any other lead byte, a cut
//! sequence or a full destination. Returns the units written.
size_t utf8toutf16(const char* source, size_t sourceLength, wchar_t* destination, size_t destinationCount);
//! Units up to 0xFFFF; stops before a unit whose bytes would not fit. Returns the bytes written.
size_t utf16toutf8(const wchar_t* source, size_t sourceCount, char* destination, size_t destinationSize);
//! True when the bytes are whole, valid sequences of one to four bytes.
bool detectUtf8(const char* data, size_t length);

} // namespace slim

#endif
