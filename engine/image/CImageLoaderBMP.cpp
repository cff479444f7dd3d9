#include "engine/image/CImageLoaderBMP.h"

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

bool CImageLoaderBMP::isALoadableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".bmp", ".BMP");
}

bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 id[2];
	return file && file->read(id, 2) == 2 && core::ByteReader(id, 2).le16() == 0x4D42;
}

void CImageLoaderBMP::decompress8BitRLE(u8*& data, s32 size, s32 width, s32 height, s32 pad)
{
	const s64 rowBytes = (s64)width + pad;
	const s64 outSize = rowBytes * height;
	if (!data || size < 0 || width <= 0 || height <= 0 || pad < 0 || outSize <= 0 || outSize > 0x7FFFFFFF)
		return;
	u8* out = new (ruv::EMH_DEFAULT) u8[(size_t)outSize];
	const u8* p = data;
	const u8* const end = data + size;
	s64 pos = 0;
	s64 line = 0;

	while (end - p >= 2 && pos >= 0 && pos < outSize)
	{
		const u8 n = p[0];
		const u8 c = p[1];
		p += 2;
		if (n != 0)
		{
			// a run stops at the end of the output
			for (u32 i = 0; i < n && pos < outSize; ++i)
				out[pos++] = c;
		}
		else if (c == 0)
		{
			++line;
			pos = line * rowBytes;
		}
		else if (c == 1)
			break;
		else if (c == 2)
		{
			if (end - p < 2)
				break;
			pos += p[0] + (s64)p[1] * rowBytes;
			p += 2;
		}
		else
		{
			const s64 avail = end - p;
			for (s64 i = 0; i < c && i < avail && pos < outSize; ++i)
				out[pos++] = p[i];
			const s64 used = c + (c & 1); // runs are padded to 16 bits
			p += used < avail ? used : avail;
		}
	}

	delete[] data;
	data = out;
}

void CImageLoaderBMP::decompress4BitRLE(u8*& data, s32 size, s32 width, s32 height, s32 pad)
{
	const s64 rowBytes = ((s64)width + 1) / 2 + pad;
	const s64 outSize = rowBytes * height;
	if (!data || size < 0 || width <= 0 || height <= 0 || pad < 0 || outSize <= 0 || outSize > 0x7FFFFFFF)
		return;
	u8* out = new (ruv::EMH_DEFAULT) u8[(size_t)outSize];
	const u8* p = data;
	const u8* const end = data + size;
	s64 pos = 0;  // byte in the output
	s32 shift = 4; // 4: high nibble, 0: low nibble
	s64 line = 0;

	auto put = [&](u32 nibble) {
		if (pos < 0 || pos >= outSize)
			return false;
		out[pos] = (u8)((out[pos] & ~(0x0F << shift)) | ((nibble & 0x0F) << shift));
		if (shift == 0)
		{
			shift = 4;
			++pos;
		}
		else
			shift = 0;
		return true;
	};

	while (end - p >= 2 && pos >= 0 && pos < outSize)
	{
		const u8 n = p[0];
		const u8 c = p[1];
		p += 2;
		if (n != 0)
		{
			for (u32 i = 0; i < n; ++i)
			{
				// a pixel on a high nibble takes the colour's high nibble
				if (!put(shift == 4 ? (c >> 4) : c))
					break;
			}
		}
		else if (c == 0)
		{
			++line;
			pos = line * rowBytes;
			shift = 4;
		}
		else if (c == 1)
			break;
		else if (c == 2)
		{
			if (end - p < 2)
				break;
			const u32 dx = p[0], dy = p[1];
			p += 2;
			pos += dx / 2 + (s64)dy * rowBytes;
			shift = (dx & 1) ? 0 : 4;
		}
		else
		{
			const s64 bytes = (c + 1) / 2;
			const s64 avail = end - p;
			for (s64 i = 0; i < c; ++i)
			{
				if (i / 2 >= avail)
					break;
				const u8 b = p[i / 2];
				if (!put((i & 1) ? b : (b >> 4)))
					break;
			}
			const s64 used = bytes + (bytes & 1);
			p += used < avail ? used : avail;
		}
	}

	delete[] data;
	data = out;
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	u8 h[54];
	if (file->read(h, 54) != 54)
		return 0;
	core::ByteReader hr(h, sizeof(h));
	if (hr.le16() != 0x4D42)
		return 0;
	hr.skip(8); // file size, reserved
	const u32 dataOffset = hr.le32();
	const u32 headerSize = hr.le32();
	const s32 width = (s32)hr.le32();
	s32 height = (s32)hr.le32();
	hr.skip(2); // planes
	const u32 bpp = hr.le16();
	const u32 compression = hr.le32();
	s64 dataSize = hr.le32();

	if (compression > 2)
	{
		os::Printer::log("Compression mode not supported.", ELL_ERROR);
		return 0;
	}
	if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
		return 0;
	if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4))
		return 0;

	// a negative height stores the rows top first
	bool flip = true;
	if (height < 0 && height != (s32)0x80000000)
	{
		height = -height;
		flip = false;
	}
	if (!isImageSizeAllowed(width, height))
		return 0;

	dataSize = (dataSize + 3) & ~(s64)3;

	// The palette lies between the end of the real information header (larger
	// in later versions of the format) and the pixel data; never more entries
	// than the bit depth can index.
	s32 palette[256];
	std::memset(palette, 0, sizeof(palette));
	const s64 paletteStart = 14 + (s64)(headerSize > 40 ? headerSize : 40);
	if (bpp <= 8 && (s64)dataOffset > paletteStart)
	{
		s64 count = ((s64)dataOffset - paletteStart) / 4;
		const s64 maxCount = (s64)1 << bpp;
		if (count > maxCount)
			count = maxCount;
		u8 raw[256 * 4];
		if (!file->seek((long)paletteStart))
			return 0;
		const s32 got = file->read(raw, (u32)(count * 4));
		core::ByteReader entries(raw, got > 0 ? (size_t)got : 0);
		for (s32 i = 0; entries.left() >= 4; ++i)
			palette[i] = (s32)entries.le32();
	}

	const s64 fileSize = file->getSize();
	const s64 available = fileSize - (s64)dataOffset;
	if (available <= 0)
		return 0;
	if (dataSize == 0 || dataSize > available)
		dataSize = available; // never more than the file holds

	// rows are padded to a multiple of 4 bytes
	const s64 lineData = ((s64)width * bpp + 7) / 8;
	const s32 pad = (s32)((4 - lineData % 4) % 4);
	const s64 needed = core::CheckedSize::product(lineData + pad, height, limits::MaxImageBytes);

	if (!file->seek((long)dataOffset))
		return 0;

	const core::dimension2d<s32> size(width, height);
	const ECOLOR_FORMAT format = bpp == 24 ? ECF_R8G8B8 : (bpp == 32 ? ECF_A8R8G8B8 : ECF_A1R5G5B5);

	// converts `rows` file rows starting at `in` into the image rows from `y` on
	auto convert = [&](CImage* image, const u8* in, s32 y, s32 rows, bool flipRows) {
		u8* out = (u8*)image->lock() + (size_t)y * image->getPitch();
		switch (bpp)
		{
		case 1: CColorConverter::convert1BitTo16Bit(in, (short*)out, width, rows, pad, flipRows); break;
		case 4: CColorConverter::convert4BitTo16Bit(in, (short*)out, width, rows, palette, pad, flipRows); break;
		case 8: CColorConverter::convert8BitTo16Bit(in, (short*)out, width, rows, palette, pad, flipRows); break;
		case 16: CColorConverter::convert16BitTo16Bit((const short*)in, (short*)out, width, rows, pad, flipRows); break;
		case 24: CColorConverter::convert24BitTo24Bit(in, out, width, rows, pad, flipRows, true); break;
		default: CColorConverter::convert32BitTo32Bit((const int*)in, (int*)out, width, rows, pad / 4, flipRows); break;
		}
	};

	if (compression == 0)
	{
		// the rows are read whatever the header's data size says; a cut file is refused
		if (needed < 0 || available < needed)
			return 0;
		// one row at a time, straight into its place in the image
		std::vector<u8> row((size_t)(lineData + pad));
		CImage* image = new (ruv::EMH_DEFAULT) CImage(format, size);
		for (s32 fileRow = 0; fileRow < height; ++fileRow)
		{
			if (file->read(row.data(), (u32)row.size()) != (s32)row.size())
			{
				image->drop();
				return 0;
			}
			convert(image, row.data(), flip ? height - 1 - fileRow : fileRow, 1, false);
		}
		image->unlock();
		return image;
	}

	u8* rle = new (ruv::EMH_DEFAULT) u8[(size_t)dataSize];
	if (!rle)
		return 0;
	const s32 got = file->read(rle, (u32)dataSize);
	if (compression == 1)
		decompress8BitRLE(rle, got < 0 ? 0 : got, width, height, pad);
	else
		decompress4BitRLE(rle, got < 0 ? 0 : got, width, height, pad);
	CImage* image = new (ruv::EMH_DEFAULT) CImage(format, size);
	convert(image, rle, 0, height, flip);
	image->unlock();
	delete[] rle;
	return image;
}

IImageLoader* createImageLoaderBMP()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderBMP();
}

} // namespace video
} // namespace ruv
