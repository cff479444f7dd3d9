#ifndef ONLINE_PORT_SS_ENC_DEC_H_INCLUDED
#define ONLINE_PORT_SS_ENC_DEC_H_INCLUDED

// The request encoding: bytes packed six bits to a symbol of a 64-symbol
// alphabet, least significant bit first. Every array handed out is new[]'d,
// zero-filled, and released by the caller with delete[].

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

#if QUILLON_VIDO
char Vido_SSEncDec_GetCharFromKeyByIndex(int value);
#else
char SSEncDec_GetCharFromKeyByIndex(int value);
#endif
//! The symbol's value 0 to 63; 0 for a character outside the alphabet.
int SSEncDec_GetKeyFromChar(char symbol);

//! The encoded text with its terminator; null when it cannot be allocated. The
//! game's build adds one symbol of value 0 when count is a positive multiple of 3.
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int count);
char* SSEncDec_String2Blob(const char* text);
//! Decodes into a new array of the decoded count plus a zero byte. Returns the
//! decoded count (the game's build) or the array's size, one more (the community UI's).
int SSEncDec_Blob2ByteArray(unsigned char** bytes, const char* blob);
//! The decoded bytes followed by a terminator.
char* SSEncDec_Blob2String(const char* blob);

QUILLON_NAMESPACE_END

#endif
