#ifndef KV_TESTS_XML_XMLTESTFILES_H_INCLUDED
#define KV_TESTS_XML_XMLTESTFILES_H_INCLUDED

// Write files for the XML tests: one that keeps the bytes in memory, and one
// whose writes come up short after a given number of bytes (a full disk).

#include "engine/io/IWriteFile.h"
#include "engine/xml/CXMLReaderImpl.h"

#include <cstring>

#include <string>

namespace kvtest
{

class BufferWriteFile : public ruv::io::IWriteFile
{
public:
	explicit BufferWriteFile(size_t capacity = static_cast<size_t>(-1)) : Capacity(capacity) {}

	ruv::s32 write(const void* buffer, ruv::u32 sizeToWrite) override
	{
		size_t n = sizeToWrite;
		if (Bytes.size() + n > Capacity)
			n = Capacity - Bytes.size();
		Bytes.append(static_cast<const char*>(buffer), n);
		++Writes;
		return static_cast<ruv::s32>(n);
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return static_cast<long>(Bytes.size()); }
	const ruv::c8* getFileName() const override { return "buffer"; }

	//! The bytes read back as UTF-32 little-endian.
	std::wstring text() const
	{
		std::wstring t;
		for (size_t i = 0; i + 3 < Bytes.size(); i += 4)
		{
			const unsigned char* b = reinterpret_cast<const unsigned char*>(Bytes.data() + i);
			t.push_back(static_cast<wchar_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24)));
		}
		return t;
	}

	std::string Bytes;
	size_t Capacity;
	int Writes = 0;
};

//! Bytes in memory as a reader's data source.
class MemorySource : public ruv::io::IFileReadCallBack
{
public:
	explicit MemorySource(std::string bytes) : Bytes(std::move(bytes)) {}
	int read(void* buffer, int size) override
	{
		const size_t n = static_cast<size_t>(size) < Bytes.size() ? static_cast<size_t>(size) : Bytes.size();
		if (n)
			std::memcpy(buffer, Bytes.data(), n);
		return static_cast<int>(n);
	}
	int getSize() const override { return static_cast<int>(Bytes.size()); }

private:
	std::string Bytes;
};

//! A wide engine reader over the given bytes.
inline ruv::io::IRuvXMLReader<wchar_t, ruv::IReferenceCounted>* wideReader(const std::string& bytes)
{
	MemorySource src(bytes);
	return new ruv::io::CXMLReaderImpl<wchar_t, ruv::IReferenceCounted>(&src, ruv::io::EXTF_UTF32_LE);
}

} // namespace kvtest

#endif
