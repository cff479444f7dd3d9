#include "tools/writers/VidoResourceWriter.h"

#include <algorithm>
#include <cctype>

#include <zlib.h>

namespace kvtest
{

namespace
{
void le16(std::string& s, uint32_t v)
{
	s += static_cast<char>(v & 0xFF);
	s += static_cast<char>((v >> 8) & 0xFF);
}

void le32(std::string& s, uint32_t v)
{
	le16(s, v & 0xFFFF);
	le16(s, v >> 16);
}
} // namespace

uint32_t vidoNameHash(const std::string& name)
{
	uint32_t h = 0;
	for (unsigned char c : name)
	{
		int v = static_cast<signed char>(std::tolower(c));
		if (v == '/')
			v = '\\';
		h = h * 31u + static_cast<uint32_t>(v);
	}
	return h;
}

void setLE32(std::string& s, size_t offset, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		s[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

VidoPackWriter& VidoPackWriter::add(const std::string& name, const std::string& data)
{
	std::string payload = data;
	if (Method == 1)
	{
		uLongf n = compressBound(static_cast<uLong>(data.size()));
		payload.assign(n, '\0');
		compress(reinterpret_cast<Bytef*>(&payload[0]), &n, reinterpret_cast<const Bytef*>(data.data()),
			static_cast<uLong>(data.size()));
		payload.resize(n);
	}
	return addRaw(vidoNameHash(name), static_cast<uint32_t>(data.size()), payload);
}

VidoPackWriter& VidoPackWriter::addRaw(uint32_t hash, uint32_t unpackedSize, const std::string& payload)
{
	Records.push_back({hash, unpackedSize, payload});
	return *this;
}

std::string VidoPackWriter::build() const
{
	std::vector<Record> sorted = Records;
	std::stable_sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a.hash < b.hash; });
	std::string out;
	le32(out, static_cast<uint32_t>(sorted.size()));
	le32(out, static_cast<uint32_t>(Method));
	uint32_t offset = static_cast<uint32_t>(8 + 8 * (sorted.size() + 1));
	for (const Record& r : sorted)
	{
		le32(out, r.hash);
		le32(out, offset);
		offset += 4 + static_cast<uint32_t>(r.payload.size());
	}
	le32(out, 0xFFFFFFFFu);
	le32(out, offset);
	for (const Record& r : sorted)
	{
		le32(out, r.unpackedSize);
		out += r.payload;
	}
	return out;
}

std::string vidoImageStream(uint16_t format, uint16_t type, uint16_t width, uint16_t height, const std::string& data,
	uint16_t palettes)
{
	std::string out;
	le16(out, format);
	le16(out, type);
	le16(out, width);
	le16(out, height);
	le16(out, palettes);
	le16(out, 0);
	return out + data;
}

std::string vidoPalette(const std::vector<uint16_t>& colours)
{
	std::string out;
	for (uint16_t c : colours)
		le16(out, c);
	return out;
}

} // namespace kvtest
