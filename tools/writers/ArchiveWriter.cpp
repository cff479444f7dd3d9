#include "tools/writers/ArchiveWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <zlib.h>

namespace kvtest
{

void putLE16(std::string& s, uint16_t v)
{
	s += static_cast<char>(v & 0xFF);
	s += static_cast<char>(v >> 8);
}

void putLE32(std::string& s, uint32_t v)
{
	putLE16(s, static_cast<uint16_t>(v & 0xFFFF));
	putLE16(s, static_cast<uint16_t>(v >> 16));
}

std::string rawDeflate(const std::string& data, int level)
{
	z_stream zs = z_stream();
	deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	std::string out(deflateBound(&zs, data.size()) + 16, '\0');
	zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
	zs.avail_in = static_cast<uInt>(data.size());
	zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
	zs.avail_out = static_cast<uInt>(out.size());
	deflate(&zs, Z_FINISH);
	out.resize(zs.total_out);
	deflateEnd(&zs);
	return out;
}

uint32_t crc32Of(const std::string& data)
{
	return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

ZipWriter& ZipWriter::add(const ZipEntry& entry)
{
	Entries.push_back(entry);
	return *this;
}

ZipWriter& ZipWriter::stored(const std::string& name, const std::string& data)
{
	ZipEntry e;
	e.name = name;
	e.data = data;
	return add(e);
}

ZipWriter& ZipWriter::deflated(const std::string& name, const std::string& data)
{
	ZipEntry e;
	e.name = name;
	e.data = data;
	e.method = 8;
	return add(e);
}

std::string ZipWriter::build(bool centralDirectory, const std::string& prefix) const
{
	std::string out = prefix;
	std::string central;

	for (const ZipEntry& e : Entries)
	{
		const std::string payload = e.rawOverride ? e.raw : (e.method == 8 ? rawDeflate(e.data) : e.data);
		const uint32_t crc = e.crcOverride ? e.crc : crc32Of(e.data);
		const uint32_t usize = e.sizeOverride ? e.uncompressedSize : static_cast<uint32_t>(e.data.size());
		const uint32_t csize = static_cast<uint32_t>(payload.size());
		const uint16_t flags = e.dataDescriptor ? 0x0008 : 0;
		const uint32_t offset = static_cast<uint32_t>(out.size());

		putLE32(out, 0x04034b50);
		putLE16(out, 20);
		putLE16(out, flags);
		putLE16(out, e.method);
		putLE16(out, 0);
		putLE16(out, 0x21);
		putLE32(out, e.dataDescriptor ? 0 : crc);
		putLE32(out, e.dataDescriptor ? 0 : csize);
		putLE32(out, e.dataDescriptor ? 0 : usize);
		putLE16(out, static_cast<uint16_t>(e.name.size()));
		putLE16(out, static_cast<uint16_t>(e.extra.size()));
		out += e.name;
		out += e.extra;
		out += payload;
		if (e.dataDescriptor)
		{
			if (e.descriptorSignature)
				putLE32(out, 0x08074b50);
			putLE32(out, crc);
			putLE32(out, csize);
			putLE32(out, usize);
		}

		putLE32(central, 0x02014b50);
		putLE16(central, 20);
		putLE16(central, 20);
		putLE16(central, flags);
		putLE16(central, e.method);
		putLE16(central, 0);
		putLE16(central, 0x21);
		putLE32(central, crc);
		putLE32(central, csize);
		putLE32(central, usize);
		putLE16(central, static_cast<uint16_t>(e.name.size()));
		putLE16(central, 0);
		putLE16(central, 0);
		putLE16(central, 0);
		putLE16(central, 0);
		putLE32(central, 0);
		putLE32(central, offset);
		central += e.name;
	}

	if (centralDirectory)
	{
		const uint32_t dirOffset = static_cast<uint32_t>(out.size());
		out += central;
		putLE32(out, 0x06054b50);
		putLE16(out, 0);
		putLE16(out, 0);
		putLE16(out, static_cast<uint16_t>(Entries.size()));
		putLE16(out, static_cast<uint16_t>(Entries.size()));
		putLE32(out, static_cast<uint32_t>(central.size()));
		putLE32(out, dirOffset);
		putLE16(out, 0);
	}
	return out;
}

PakWriter& PakWriter::add(const std::string& name, const std::string& data)
{
	Entries.push_back({name, data});
	return *this;
}

std::string PakWriter::build(const char tag[4]) const
{
	std::string body;
	std::string dir;
	for (const PakEntry& e : Entries)
	{
		const uint32_t offset = static_cast<uint32_t>(12 + body.size());
		body += e.data;
		std::string name = e.name.substr(0, 56);
		name.resize(56, '\0');
		dir += name;
		putLE32(dir, offset);
		putLE32(dir, static_cast<uint32_t>(e.data.size()));
	}

	std::string out(tag, 4);
	putLE32(out, static_cast<uint32_t>(12 + body.size()));
	putLE32(out, static_cast<uint32_t>(dir.size()));
	return out + body + dir;
}

std::string pakWithDirectory(uint32_t dirOffset, uint32_t dirLength, const std::string& body)
{
	std::string out("PACK", 4);
	putLE32(out, dirOffset);
	putLE32(out, dirLength);
	return out + body;
}

std::string makeTempDir()
{
	char path[] = "/tmp/kvtest-XXXXXX";
	if (!mkdtemp(path))
		return std::string();
	return path;
}

namespace
{
int removeOne(const char* path, const struct stat*, int, struct FTW*)
{
	return std::remove(path);
}
} // namespace

void removeTree(const std::string& path)
{
	if (!path.empty())
		nftw(path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

bool writeFileBytes(const std::string& path, const std::string& bytes)
{
	FILE* f = std::fopen(path.c_str(), "wb");
	if (!f)
		return false;
	const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
	return std::fclose(f) == 0 && written;
}

std::string readFileBytes(const std::string& path)
{
	std::string bytes;
	FILE* f = std::fopen(path.c_str(), "rb");
	if (!f)
		return bytes;
	char buffer[4096];
	for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0;)
		bytes.append(buffer, n);
	std::fclose(f);
	return bytes;
}

} // namespace kvtest
