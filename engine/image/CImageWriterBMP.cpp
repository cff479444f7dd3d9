#include "engine/image/CImageWriterBMP.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/IImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/io/IWriteFile.h"

#include <vector>

namespace ruv
{
namespace video
{

using namespace imageutil;

bool CImageWriterBMP::isAWriteableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".bmp", ".BMP");
}

namespace
{
void bgrFromRGB(const void* in, s32 count, void* out)
{
	CColorConverter::convert24BitTo24Bit((const u8*)in, (u8*)out, count, 1, 0, false, true);
}
} // namespace

bool CImageWriterBMP::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	// every converter gives the file's byte order, blue first
	void (*convert)(const void*, s32, void*) = 0;
	switch (image->getColorFormat())
	{
	case ECF_A1R5G5B5: convert = CColorConverter::convert_A1R5G5B5toR8G8B8; break;
	case ECF_R5G6B5: convert = CColorConverter::convert_R5G6B5toB8G8R8; break;
	case ECF_R8G8B8: convert = bgrFromRGB; break;
	case ECF_A8R8G8B8: convert = CColorConverter::convert_A8R8G8B8toB8G8R8; break;
	default: return false;
	}

	const s32 width = image->getDimension().width;
	const s32 height = image->getDimension().height;
	const u32 rowSize = ((u32)width * 24 / 8 + 3) & ~3u;
	const u32 dataSize = rowSize * (u32)height;

	u8 h[54] = {};
	core::putLE16(h, 0x4D42);
	core::putLE32(h + 2, 54 + dataSize);
	core::putLE32(h + 10, 54);
	core::putLE32(h + 14, 40);
	core::putLE32(h + 18, (u32)width);
	core::putLE32(h + 22, (u32)height);
	core::putLE16(h + 26, 1);
	core::putLE16(h + 28, 24);
	core::putLE32(h + 34, dataSize);
	if (file->write(h, 54) != 54)
		return false;

	const u8* data = (const u8*)image->lock();
	if (!data)
		return false;
	std::vector<u8> row(rowSize, 0);
	const u32 pitch = image->getPitch();
	s32 y = height - 1;
	for (; y >= 0; --y)
	{
		convert(data + (size_t)y * pitch, width, row.data());
		if (file->write(row.data(), rowSize) != (s32)rowSize)
			break;
	}
	image->unlock();
	return y < 0;
}

IImageWriter* createImageWriterBMP()
{
	return new (ruv::EMH_DEFAULT) CImageWriterBMP();
}

} // namespace video
} // namespace ruv
