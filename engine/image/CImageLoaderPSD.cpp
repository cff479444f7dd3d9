#include "engine/image/CImageLoaderPSD.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMemory.h"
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

namespace
{
// Bit position of a channel in the A8R8G8B8 word, or -1 for a channel that is skipped.
s32 getShiftFromChannel(u32 channel, u32 channels)
{
	switch (channel)
	{
	case 0:
		return 16;
	case 1:
		return 8;
	case 2:
		return 0;
	case 3:
		return channels == 4 ? 24 : -1;
	case 4:
		return 24;
	default:
		return -1;
	}
}

// Pixel words are little-endian: the channel at bit `shift` is byte shift / 8.
void placeChannel(u32* pixels, const u8* channel, s64 count, s32 shift)
{
	u8* out = (u8*)pixels + shift / 8;
	for (s64 i = 0; i < count; ++i)
		out[4 * i] = channel[i];
}

// One PackBits row straight into its channel of `width` pixel words; stops at
// the ends of the input and of the row. Runs and literals are bounded once each.
void unpackRow(const u8* in, s64 inSize, u32* row, s64 width, s32 shift)
{
	u8* out = (u8*)row + shift / 8;
	s64 i = 0, o = 0;
	while (i < inSize && o < width)
	{
		const s8 header = (s8)in[i++];
		if (header >= 0)
		{
			s64 n = (s64)header + 1;
			n = n < inSize - i ? n : inSize - i;
			n = n < width - o ? n : width - o;
			const u8* src = in + i;
			u8* dst = out + 4 * o;
			for (s64 k = 0; k < n; ++k)
				dst[4 * k] = src[k];
			i += n;
			o += n;
		}
		else if (header != -128)
		{
			if (i >= inSize)
				break;
			const u8 v = in[i++];
			s64 n = 1 - (s64)header;
			n = n < width - o ? n : width - o;
			u8* dst = out + 4 * o;
			for (s64 k = 0; k < n; ++k)
				dst[4 * k] = v;
			o += n;
		}
	}
}
} // namespace

bool CImageLoaderPSD::isALoadableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".psd", ".PSD");
}

bool CImageLoaderPSD::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 sig[4];
	return file && file->read(sig, 4) == 4 && std::memcmp(sig, "8BPS", 4) == 0;
}

IImage* CImageLoaderPSD::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	u8 h[26];
	if (file->read(h, 26) != 26 || std::memcmp(h, "8BPS", 4) != 0)
		return 0;
	const c8* name = file->getFileName();
	core::ByteReader hr(h, sizeof(h));
	hr.skip(4);
	if (hr.be16() != 1)
	{
		os::Printer::log("Unsupported PSD file version", name, ELL_ERROR);
		return 0;
	}
	hr.skip(6); // reserved
	const u32 channels = hr.be16();
	const u32 height = hr.be32();
	const u32 width = hr.be32();
	const u32 depth = hr.be16();
	const u32 mode = hr.be16();
	if (depth != 8 || mode != 3)
	{
		os::Printer::log("Unsupported PSD color mode or depth.\n", name, ELL_ERROR);
		return 0;
	}

	static const c8* const seekErrors[3] = {"Error seeking file pos to image resources.\n",
		"Error seeking file pos to layer and mask.\n", "Error seeking file pos to image data section.\n"};
	for (s32 i = 0; i < 3; ++i)
	{
		u8 len[4];
		const s64 skip = file->read(len, 4) == 4 ? (s64)core::ByteReader(len, 4).be32() : -1;
		// a length past the end of the file is refused like a failed seek
		if (skip < 0 || skip > (s64)file->getSize() - file->getPos() || !file->seek((long)skip, true))
		{
			os::Printer::log(seekErrors[i], name, ELL_ERROR);
			return 0;
		}
	}

	u8 comp[2];
	if (file->read(comp, 2) != 2)
		return 0;
	const u32 compression = core::ByteReader(comp, 2).be16();
	if (compression > 1)
	{
		os::Printer::log("Unsupported psd compression mode.\n", name, ELL_ERROR);
		return 0;
	}
	if (!isImageSizeAllowed(width, height))
		return 0;

	const s64 count = core::CheckedSize::product(width, height, MaxImagePixels);
	u32* pixels = new (ruv::EMH_DEFAULT) u32[(size_t)count];
	if (!pixels)
		return 0;
	// without an alpha channel the image is opaque
	if (channels < 4)
		for (s64 i = 0; i < count; ++i)
			pixels[i] = 0xFF000000u;

	const u32 used = channels < 5 ? channels : 5;
	if (compression == 0)
	{
		std::vector<u8> plane((size_t)count);
		for (u32 c = 0; c < used; ++c)
		{
			const s32 got = file->read(plane.data(), (u32)count);
			if (got <= 0)
			{
				os::Printer::log("Error reading color channel\n", name, ELL_ERROR);
				break;
			}
			const s32 shift = getShiftFromChannel(c, channels);
			if (shift >= 0)
				placeChannel(pixels, plane.data(), got, shift);
		}
	}
	else
	{
		const s64 remaining = (s64)file->getSize() - file->getPos();
		const s64 rows = (s64)channels * height;
		std::vector<u8> counts;
		if (rows * 2 <= remaining)
			counts.resize((size_t)(rows * 2));
		if (counts.empty() || file->read(counts.data(), (u32)counts.size()) != (s32)counts.size())
		{
			os::Printer::log("Error reading rle rows\n", name, ELL_ERROR);
			delete[] pixels;
			return 0;
		}
		s64 total = 0;
		core::ByteReader rowCounts(counts.data(), counts.size());
		for (s64 i = 0; i < rows; ++i)
			total += rowCounts.be16();
		std::vector<u8> packed;
		if (total > 0 && total <= remaining - rows * 2)
			packed.resize((size_t)total);
		if (total > 0 && (packed.empty() || file->read(packed.data(), (u32)total) != (s32)total))
		{
			os::Printer::log("Error reading rle rows\n", name, ELL_ERROR);
			delete[] pixels;
			return 0;
		}
		s64 at = 0;
		rowCounts.seek(0);
		for (u32 c = 0; c < channels; ++c)
		{
			const s32 shift = c < used ? getShiftFromChannel(c, channels) : -1;
			for (u32 y = 0; y < height; ++y)
			{
				const s64 n = rowCounts.be16();
				if (shift >= 0)
					unpackRow(packed.data() + at, n, pixels + (size_t)y * width, width, shift);
				at += n;
			}
		}
	}

	return new (ruv::EMH_DEFAULT) CImage(ECF_A8R8G8B8,
		core::dimension2d<s32>((s32)width, (s32)height), pixels, true, true);
}

IImageLoader* createImageLoaderPSD()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderPSD();
}

} // namespace video
} // namespace ruv
