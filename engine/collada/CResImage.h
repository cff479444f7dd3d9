#ifndef RUV_COLLADA_CRESIMAGE_H_INCLUDED
#define RUV_COLLADA_CRESIMAGE_H_INCLUDED

#include "engine/collada/SColladaRecords.h"
#include "engine/core/ruvByteReader.h"

#include <cstring>

namespace ruv
{
namespace collada
{

//! The one way into a loaded asset image: turns the offsets its records hold
//! into addresses, answering null for 0 and for anything that does not lie
//! (aligned) inside the image. Copied freely; it owns nothing.
class CResImage
{
public:
	CResImage() : Base(nullptr), Size(0) {}
	CResImage(u8* base, u32 size) : Base(base), Size(base ? size : 0) {}

	u8* base() const { return Base; }
	u32 size() const { return Size; }

	//! Whether the n bytes from off lie inside the image.
	bool contains(u64 off, u64 n) const { return off <= Size && n <= Size - off; }
	//! Whether the n bytes at p lie inside the image.
	bool contains(const void* p, u64 n) const
	{
		const u8* b = static_cast<const u8*>(p);
		return Base && b >= Base && contains(static_cast<u64>(b - Base), n);
	}

	//! The record at off, or null.
	template <class T> T* ref(Ref off) const
	{
		if (!off || off % alignof(T) || !contains(off, sizeof(T)))
			return nullptr;
		return reinterpret_cast<T*>(Base + off);
	}
	//! count contiguous records from off, or null (also for a count of 0).
	template <class T> T* array(Ref off, u32 count) const
	{
		if (!off || !count || off % alignof(T) || !contains(off, static_cast<u64>(count) * sizeof(T)))
			return nullptr;
		return reinterpret_cast<T*>(Base + off);
	}
	//! Record i of a library, or null when out of range.
	template <class T> T* at(const SLibrary& lib, s64 i) const
	{
		T* first = array<T>(lib.Data, lib.Count);
		return (first && i >= 0 && i < lib.Count) ? first + i : nullptr;
	}
	//! The text at off when its terminator lies inside the image, else null.
	const c8* text(Ref off) const
	{
		if (!off || off >= Size || !std::memchr(Base + off, 0, Size - off))
			return nullptr;
		return reinterpret_cast<const c8*>(Base + off);
	}
	//! The offset of an address inside the image, 0 for any other.
	Ref offsetOf(const void* p) const { return contains(p, 0) ? static_cast<Ref>(static_cast<const u8*>(p) - Base) : 0; }

	//! The root record (its offset is little-endian at 28 of the header).
	SCollada* root() const
	{
		core::ByteReader header(Base, Size);
		header.seek(28);
		const Ref off = static_cast<Ref>(header.le32());
		return header.ok() ? ref<SCollada>(off) : nullptr;
	}

private:
	u8* Base;
	u32 Size;
};

//! Equal texts; a null text equals nothing.
inline bool sameText(const c8* a, const c8* b) { return a && b && std::strcmp(a, b) == 0; }

} // namespace collada
} // namespace ruv

#endif
