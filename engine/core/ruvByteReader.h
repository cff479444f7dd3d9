#ifndef RUV_CORE_BYTE_READER_H_INCLUDED
#define RUV_CORE_BYTE_READER_H_INCLUDED

#include "engine/core/ruvTypes.h"

#include <cstddef>
#include <cstring>

namespace ruv
{
namespace core
{

//! A bounded cursor over bytes that came from outside (files, packets).
//! Every read is checked against the end: a read that does not fit gives 0
//! (or zero bytes), moves the cursor to the end and clears ok(). The failure
//! is sticky: every later read gives 0 as well, so a reader can take a whole
//! header field by field and test ok() once at the end.
class ByteReader
{
public:
	ByteReader(const void* data, size_t size)
		: Data(static_cast<const ruv::u8*>(data)), Size(data ? size : 0), Pos(0), Ok(true)
	{
	}

	ruv::u8 u8()
	{
		const ruv::u8* p = take(1);
		return p ? p[0] : 0;
	}
	u16 le16()
	{
		const ruv::u8* p = take(2);
		return p ? static_cast<u16>(p[0] | (p[1] << 8)) : 0;
	}
	u32 le32()
	{
		const ruv::u8* p = take(4);
		return p ? static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
				(static_cast<u32>(p[3]) << 24)
			 : 0;
	}
	u16 be16()
	{
		const ruv::u8* p = take(2);
		return p ? static_cast<u16>((p[0] << 8) | p[1]) : 0;
	}
	u32 be32()
	{
		const ruv::u8* p = take(4);
		return p ? (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) |
				static_cast<u32>(p[3])
			 : 0;
	}
	//! A little-endian IEEE single.
	ruv::f32 f32()
	{
		const u32 bits = le32();
		ruv::f32 v;
		std::memcpy(&v, &bits, sizeof(v));
		return v;
	}

	//! Copies the next n bytes to out; when fewer are left, out gets n zero bytes.
	bool bytes(void* out, size_t n)
	{
		if (!Ok || n > left())
		{
			if (n)
				std::memset(out, 0, n);
			return fail();
		}
		if (n)
			std::memcpy(out, take(n), n);
		return true;
	}
	//! The next n (at least 1) bytes in place, or null when fewer are left.
	const ruv::u8* bytes(size_t n) { return n ? take(n) : nullptr; }

	bool skip(size_t n)
	{
		if (!Ok || n > left())
			return fail();
		Pos += n;
		return true;
	}

	//! Moves to an absolute position; one past the end fails like a short read.
	bool seek(size_t pos)
	{
		if (!Ok || pos > Size)
			return fail();
		Pos = pos;
		return Ok;
	}

	size_t pos() const { return Pos; }
	size_t left() const { return Size - Pos; }
	size_t size() const { return Size; }
	bool ok() const { return Ok; }

private:
	const ruv::u8* take(size_t n)
	{
		if (!Ok || n > Size - Pos)
		{
			fail();
			return nullptr;
		}
		const ruv::u8* p = Data + Pos;
		Pos += n;
		return p;
	}
	bool fail()
	{
		Pos = Size;
		Ok = false;
		return false;
	}

	const ruv::u8* Data;
	size_t Size;
	size_t Pos;
	bool Ok;
};

//! Little-endian stores for the writers of the same formats.
inline void putLE16(ruv::u8* p, u32 v)
{
	p[0] = static_cast<ruv::u8>(v);
	p[1] = static_cast<ruv::u8>(v >> 8);
}
inline void putLE32(ruv::u8* p, u32 v)
{
	p[0] = static_cast<ruv::u8>(v);
	p[1] = static_cast<ruv::u8>(v >> 8);
	p[2] = static_cast<ruv::u8>(v >> 16);
	p[3] = static_cast<ruv::u8>(v >> 24);
}

} // namespace core
} // namespace ruv

#endif
