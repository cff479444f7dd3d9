#include "engine/image/CImageLoaderTGA.h"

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
#include <memory>
#include <utility>
#include <vector>

namespace ruv
{
namespace video
{

using namespace imageutil;

namespace
{
// Turns a row of 24-bit pixels from blue first to red first, in place. (Wider loads
// would overlap the previous pixel's store and stall its forwarding.)
void swapRedAndBlue(u8* row, u32 rowBytes)
{
	for (u32 x = 0; x < rowBytes; x += 3)
	{
		const u8 b = row[x];
		row[x] = row[x + 2];
		row[x + 2] = b;
	}
}

//! The pixel at p, repeated n times from out on (bpp 2, 3 or 4).
void fillRun(u8* out, const u8* p, u32 n, u32 bpp)
{
	if (bpp == 4)
	{
		u32 v;
		std::memcpy(&v, p, 4);
		for (u32 k = 0; k < n; ++k)
			std::memcpy(out + 4 * k, &v, 4);
	}
	else if (bpp == 3)
		for (u32 k = 0; k < n; ++k, out += 3)
		{
			out[0] = p[0];
			out[1] = p[1];
			out[2] = p[2];
		}
	else
		for (u32 k = 0; k < n; ++k)
			std::memcpy(out + 2 * k, p, 2);
}

//! Decodes run-length packets straight into the image's rows, bottom row first when
//! flip, 24-bit pixels turned red first on the way, in one pass over the image.
//! False when the packets end before the image is full.
bool decodeRunLength(const u8* in, size_t size, u8* image, s32 width, s32 height, u32 bpp, bool flip)
{
	const size_t rowBytes = (size_t)width * bpp;
	size_t i = 0;
	u32 left = 0; // pixels still to fill in the current row
	u8* out = 0;
	s32 row = 0;
	u8 pixel[4];
	for (;;)
	{
		if (i >= size)
			return false;
		const u8 header = in[i++];
		u32 n = (header & 0x7F) + 1u;
		const bool run = header & 0x80;
		if (run)
		{
			if (size - i < bpp)
				return false;
			std::memcpy(pixel, in + i, bpp);
			if (bpp == 3)
				std::swap(pixel[0], pixel[2]);
			i += bpp;
		}
		// a packet may cross rows; one past the image's end is cut there
		while (n)
		{
			if (!left)
			{
				if (row == height)
					return true;
				out = image + (size_t)(flip ? height - 1 - row : row) * rowBytes;
				left = (u32)width;
				++row;
			}
			const u32 m = n < left ? n : left;
			if (run)
				fillRun(out, pixel, m, bpp);
			else
			{
				if (size - i < (size_t)m * bpp)
					return false;
				std::memcpy(out, in + i, (size_t)m * bpp);
				if (bpp == 3)
					swapRedAndBlue(out, m * 3);
				i += (size_t)m * bpp;
			}
			out += (size_t)m * bpp;
			left -= m;
			n -= m;
		}
		if (!left && row == height)
			return true;
	}
}
} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".tga", ".TGA");
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
	if (!file || file->getSize() < 26)
		return false;
	u8 footer[26];
	return file->seek(file->getSize() - 26) && file->read(footer, 26) == 26 &&
		std::memcmp(footer + 8, "TRUEVISION-XFILE.", 18) == 0;
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	u8 h[18];
	if (file->read(h, 18) != 18)
		return 0;
	core::ByteReader hr(h, sizeof(h));
	const u32 idLength = hr.u8();
	const u32 colorMapType = hr.u8();
	const u32 imageType = hr.u8();
	hr.skip(2);
	const u32 colorMapLength = hr.le16();
	const u32 colorMapEntrySize = hr.u8();
	hr.skip(4);
	const s32 width = hr.le16();
	const s32 height = hr.le16();
	const u32 depth = hr.u8();
	const u8 descriptor = hr.u8();
	const c8* name = file->getFileName();

	if (idLength && !file->seek((long)idLength, true))
		return 0;
	if (colorMapType)
	{
		// the colour map is not used: step over it, entries rounded up to whole bytes
		const s64 mapBytes = (s64)colorMapLength * ((colorMapEntrySize + 7) / 8);
		if (mapBytes > (s64)file->getSize() - file->getPos() || !file->seek((long)mapBytes, true))
			return 0;
	}
	if (imageType != 2 && imageType != 10)
	{
		os::Printer::log("Unsupported TGA file type", name, ELL_ERROR);
		return 0;
	}
	if (depth != 16 && depth != 24 && depth != 32)
	{
		os::Printer::log("Unsupported TGA format", name, ELL_ERROR);
		return 0;
	}
	if (!isImageSizeAllowed(width, height))
		return 0;

	const u32 bpp = depth / 8;
	const s64 dataSize = (s64)core::CheckedSize(width, limits::MaxImageBytes).mul(height).mul(bpp).value();
	if (dataSize <= 0)
		return 0;
	const s64 remaining = (s64)file->getSize() - file->getPos();
	const bool flip = !(descriptor & 0x20);
	const core::dimension2d<s32> size(width, height);
	const ECOLOR_FORMAT format = depth == 16 ? ECF_A1R5G5B5 : (depth == 24 ? ECF_R8G8B8 : ECF_A8R8G8B8);

	// converts `rows` rows of file pixels into the image rows from `y` on
	auto convert = [&](CImage* image, const u8* in, s32 y, s32 rows, bool flipRows) {
		u8* out = (u8*)image->lock() + (size_t)y * image->getPitch();
		if (depth == 16)
			CColorConverter::convert16BitTo16Bit((const short*)in, (short*)out, width, rows, 0, flipRows);
		else if (depth == 24)
			CColorConverter::convert24BitTo24Bit(in, out, width, rows, 0, flipRows, true);
		else
			CColorConverter::convert32BitTo32Bit((const int*)in, (int*)out, width, rows, 0, flipRows);
	};

	if (imageType == 2)
	{
		if (remaining < dataSize)
			return 0; // cut file
		// one row at a time, straight into its place in the image
		const u32 rowBytes = (u32)width * bpp;
		std::vector<u8> row(depth == 16 ? rowBytes : 0);
		CImage* image = new (ruv::EMH_DEFAULT) CImage(format, size);
		u8* pixels = (u8*)image->lock();
		for (s32 r = 0; r < height; ++r)
		{
			const s32 y = flip ? height - 1 - r : r;
			// 24- and 32-bit rows are read into the image itself, 24-bit ones then
			// turned from blue first to red first where they lie
			u8* to = depth == 16 ? row.data() : pixels + (size_t)y * image->getPitch();
			if (file->read(to, rowBytes) != (s32)rowBytes)
			{
				image->drop();
				return 0;
			}
			if (depth == 16)
				convert(image, to, y, 1, false);
			else if (depth == 24)
				swapRedAndBlue(to, rowBytes);
		}
		image->unlock();
		return image;
	}

	// packets may run across rows; none may run past the image or the input,
	// and one header byte yields at most 128 pixels
	if (remaining <= 0 || (s64)width * height > remaining * 128)
		return 0;
	// the packets are read where they lie when the file is in memory, else copied
	// once into a block that needs no clearing
	const u8* in = 0;
	size_t got = (size_t)remaining;
	std::unique_ptr<u8[]> copy;
	long at = 0;
	if (file->isAllInMemory() && (in = (const u8*)file->getBuffer(&at)) != 0)
	{
		in += at;
		file->seek((long)remaining, true);
	}
	else
	{
		copy.reset(new u8[(size_t)remaining]);
		const s32 n = file->read(copy.get(), (u32)remaining);
		got = n > 0 ? (size_t)n : 0;
		in = copy.get();
	}
	CImage* image = new (ruv::EMH_DEFAULT) CImage(format, size);
	u8* pixels = (u8*)image->lock();
	// an image the heap had no block for has no pixels to write
	if (!pixels || !decodeRunLength(in, got, pixels, width, height, bpp, flip))
	{
		image->drop();
		return 0;
	}
	image->unlock();
	return image;
}

IImageLoader* createImageLoaderTGA()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderTGA();
}

} // namespace video
} // namespace ruv
