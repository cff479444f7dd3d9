#include "engine/image/CImageLoaderWAL.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/CImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"

#include <cstring>
#include <vector>

namespace ruv
{
namespace video
{

using namespace imageutil;

namespace
{
// The built-in palette: a 3-3-2 colour cube, every entry opaque.
struct DefaultPalette
{
	s32 entries[256];
	DefaultPalette()
	{
		for (u32 i = 0; i < 256; ++i)
		{
			const u32 r = ((i >> 5) & 7) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
			entries[i] = (s32)(0xFF000000u | (r << 16) | (g << 8) | b);
		}
	}
};
} // namespace

bool CImageLoaderWAL::isALoadableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".wal");
}

bool CImageLoaderWAL::isALoadableFileFormat(io::IReadFile*) const
{
	return false;
}

IImage* CImageLoaderWAL::loadImage(io::IReadFile* file) const
{
	if (!file || !file->seek(0))
		return 0;
	u8 h[100];
	if (file->read(h, 100) != 100)
		return 0;
	core::ByteReader hr(h, sizeof(h));
	hr.skip(32); // the texture's name
	const s32 width = (s32)hr.le32();
	const s32 height = (s32)hr.le32();
	const u32 offset = hr.le32();
	if (!isImageSizeAllowed(width, height))
		return 0;
	const s64 count = core::CheckedSize::product(width, height, MaxImagePixels);
	if ((s64)file->getSize() < (s64)offset + count || !file->seek((long)offset))
		return 0;
	std::vector<u8> indices((size_t)count);
	if (file->read(indices.data(), (u32)count) != (s32)count)
		return 0;
	static const DefaultPalette palette;
	CImage* image = new (ruv::EMH_DEFAULT) CImage(ECF_A1R5G5B5, core::dimension2d<s32>(width, height));
	CColorConverter::convert8BitTo16Bit(indices.data(), (short*)image->lock(), width, height, palette.entries, 0, false);
	image->unlock();
	return image;
}

IImageLoader* createImageLoaderWAL()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderWAL();
}

} // namespace video
} // namespace ruv
