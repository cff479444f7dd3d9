#ifndef VIDO_SCREENS_VIDO_TEXT_H_INCLUDED
#define VIDO_SCREENS_VIDO_TEXT_H_INCLUDED

// Texts of the string tables used as formats. The tables are data and the
// values (nicks, names) come from other users: a text is formatted only when its
// conversions are exactly the expected ones, always into a bounded buffer (cut).

#include <cstddef>

namespace vido
{

//! True when the format's conversions are, in order, the letters of expected
//! ("d", "s", "ss", "ds"...), "%%" aside.
bool FormatMatches(const char* format, const char* expected);

//! Formats into out (size bytes, cut); a format with other conversions than
//! expected is copied unformatted. Returns out.
char* FormatText(char* out, size_t size, const char* format, const char* expected, ...);

//! A bounded copy (cut, always terminated). Returns out.
char* CopyText(char* out, size_t size, const char* text);

} // namespace vido

#endif
