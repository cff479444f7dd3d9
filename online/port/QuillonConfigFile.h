#ifndef ONLINE_PORT_QUILLON_CONFIG_FILE_H_INCLUDED
#define ONLINE_PORT_QUILLON_CONFIG_FILE_H_INCLUDED

// Reader of the client's "key: value" text files ("oconf.bar", "serverConfig.sav"):
// lines end at LF with one trailing CR dropped; the key is the text before the
// first ':' and the value the rest; leading spaces of both are removed; reading
// stops at the first empty line or the end of the file (a NUL byte ends it).

#include "online/port/QuillonBuild.h"

#include <cstddef>
#include <vector>

QUILLON_NAMESPACE_BEGIN

constexpr int kQlConfigKeySize = 32;    // at most 31 characters
constexpr int kQlConfigValueSize = 256; // at most 255 characters
//! Larger files are not configuration files; they are refused.
constexpr int kQlMaxConfigFile = 1024 * 1024;

class QuillonConfigFile
{
public:
	//! Reads the whole file through the porting layer's file table; false when it
	//! cannot be opened or is not a readable file of at most kQlMaxConfigFile bytes.
	bool Open(const char* path);
	//! A line holding only a CR normally ends reading like an empty line; with
	//! this set it is skipped instead.
	void SkipCarriageReturnLines(bool on) { m_skipCrLines = on; }
	//! The next line's key and value, each cut to its buffer; false at the end.
	bool Next(char (&key)[kQlConfigKeySize], char (&value)[kQlConfigValueSize]);

private:
	std::vector<char> m_text;
	std::size_t m_pos = 0;
	bool m_ended = false;
	bool m_skipCrLines = false;
};

QUILLON_NAMESPACE_END

#endif
