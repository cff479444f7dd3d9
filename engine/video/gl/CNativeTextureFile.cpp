#include "engine/video/gl/CNativeTextureFile.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/image/ImageLimits.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace ruv
{
namespace video
{

namespace
{
struct SPixelType
{
	u32 Code;
	u32 Bits;
	u32 InternalFormat;
	u32 PixelFormat;
	u32 PixelType;
	u32 BlockWidth;
	u32 BlockHeight;
	u32 Factor;
	u32 MinBlocks;
};

// Type 0x01 (ARGB 1-5-5-5) has no ES layout of its own: its words are turned into
// RGBA 5-5-5-1 at upload, so it carries that layout's GL values.
const SPixelType PixelTypes[] = {
	{0x01, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1, 1, 1, 1},
	{0x10, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 1, 1, 1, 1},
	{0x11, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1, 1, 1, 1},
	{0x12, 32, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 1, 1, 1, 1},
	{0x13, 16, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 1, 1, 1, 1},
	{0x15, 24, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 1, 1, 1, 1},
	{0x16, 8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, 1, 1, 1},
	{0x17, 16, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1, 1, 1, 1},
	{0x18, 2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_UNSIGNED_BYTE, 8, 4, 32, 2},
	{0x19, 4, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_UNSIGNED_BYTE, 4, 4, 16, 2},
};
} // namespace

CNativeTextureFile::CNativeTextureFile()
	: Width(0), Height(0), LevelCount(0), PixelTypeCode(0), BitsPerPixel(0), HasAlpha(false), Compressed(false),
	  InternalFormat(GL_RGBA), PixelFormat(GL_RGBA), PixelType(GL_UNSIGNED_BYTE)
{
	memset(Levels, 0, sizeof(Levels));
}

bool CNativeTextureFile::hasSignature(const void* first8, u32 size)
{
	return first8 && size >= (u32)SIGNATURE_SIZE && memcmp(first8, "BTEXpvr\0", SIGNATURE_SIZE) == 0;
}

u64 CNativeTextureFile::maxBodySize()
{
	// the largest level at 32 bits per pixel; a full chain adds less than a third
	return (u64)HEADER_SIZE + limits::MaxImageBytes;
}

bool CNativeTextureFile::parse(const u8* body, u32 size)
{
	LevelCount = 0;
	if (!body || size < (u32)HEADER_SIZE)
		return false;
	core::ByteReader in(body, size);
	const u32 headerSize = in.le32();
	const u32 height = in.le32();
	const u32 width = in.le32();
	const u32 mipCount = in.le32();
	const u32 flags = in.le32();
	const u32 dataSize = in.le32();
	const u32 bitsPerPixel = in.le32();
	in.seek(44);
	const u8* magic = in.bytes(4);
	if (headerSize != (u32)HEADER_SIZE || !magic || memcmp(magic, "PVR!", 4) != 0)
		return false;
	BitsPerPixel = bitsPerPixel;
	if (dataSize != size - (u32)HEADER_SIZE)
		return false;
	// a count read from the file bounds the level loop: at most the full chain
	if (mipCount >= (u32)MAX_LEVELS)
		return false;
	LevelCount = mipCount + 1;
	PixelType = GL_UNSIGNED_BYTE;

	PixelTypeCode = flags & 0xFF;
	HasAlpha = (flags & 0x8000) != 0;
	const SPixelType* type = 0;
	for (const SPixelType& t : PixelTypes)
		if (t.Code == PixelTypeCode)
			type = &t;
	if (!type)
		return false;
	Compressed = type->Code == 0x18 || type->Code == 0x19;
	InternalFormat = type->InternalFormat;
	if (Compressed && HasAlpha)
		InternalFormat += 2; // the RGBA variants follow the RGB ones
	PixelFormat = Compressed ? InternalFormat : type->PixelFormat;
	PixelType = type->PixelType;

	// bits per pixel drive the level sizes, so they must be the type's own
	if (BitsPerPixel != type->Bits)
		return false;
	if (!isImageSizeAllowed(width, height))
		return false;
	// more levels than the chain down to 1 by 1 would only repeat 1 by 1 levels
	u32 chain = 1;
	for (u32 side = width > height ? width : height; side > 1; side >>= 1)
		++chain;
	if (LevelCount > chain)
		return false;

	Width = (s32)width;
	Height = (s32)height;
	u64 offset = HEADER_SIZE;
	u32 w = width, h = height;
	for (u32 level = 0; level < LevelCount; ++level)
	{
		u64 across = w / type->BlockWidth, down = h / type->BlockHeight;
		if (across < type->MinBlocks)
			across = type->MinBlocks;
		if (down < type->MinBlocks)
			down = type->MinBlocks;
		const core::CheckedSize bits =
			core::CheckedSize(BitsPerPixel, maxBodySize() * 8).mul(type->Factor).mul(across).mul(down);
		const u64 bytes = bits.value() / 8;
		if (!bits.ok() || offset + bytes > size)
			return false;
		Levels[level].Width = (s32)w;
		Levels[level].Height = (s32)h;
		Levels[level].Offset = (u32)offset;
		Levels[level].Size = (u32)bytes;
		offset += bytes;
		w = w > 1 ? w / 2 : 1;
		h = h > 1 ? h / 2 : 1;
	}
	return true;
}

} // namespace video
} // namespace ruv
