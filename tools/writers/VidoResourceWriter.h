#ifndef KV_TESTS_VIDORESOURCEWRITER_H_INCLUDED
#define KV_TESTS_VIDORESOURCEWRITER_H_INCLUDED

// Writers of the community UI's data formats for its tests, fuzz seeds and
// benchmarks: resource packs (stored or zlib records under the name hash) and
// ".gtx" texture data. Everything little-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! The pack's record name hash: lower case, "/" as "\", h = h * 31 + signed byte.
uint32_t vidoNameHash(const std::string& name);

//! Overwrites 4 bytes at an offset with a little-endian value.
void setLE32(std::string& s, size_t offset, uint32_t v);

class VidoPackWriter
{
public:
	//! 0 stored, 1 zlib, 2 (or anything else) written stored under that method number.
	explicit VidoPackWriter(int32_t method = 0) : Method(method) {}

	//! A record of a named resource, compressed with zlib under method 1.
	VidoPackWriter& add(const std::string& name, const std::string& data);
	//! A record written as given: hash, the unpacked size word and the payload.
	VidoPackWriter& addRaw(uint32_t hash, uint32_t unpackedSize, const std::string& payload);

	//! Count, method, the table sorted by hash with its closing entry, the records.
	std::string build() const;

	//! Where the table entry of the i-th record (in hash order) starts.
	static size_t tableEntryOffset(int i) { return 8 + 8 * static_cast<size_t>(i); }

private:
	struct Record
	{
		uint32_t hash;
		uint32_t unpackedSize;
		std::string payload;
	};
	int32_t Method;
	std::vector<Record> Records;
};

//! A 12-byte image stream header followed by data.
std::string vidoImageStream(uint16_t format, uint16_t type, uint16_t width, uint16_t height, const std::string& data,
	uint16_t palettes = 0);

//! R5G6B5 colours as little-endian 16-bit words.
std::string vidoPalette(const std::vector<uint16_t>& colours);

} // namespace kvtest

#endif
