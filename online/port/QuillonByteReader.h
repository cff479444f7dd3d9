#ifndef QUILLON_PORT_BYTE_READER_H_INCLUDED
#define QUILLON_PORT_BYTE_READER_H_INCLUDED

// The one bounded byte cursor of the online client and the community UI, for
// everything they read from files and packets. Reading past the end gives 0 for
// the missing bytes and clears ok() for good, so a reader checks once at the end
// of a record instead of before every field. Header-only and outside any
// namespace, so that both builds of the online client and the community UI can
// include it without linking anything.

#include <cstddef>
#include <cstdint>
#include <cstring>

class QuillonByteReader
{
public:
	QuillonByteReader(const void* data, size_t size)
		: Data(static_cast<const uint8_t*>(data)), Size(data ? size : 0)
	{
	}

	uint8_t u8()
	{
		if (Pos >= Size)
		{
			Ok = false;
			return 0;
		}
		return Data[Pos++];
	}
	uint16_t u16le()
	{
		const uint16_t a = u8();
		return static_cast<uint16_t>(a | (u8() << 8));
	}
	uint16_t u16be()
	{
		const uint16_t a = u8();
		return static_cast<uint16_t>((a << 8) | u8());
	}
	uint32_t u32le()
	{
		const uint32_t a = u16le();
		return a | (static_cast<uint32_t>(u16le()) << 16);
	}
	uint32_t u32be()
	{
		const uint32_t a = u16be();
		return (a << 16) | u16be();
	}

	//! Copies n bytes; what lies past the end is written as 0. Returns the bytes
	//! actually taken from the input.
	size_t bytes(void* dst, size_t n)
	{
		const size_t have = n < left() ? n : left();
		if (have)
			std::memcpy(dst, Data + Pos, have);
		if (have < n)
		{
			std::memset(static_cast<uint8_t*>(dst) + have, 0, n - have);
			Ok = false;
		}
		Pos += have;
		return have;
	}

	//! Moves n bytes on; past the end it stops at the end and clears ok().
	bool skip(size_t n)
	{
		if (n > left())
		{
			Pos = Size;
			Ok = false;
			return false;
		}
		Pos += n;
		return true;
	}

	size_t pos() const { return Pos; }
	size_t left() const { return Size - Pos; }
	size_t size() const { return Size; }
	//! False once any read went past the end.
	bool ok() const { return Ok; }

private:
	const uint8_t* Data;
	size_t Size;
	size_t Pos = 0;
	bool Ok = true;
};

//! a × b for sizes read from input, in 64 bits: false (and out = 0) when either
//! is negative or the product is above cap, so that no allocation or read is
//! ever driven by an unchecked count.
inline bool QuillonCheckedSize(int64_t a, int64_t b, int64_t cap, int64_t& out)
{
	out = 0;
	if (a < 0 || b < 0 || cap < 0)
		return false;
	if (a != 0 && b > cap / a)
		return false;
	if (a * b > cap)
		return false;
	out = a * b;
	return true;
}

#endif
