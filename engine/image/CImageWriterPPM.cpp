#include "engine/image/CImageWriterPPM.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/IImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/io/IWriteFile.h"

#include <cstdio>
#include <cstring>

namespace ruv
{
namespace video
{

bool CImageWriterPPM::isAWriteableFileExtension(const c8* fileName) const
{
	return imageutil::nameContains(fileName, ".ppm");
}

namespace
{
bool put(io::IWriteFile* file, const c8* text)
{
	const u32 len = (u32)std::strlen(text);
	return file->write(text, len) == (s32)len;
}
} // namespace

bool CImageWriterPPM::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	const s32 width = image->getDimension().width;
	const s32 height = image->getDimension().height;
	c8 text[70];
	if (!put(file, "P3\n"))
		return false;
	std::snprintf(text, sizeof(text), "%d %d\n", width, height);
	if (!put(file, text) || !put(file, "255\n"))
		return false;

	u32 n = 0;
	for (s32 y = 0; y < height; ++y)
	{
		for (s32 x = 0; x < width; ++x)
		{
			const SColor c = image->getPixel((u32)x, (u32)y);
			++n;
			std::snprintf(text, sizeof(text), "%.3u %.3u %.3u%s", c.getRed(), c.getGreen(), c.getBlue(),
				n % 5 == 0 ? "\n" : "  ");
			if (!put(file, text))
				return false;
		}
	}
	return true;
}

IImageWriter* createImageWriterPPM()
{
	return new (ruv::EMH_DEFAULT) CImageWriterPPM();
}

} // namespace video
} // namespace ruv
