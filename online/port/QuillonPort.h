#ifndef ONLINE_PORT_QUILLON_PORT_H_INCLUDED
#define ONLINE_PORT_QUILLON_PORT_H_INCLUDED

// The porting layer: the string, memory, number, address, time and field-parsing
// calls through which the online client reaches the standard library. Files,
// character sets, debug output and the request encoding have their own units.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

// Field parsers. Fields are numbered from 0, every separator ends one field and
// begins the next. The field's characters are copied into out, cut to fit
// outSize bytes with the terminator; the result is the field's offset in text,
// or -1 when it is absent or empty (out is then empty).
int QL_API_PARSE_DATA(const char* text, char* out, int outSize, int index, char separator);
//! The same copy; the result is always 0.
int getValue(const char* text, char* out, int outSize, int index, char separator);
//! The field as a new array (released with delete[]); the empty text when absent.
int QL_API_PARSE_DATA_NEW(const char* text, char** out, int index, char separator);

// Strings.
int QL_API_STRLEN(const char* text);
char* QL_API_STRCPY(char* destination, const char* source);
char* QL_API_STRNCPY(char* destination, const char* source, int n);
char* QL_API_STRCAT(char* destination, const char* source);
int QL_API_STRCMP(const char* a, const char* b);
int QL_API_STRNCMP(const char* a, const char* b, int n);
char* QL_API_STRSTR(const char* text, const char* pattern);
//! which 1: the first occurrence; any other value: the last.
char* QL_API_STRCHR(const char* text, char c, int which);
//! Just after the n-th occurrence; the text itself for n 0; null with fewer.
char* QL_API_STRCHRFIND(const char* text, char c, int n);
//! Removes leading spaces (character 32 only) in place.
char* QL_API_STRTRIM(char* text);
//! A new zero-filled copy (released with delete[]); null for a null text.
char* QL_API_STRNEW(const char* text);
int QL_API_ATOI(const char* text);
double QL_API_ATOF(const char* text);
void QL_API_GetNationality(const char* text);
#if QUILLON_VIDO
//! -1 when either is null; case-blind over the whole texts for n < 0, else at most n.
int QL_API_STRICMP(const char* a, const char* b, int n);
char* QL_API_STRNSET(char* text, char c, int n);
char* QL_API_STRSET(char* text, char c);
#else
int QL_API_STRCASECMP(const char* a, const char* b);
void QL_API_TOLOWER(const char* source, char* destination);
#endif

// Memory.
void* QL_API_MEMCPY(void* destination, const void* source, int n);
void* QL_API_MEMSET(void* block, int value, int n);
void* QL_API_MALLOC(int size);
void QL_API_FREE(void* block);

// Numbers and IPv4 addresses (address bytes lowest first, as held in network order).
char* QL_API_ITOA(int value, char* buffer, int radix);
char* QL_API_FTOA(float value, char* buffer, int digits);
char* QL_API_IP_INT2STR(int address, char* buffer);
int QL_API_IP_STR2INT(const char* text);

// Time: wall-clock milliseconds, truncated to 32 bits; compare readings only by
// unsigned difference.
unsigned QL_API_GET_TIME();
int QL_API_GET_RANDOM(const char* text);

// Test hooks of the clock: readings are shifted by the offset, and while frozen
// they stay at the moment of freezing (plus the offset), so that time-outs can be
// driven to the millisecond.
void QL_API_SET_TIME_OFFSET(unsigned offset);
void QL_API_FREEZE_TIME(bool frozen);

QUILLON_NAMESPACE_END

#endif
