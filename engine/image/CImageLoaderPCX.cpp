#include "engine/image/CImageLoaderPCX.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/CImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"

#include <cstring>
#include <vector>

namespace ruv
{
namespace video
{

using namespace imageutil;

bool CImageLoaderPCX::isALoadableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".PCX", ".pcx");
}

bool CImageLoaderPCX::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 m;
	return file && file->read(&m, 1) == 1 && m == 10;
}

IImage* CImageLoaderPCX::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	u8 h[128];
	if (file->read(h, 128) != 128)
		return 0;
	core::ByteReader hr(h, sizeof(h));
	const u8 manufacturer = hr.u8();
	hr.skip(1);
	const u8 encoding = hr.u8();
	const u32 bitsPerPixel = hr.u8();
	const s32 xMin = hr.le16();
	const s32 yMin = hr.le16();
	const s32 xMax = hr.le16();
	const s32 yMax = hr.le16();
	hr.seek(65);
	const u32 planes = hr.u8();
	const s64 bytesPerLine = hr.le16();
	if (manufacturer != 10 && encoding != 1)
		return 0;
	if (bitsPerPixel != 8 && bitsPerPixel != 24)
	{
		os::Printer::log("Unsupported bits per pixel in PCX file.", file->getFileName(), ELL_WARNING);
		return 0;
	}

	const s32 width = xMax - xMin + 1;
	const s32 height = yMax - yMin + 1;
	if (!isImageSizeAllowed(width, height))
		return 0;

	// 8 bits in one plane: palette; 8 bits in three planes or 24 bits in one: RGB
	const bool paletted = bitsPerPixel == 8 && planes == 1;
	const bool planar = bitsPerPixel == 8 && planes == 3;
	const bool interleaved = bitsPerPixel == 24 && planes == 1;
	if (!paletted && !planar && !interleaved)
		return 0;
	const s64 pixelBytes = interleaved ? (s64)width * 3 : width;
	if (bytesPerLine < pixelBytes)
		return 0; // a scan line shorter than its pixels

	s32 palette[256];
	std::memset(palette, 0, sizeof(palette));
	const s64 fileSize = file->getSize();
	if (paletted && fileSize >= 128 + 768)
	{
		const long pos = file->getPos();
		u8 pal[768];
		if (file->seek((long)(fileSize - 768)) && file->read(pal, 768) == 768)
		{
			for (s32 i = 0; i < 256; ++i)
				palette[i] = (s32)(((u32)pal[3 * i] << 16) | ((u32)pal[3 * i + 1] << 8) | pal[3 * i + 2]);
		}
		if (!file->seek(pos))
			return 0;
	}

	// run-length coded scan lines, each plane's line after the other
	const s64 lineBytes = bytesPerLine * planes * (bitsPerPixel / 8) / (interleaved ? 3 : 1);
	const s64 dataSize = core::CheckedSize::product(lineBytes, height, MaxImagePixels * 4);
	const s64 remaining = fileSize - file->getPos();
	// a coded pair yields at most 63 bytes: more than that from this input is a lie
	if (remaining <= 0 || dataSize <= 0 || dataSize > remaining * 32)
		return 0;
	std::vector<u8> in((size_t)remaining);
	const s32 got = file->read(in.data(), (u32)remaining);
	if (got <= 0)
		return 0;
	std::vector<u8> data((size_t)dataSize);
	s64 out = 0;
	for (s64 i = 0; i < got && out < dataSize;)
	{
		const u8 b = in[(size_t)i++];
		if ((b & 0xC0) != 0xC0)
			data[(size_t)out++] = b;
		else
		{
			if (i >= got)
				break;
			const u8 value = in[(size_t)i++];
			for (u32 n = b & 0x3F; n > 0 && out < dataSize; --n)
				data[(size_t)out++] = value;
		}
	}
	if (out < dataSize)
		return 0; // cut file

	const core::dimension2d<s32> size(width, height);
	CImage* image = 0;
	if (paletted)
	{
		image = new (ruv::EMH_DEFAULT) CImage(ECF_A1R5G5B5, size);
		CColorConverter::convert8BitTo16Bit(data.data(), (short*)image->lock(), width, height, palette,
			(s32)(bytesPerLine - width), false);
	}
	else if (interleaved)
	{
		image = new (ruv::EMH_DEFAULT) CImage(ECF_R8G8B8, size);
		CColorConverter::convert24BitTo24Bit(data.data(), (u8*)image->lock(), width, height,
			(s32)(bytesPerLine - pixelBytes), false, false);
	}
	else
	{
		image = new (ruv::EMH_DEFAULT) CImage(ECF_R8G8B8, size);
		u8* px = (u8*)image->lock();
		for (s32 y = 0; y < height; ++y)
		{
			const u8* line = data.data() + (size_t)y * (size_t)lineBytes;
			for (s32 x = 0; x < width; ++x)
			{
				u8* p = px + ((size_t)y * width + x) * 3;
				p[0] = line[x];
				p[1] = line[bytesPerLine + x];
				p[2] = line[2 * bytesPerLine + x];
			}
		}
	}
	image->unlock();
	return image;
}

IImageLoader* createImageLoaderPCX()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderPCX();
}

} // namespace video
} // namespace ruv
