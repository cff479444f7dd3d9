#include "engine/image/CImageWriterTGA.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/IImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/io/IWriteFile.h"

#include <cstring>
#include <vector>

namespace ruv
{
namespace video
{

using namespace imageutil;

bool CImageWriterTGA::isAWriteableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".tga", ".TGA");
}

namespace
{
void bgrFromRGB(const void* in, s32 count, void* out)
{
	CColorConverter::convert24BitTo24Bit((const u8*)in, (u8*)out, count, 1, 0, false, true);
}
} // namespace

bool CImageWriterTGA::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	void (*convert)(const void*, s32, void*) = 0;
	u8 depth = 0, descriptor = 0;
	switch (image->getColorFormat())
	{
	case ECF_A1R5G5B5: convert = CColorConverter::convert_A1R5G5B5toA1R5G5B5; depth = 16; descriptor = 0x21; break;
	case ECF_R5G6B5: convert = CColorConverter::convert_R5G6B5toA1R5G5B5; depth = 16; descriptor = 0x21; break;
	case ECF_R8G8B8: convert = bgrFromRGB; depth = 24; descriptor = 0x20; break;
	case ECF_A8R8G8B8: convert = CColorConverter::convert_A8R8G8B8toA8R8G8B8; depth = 32; descriptor = 0x28; break;
	default: return false;
	}
	const s32 width = image->getDimension().width;
	const s32 height = image->getDimension().height;
	// the header holds 16-bit sides: a larger image cannot be written truthfully
	if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF)
		return false;

	u8 h[18] = {};
	h[2] = 2;
	core::putLE16(h + 12, (u32)width);
	core::putLE16(h + 14, (u32)height);
	h[16] = depth;
	h[17] = descriptor;
	if (file->write(h, 18) != 18)
		return false;

	const u8* data = (const u8*)image->lock();
	if (!data)
		return false;
	const u32 rowBytes = (u32)width * depth / 8;
	std::vector<u8> row(rowBytes);
	const u32 pitch = image->getPitch();
	s32 y = 0;
	for (; y < height; ++y)
	{
		convert(data + (size_t)y * pitch, width, row.data());
		if (file->write(row.data(), rowBytes) != (s32)rowBytes)
			break;
	}
	image->unlock();

	u8 footer[26] = {};
	std::memcpy(footer + 8, "TRUEVISION-XFILE.", 18);
	if (file->write(footer, 26) != 26)
		return false;
	return y == height;
}

IImageWriter* createImageWriterTGA()
{
	return new (ruv::EMH_DEFAULT) CImageWriterTGA();
}

} // namespace video
} // namespace ruv
