#include "engine/image/CImageLoaderPNG.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/CodecErrors.h"
#include "engine/image/CImage.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"

#include <cstring>

#include <png.h>

namespace ruv
{
namespace video
{

namespace
{
void user_read_data_fcn(png_structp png, png_bytep data, png_size_t length)
{
	io::IReadFile* file = (io::IReadFile*)png_get_io_ptr(png);
	if (file->read(data, (u32)length) != (s32)length)
		png_error(png, "Read Error");
}

// The libpng part of loading. Its frame holds no object with a destructor;
// what is assigned after setjmp is volatile.
CImage* decode(io::IReadFile* file, png_structp png, png_infop info)
{
	CImage* volatile image = 0;
	png_bytep* volatile rows = 0;
	const c8* name = file->getFileName();

	if (setjmp(png_jmpbuf(png)))
	{
		delete[] rows;
		if (image)
			image->drop();
		return 0;
	}

	png_set_read_fn(png, file, user_read_data_fcn);
	png_set_sig_bytes(png, 8);
	// refuse sizes above the engine's cap before libpng allocates for them
	png_set_user_limits(png, (png_uint_32)MaxImageSide, (png_uint_32)MaxImageSide);
	png_read_info(png, info);

	png_uint_32 width, height;
	int bitDepth, colorType;
	png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, 0, 0, 0);
	if (!isImageSizeAllowed(width, height))
		return 0;

	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (bitDepth < 8)
	{
		if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
			png_set_expand_gray_1_2_4_to_8(png);
		else
			png_set_packing(png);
	}
	const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	if (hasTrns)
		png_set_tRNS_to_alpha(png);
	if (bitDepth == 16)
		png_set_strip_16(png);
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	// alpha pictures come out as A8R8G8B8, whose bytes are blue, green, red, alpha
	const bool alpha = hasTrns || (colorType & PNG_COLOR_MASK_ALPHA);
	if (alpha)
		png_set_bgr(png);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, 0, 0, 0);

	const ECOLOR_FORMAT format = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? ECF_A8R8G8B8 : ECF_R8G8B8;
	const u32 bytesPerPixel = format == ECF_A8R8G8B8 ? 4 : 3;
	if (bitDepth != 8 || png_get_rowbytes(png, info) != (png_size_t)width * bytesPerPixel)
	{
		// the row libpng will write must be exactly the image's row
		os::Printer::log("PNG FATAL ERROR", "unexpected row layout", ELL_ERROR);
		return 0;
	}

	image = new (ruv::EMH_DEFAULT) CImage(format, core::dimension2d<s32>((s32)width, (s32)height));
	if (!image || !image->lock())
	{
		os::Printer::log("LOAD PNG: Internal PNG create image struct failure\n", name, ELL_ERROR);
		if (image)
			image->drop();
		return 0;
	}
	rows = new (ruv::EMH_DEFAULT) png_bytep[height];
	if (!rows)
	{
		os::Printer::log("LOAD PNG: Internal PNG create row pointers failure\n", name, ELL_ERROR);
		image->drop();
		return 0;
	}
	u8* data = (u8*)image->lock();
	for (u32 i = 0; i < height; ++i)
		rows[i] = data + (size_t)i * image->getPitch();

	png_read_image(png, rows);
	png_read_end(png, 0);
	delete[] rows;
	image->unlock();
	return image;
}
} // namespace

bool CImageLoaderPng::isALoadableFileExtension(const c8* fileName) const
{
	const c8* ext = fileName ? std::strrchr(fileName, '.') : 0;
	return ext && (std::strcmp(ext, ".PNG") == 0 || std::strcmp(ext, ".png") == 0);
}

bool CImageLoaderPng::isALoadableFileFormat(io::IReadFile* file) const
{
	png_byte sig[8];
	return file && file->read(sig, 8) == 8 && png_sig_cmp(sig, 0, 8) == 0;
}

IImage* CImageLoaderPng::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	const c8* name = file->getFileName();
	png_byte sig[8];
	if (file->read(sig, 8) != 8)
	{
		os::Printer::log("LOAD PNG: can't read file\n", name, ELL_ERROR);
		return 0;
	}
	if (png_sig_cmp(sig, 0, 8) != 0)
	{
		os::Printer::log("LOAD PNG: not really a png\n", name, ELL_ERROR);
		return 0;
	}
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, pngError, pngWarning);
	if (!png)
	{
		os::Printer::log("LOAD PNG: Internal PNG create read struct failure\n", name, ELL_ERROR);
		return 0;
	}
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		os::Printer::log("LOAD PNG: Internal PNG create info struct failure\n", name, ELL_ERROR);
		png_destroy_read_struct(&png, 0, 0);
		return 0;
	}
	CImage* image = decode(file, png, info);
	png_destroy_read_struct(&png, &info, 0);
	return image;
}

IImageLoader* createImageLoaderPNG()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderPng();
}

} // namespace video
} // namespace ruv
