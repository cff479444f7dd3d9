#ifndef KV_TESTS_ARCHIVEWRITER_H_INCLUDED
#define KV_TESTS_ARCHIVEWRITER_H_INCLUDED

// Small writers of zip and PAK archives for the file-layer tests, the fuzz
// seeds and the benchmark: every archive a test reads is made here.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! Raw deflate (no zlib header) of data at the given level.
std::string rawDeflate(const std::string& data, int level = 6);

//! CRC-32 of data.
uint32_t crc32Of(const std::string& data);

struct ZipEntry
{
	std::string name;
	std::string data;
	//! 0 stored, 8 deflated; any other number is written as given with the data stored
	uint16_t method = 0;
	//! flag bit 3: sizes and CRC only in a data descriptor after the data
	bool dataDescriptor = false;
	//! whether that descriptor starts with its optional signature
	bool descriptorSignature = true;
	std::string extra;
	//! replaces the deflated bytes (to write a damaged stream)
	bool rawOverride = false;
	std::string raw;
	//! overrides the CRC written in the headers
	bool crcOverride = false;
	uint32_t crc = 0;
	//! overrides the uncompressed size written in the headers
	bool sizeOverride = false;
	uint32_t uncompressedSize = 0;
};

class ZipWriter
{
public:
	ZipWriter& add(const ZipEntry& entry);
	ZipWriter& stored(const std::string& name, const std::string& data);
	ZipWriter& deflated(const std::string& name, const std::string& data);

	//! The archive: prefix, local headers with data, then (optionally) the
	//! central directory and its end record.
	std::string build(bool centralDirectory = true, const std::string& prefix = std::string()) const;

private:
	std::vector<ZipEntry> Entries;
};

struct PakEntry
{
	//! at most 56 bytes are written; a longer name is cut
	std::string name;
	std::string data;
};

class PakWriter
{
public:
	PakWriter& add(const std::string& name, const std::string& data);

	//! Header, then the data of every entry, then the directory.
	std::string build(const char tag[4] = "PACK") const;

private:
	std::vector<PakEntry> Entries;
};

//! A raw PAK archive with a header pointing at the given directory bytes.
std::string pakWithDirectory(uint32_t dirOffset, uint32_t dirLength, const std::string& body);

//! Appends little-endian fields to a byte string.
void putLE16(std::string& s, uint16_t v);
void putLE32(std::string& s, uint32_t v);

//! A fresh empty folder below /tmp; removed with everything in it by removeTree.
std::string makeTempDir();
void removeTree(const std::string& path);
//! False when the file could not be written whole.
bool writeFileBytes(const std::string& path, const std::string& bytes);
//! The whole file; empty when it cannot be read.
std::string readFileBytes(const std::string& path);

} // namespace kvtest

#endif
