#ifndef RUV_LOADERS_MESH_FILE_BYTES_H_INCLUDED
#define RUV_LOADERS_MESH_FILE_BYTES_H_INCLUDED

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMath.h"
#include "engine/core/ruvString.h"
#include "engine/io/IReadFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace ruv
{
namespace scene
{

//! The whole file from its start, for the binary readers: every offset and count
//! they take from it is then checked against what is really there. False for a
//! missing file, one over the mesh file cap, or a short read.
inline bool readMeshFileBytes(io::IReadFile* file, std::vector<u8>& out)
{
	out.clear();
	if (!file)
		return false;
	const long size = file->getSize();
	const core::CheckedSize bytes(size, limits::MaxMeshFileBytes);
	if (!bytes.ok() || !file->seek(0))
		return false;
	out.resize((size_t)bytes.value());
	return out.empty() || file->read(out.data(), (u32)out.size()) == (s32)out.size();
}

//! The whole file for the binary readers, without copying it where it already lies
//! in one memory block: a view of that block, else a copy read from its start. The
//! view lives as long as the file and this object.
class MeshFileView
{
public:
	//! False for a missing file, one over the mesh file cap, or a short read.
	bool open(io::IReadFile* file)
	{
		Data = nullptr;
		Size = 0;
		Copy.reset();
		if (!file)
			return false;
		const core::CheckedSize bytes(file->getSize(), limits::MaxMeshFileBytes);
		if (!bytes.ok())
			return false;
		const size_t size = (size_t)bytes.value();
		if (file->isAllInMemory())
		{
			long pos = 0;
			if (const void* block = file->getBuffer(&pos))
			{
				Data = static_cast<const u8*>(block);
				Size = size;
				return true;
			}
		}
		if (!file->seek(0))
			return false;
		if (!size)
			return true;
		// every byte is written by the read, or the file is refused
		Copy.reset(new u8[size]);
		if (file->read(Copy.get(), (u32)size) != (s32)size)
		{
			Copy.reset();
			return false;
		}
		Data = Copy.get();
		Size = size;
		return true;
	}

	const u8* data() const { return Data; }
	size_t size() const { return Size; }

private:
	std::unique_ptr<u8[]> Copy;
	const u8* Data = nullptr;
	size_t Size = 0;
};

//! Big-endian loads from bytes already checked to be there, for the loops of the
//! big-endian readers over a block they have measured (the little-endian ones are in
//! engine/core/ruvByteLoad.h).
inline u32 getBE16(const u8* p)
{
	return (static_cast<u32>(p[0]) << 8) | static_cast<u32>(p[1]);
}

inline u32 getBE32(const u8* p)
{
	return (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) |
		static_cast<u32>(p[3]);
}

inline f32 getF32BE(const u8* p)
{
	const u32 bits = getBE32(p);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	return v;
}

//! Whether count records of recordSize bytes lie inside a file of fileSize bytes from
//! offset on; a negative offset or count never does.
inline bool recordsFit(s64 offset, s64 count, s64 recordSize, size_t fileSize)
{
	if (offset < 0 || count < 0)
		return false;
	return core::CheckedSize(count, fileSize).mul(recordSize).add(offset).ok();
}

//! The folder part of a path up to and with its last '/' or '\\' (empty without
//! one) when folderOnly, else the part after it (the whole text without one).
//! The B3D, MS3D and X readers look textures up in their file's folder by it.
inline core::stringc stripPathFromString(const core::stringc& text, bool folderOnly)
{
	s32 cut = -1;
	for (u32 i = 0; i < text.size(); ++i)
		if (text.c_str()[i] == '/' || text.c_str()[i] == '\\')
			cut = (s32)i;
	if (folderOnly)
		return cut < 0 ? core::stringc() : text.subString(0, cut + 1);
	return cut < 0 ? text : text.subString((u32)(cut + 1), (s32)text.size() - cut - 1);
}

//! A colour component stored as a float, x 255 as the files' tools meant it:
//! truncated, below zero 0, the low byte kept (B3D, MS3D and X colours).
inline u32 colourByte(f32 v)
{
	return core::lowByteOfTruncatedUnsigned((f64)v * 255.0);
}

} // namespace scene
} // namespace ruv

#endif
