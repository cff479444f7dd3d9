#ifndef RUV_CORE_CHARACTERENCODING_H_INCLUDED
#define RUV_CORE_CHARACTERENCODING_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace core
{

//! How 8-bit engine text is split into characters. Any other value is kept
//! and makes the functions below give their "unsupported" results.
enum Encoding : s32
{
	ENCODING_SINGLE_BYTE = 0,
	ENCODING_UTF8 = 1
};

void setCharacterEncoding(Encoding encoding);
Encoding getCharacterEncoding();

//! Length in characters.
s32 encodedStrlen(const c8* s);
s32 getCharIndexFromByteIndex(const c8* s, s32 byteIndex);
s32 getByteIndexFromCharIndex(const c8* s, s32 charIndex);
s32 getNextCharIndex(const c8* s, s32 byteIndex);
s32 getPrevCharIndex(const c8* s, s32 byteIndex);
//! The value of the first character.
s32 getCharValue(const c8* s);
//! The value of the character at the cursor; the cursor moves past it.
s32 iterateString(const c8*& cursor);
s32 getValueFromCharIndex(const c8* s, s32 charIndex);
//! The bytes of one character (up to U+10FFFF under UTF-8).
stringc encodeChar(u32 code);
//! count characters from character start; a count of 0 takes the rest.
stringc encodedSubstr(const c8* s, s32 start, s32 count);

} // namespace core
} // namespace ruv

#endif
