#ifndef ONLINE_PORT_QUILLON_CHARSET_H_INCLUDED
#define ONLINE_PORT_QUILLON_CHARSET_H_INCLUDED

// UCS-2 (16-bit units, each converted on its own) to UTF-8 and back. The
// destination must hold 3 bytes per unit plus 1, or one unit per byte plus 1.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

#if QUILLON_VIDO
//! With a null destination: the size needed with the terminator; otherwise the
//! bytes written without it. The source may lie at any address.
int ConvertUnicodeToUTF8(char* destination, const void* source);
#else
//! Exactly count units, then a terminator; the bytes written without it.
int ConvertUnicodeToUTF8(char* destination, const unsigned short* source, int count);
//! Up to the source's terminating unit.
int ConvertUnicodeToUTF8_(char* destination, const unsigned short* source);
//! With a null destination: the size needed with the terminator; otherwise the
//! bytes written without it. The source may lie at any address.
int ConvertUnicodeToUTF8_Old(char* destination, const void* source);
//! Decodes length bytes (1- to 3-byte sequences); writes a terminating unit;
//! returns the units written without it.
int ConvertUTF8ToUnicode(unsigned short* destination, const char* source, int length);
//! Decodes sequences of up to 6 bytes from a terminated text; writes no terminator.
int UTF8ToUnicode_Old(unsigned short* destination, const char* source);
int TranslateUtf82Unicode(unsigned short** destination, const char* source, int length, bool allocate);
int TranslateUnicode2Utf8(char** destination, const unsigned short* source, int count, bool allocate);
#endif

QUILLON_NAMESPACE_END

#endif
