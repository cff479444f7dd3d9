#ifndef GAME_TEXT_CHECKEDFORMAT_H_INCLUDED
#define GAME_TEXT_CHECKEDFORMAT_H_INCLUDED

// Localized texts that take arguments come from the string tables, which are
// content: a text is used as a format only when its conversions take exactly
// the arguments the caller passes.

#include <cstddef>

//! Whether the conversions of format are, in order, the kinds listed: 'd' an
//! int (d, i, u, x, X, c), 's' a text. Flags, width and precision are
//! accepted as digits only, at most three of each; "%%" is no conversion.
bool FormatMatches(const char* format, const char* kinds);

//! The arguments formatted by format into out (cut to size, terminated) when
//! it matches kinds, else format copied as plain text.
void CheckedFormat(char* out, size_t size, const char* format, const char* kinds, ...);

#endif
