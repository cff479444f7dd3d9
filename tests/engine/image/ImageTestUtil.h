#ifndef KV_TESTS_IMAGE_TEST_UTIL_H_INCLUDED
#define KV_TESTS_IMAGE_TEST_UTIL_H_INCLUDED

// Helpers of the image tests: byte builders, a memory write file and loading
// from bytes.

#include "engine/core/ruvMemory.h"
#include "engine/image/IImage.h"
#include "engine/image/IImageLoader.h"
#include "engine/image/IImageWriter.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include <cstring>
#include <string>
#include <vector>

namespace kvtest
{

typedef std::vector<ruv::u8> Bytes;

struct ByteBuilder
{
	Bytes b;
	ByteBuilder& u8(unsigned v) { b.push_back((ruv::u8)v); return *this; }
	ByteBuilder& le16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
	ByteBuilder& le32(unsigned v) { return le16(v & 0xFFFF).le16(v >> 16); }
	ByteBuilder& be16(unsigned v) { return u8((v >> 8) & 0xFF).u8(v & 0xFF); }
	ByteBuilder& be32(unsigned v) { return be16(v >> 16).be16(v & 0xFFFF); }
	ByteBuilder& text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
	ByteBuilder& bytes(const Bytes& v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
	ByteBuilder& zeros(size_t n) { b.insert(b.end(), n, 0); return *this; }
	size_t size() const { return b.size(); }
};

//! A write file into memory; `limit` bytes at most are taken (for short writes).
class MemoryWriteFile : public ruv::io::IWriteFile
{
public:
	explicit MemoryWriteFile(size_t limit = (size_t)-1) : Limit(limit) {}
	ruv::s32 write(const void* buffer, ruv::u32 count) override
	{
		size_t n = count;
		if (Data.size() + n > Limit)
			n = Limit - Data.size();
		Data.insert(Data.end(), (const ruv::u8*)buffer, (const ruv::u8*)buffer + n);
		return (ruv::s32)n;
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return (long)Data.size(); }
	const ruv::c8* getFileName() const override { return "memory"; }
	Bytes Data;
	size_t Limit;
};

//! A read file over a copy of the bytes (the caller drops it).
inline ruv::io::IReadFile* readFile(const Bytes& bytes, const char* name = "test")
{
	ruv::u8* copy = new (ruv::EMH_DEFAULT) ruv::u8[bytes.size() + 1];
	if (!bytes.empty())
		std::memcpy(copy, bytes.data(), bytes.size());
	return ruv::io::createMemoryReadFile(copy, (long)bytes.size(), name, true);
}

//! Loads with the loader; null when it gives no image.
inline ruv::video::IImage* load(ruv::video::IImageLoader* loader, const Bytes& bytes, const char* name = "test")
{
	ruv::io::IReadFile* f = readFile(bytes, name);
	ruv::video::IImage* img = loader->loadImage(f);
	f->drop();
	return img;
}

inline bool recognises(ruv::video::IImageLoader* loader, const Bytes& bytes)
{
	ruv::io::IReadFile* f = readFile(bytes);
	const bool r = loader->isALoadableFileFormat(f);
	f->drop();
	return r;
}

//! Holds one reference and drops it at the end of the scope.
template <class T>
struct Ref
{
	T* p;
	explicit Ref(T* t = nullptr) : p(t) {}
	~Ref()
	{
		if (p)
			p->drop();
	}
	Ref(const Ref&) = delete;
	Ref& operator=(const Ref&) = delete;
	void reset(T* t)
	{
		if (p)
			p->drop();
		p = t;
	}
	T* operator->() const { return p; }
	T* get() const { return p; }
	explicit operator bool() const { return p != nullptr; }
};

} // namespace kvtest

#endif
