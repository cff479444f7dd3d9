#ifndef VIDO_SCREENS_VIDO_TEXT_H_INCLUDED
#define VIDO_SCREENS_VIDO_TEXT_H_INCLUDED

// Texts of the string tables used as formats. The tables are data and the
// values (nicks, names) come from other users: a text is formatted only when its
// conversions are exactly the expected ones, always into a bounded buffer (cut).
// Texts are UTF-8: a cut or a deletion takes whole characters, never a part of one.

#include <cstddef>

namespace vido
{

//! True when the format's conversions are, in order, the letters of expected
//! ("d", "s", "ss", "ds"...), "%%" aside.
bool FormatMatches(const char* format, const char* expected);

//! Formats into out (size bytes, cut); a format with other conversions than
//! expected is copied unformatted. Returns out.
char* FormatText(char* out, size_t size, const char* format, const char* expected, ...);

//! A bounded copy (cut at a whole character, always terminated). Returns out.
char* CopyText(char* out, size_t size, const char* text);

//! The first bytes of text, at most max of them, that end on a whole UTF-8 character.
size_t Utf8Fit(const char* text, size_t max);
//! The length of the first length bytes of text without their last character
//! (a malformed byte goes alone); 0 for an empty text.
size_t Utf8DropLast(const char* text, size_t length);
//! The number of characters of text (bytes that start no character do not count).
size_t Utf8Count(const char* text);

} // namespace vido

#endif
