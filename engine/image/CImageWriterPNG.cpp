#include "engine/image/CImageWriterPNG.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/CodecErrors.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/IImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/io/IWriteFile.h"
#include "engine/os/os.h"

#include <png.h>

namespace ruv
{
namespace video
{

bool CImageWriterPNG::isAWriteableFileExtension(const c8* fileName) const
{
	return imageutil::nameContains(fileName, ".png", ".PNG");
}

namespace
{
void user_write_data_fcn(png_structp png, png_bytep data, png_size_t length)
{
	io::IWriteFile* file = (io::IWriteFile*)png_get_io_ptr(png);
	if (file->write(data, (u32)length) != (s32)length)
		png_error(png, "Write Error");
}

// The libpng part of writing: no object with a destructor in this frame;
// what is assigned after setjmp is volatile.
bool encode(io::IWriteFile* file, IImage* image, png_structp png, png_infop info)
{
	u8* volatile buffer = 0;
	png_bytep* volatile rows = 0;
	volatile bool locked = false;
	const c8* name = file->getFileName();

	if (setjmp(png_jmpbuf(png)))
	{
		if (locked)
			image->unlock();
		delete[] rows;
		delete[] buffer;
		return false;
	}

	const ECOLOR_FORMAT format = image->getColorFormat();
	void (*convert)(const void*, s32, void*) = 0;
	u32 bytesPerPixel = 3;
	switch (format)
	{
	case ECF_A1R5G5B5: convert = CColorConverter::convert_A1R5G5B5toA8R8G8B8; bytesPerPixel = 4; break;
	case ECF_R5G6B5: convert = CColorConverter::convert_R5G6B5toR8G8B8; break;
	case ECF_R8G8B8: convert = CColorConverter::convert_R8G8B8toR8G8B8; break;
	case ECF_A8R8G8B8: convert = CColorConverter::convert_A8R8G8B8toA8R8G8B8; bytesPerPixel = 4; break;
	default: return false; // libpng would read three bytes a pixel that nothing converted
	}
	const u32 width = (u32)image->getDimension().width;
	const u32 height = (u32)image->getDimension().height;

	png_set_write_fn(png, file, user_write_data_fcn, 0);
	png_set_IHDR(png, info, width, height, 8, bytesPerPixel == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
		PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

	const size_t rowBytes = (size_t)width * bytesPerPixel;
	buffer = new (ruv::EMH_DEFAULT) u8[rowBytes * height];
	if (!buffer)
	{
		os::Printer::log("PNGWriter: Internal PNG create image failure\n", name, ELL_ERROR);
		return false;
	}
	const u8* data = (const u8*)image->lock();
	locked = true;
	if (!data)
	{
		image->unlock();
		delete[] buffer;
		return false;
	}
	for (u32 y = 0; y < height; ++y)
		convert(data + (size_t)y * image->getPitch(), (s32)width, buffer + y * rowBytes);
	image->unlock();
	locked = false;

	rows = new (ruv::EMH_DEFAULT) png_bytep[height];
	if (!rows)
	{
		os::Printer::log("PNGWriter: Internal PNG create row pointers failure\n", name, ELL_ERROR);
		delete[] buffer;
		return false;
	}
	for (u32 i = 0; i < height; ++i)
		rows[i] = buffer + i * rowBytes;

	png_set_rows(png, info, rows);
	// 32-bit pixels lie in memory as blue, green, red, alpha
	png_write_png(png, info, bytesPerPixel == 4 ? PNG_TRANSFORM_BGR : PNG_TRANSFORM_IDENTITY, 0);

	delete[] rows;
	delete[] buffer;
	return true;
}
} // namespace

bool CImageWriterPNG::writeImage(io::IWriteFile* file, IImage* image, u32) const
{
	if (!file || !image)
		return false;
	const c8* name = file->getFileName();
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, 0, pngError, pngWarning);
	if (!png)
	{
		os::Printer::log("PNGWriter: Internal PNG create write struct failure\n", name, ELL_ERROR);
		return false;
	}
	png_infop info = png_create_info_struct(png);
	if (!info)
	{
		os::Printer::log("PNGWriter: Internal PNG create info struct failure\n", name, ELL_ERROR);
		png_destroy_write_struct(&png, 0);
		return false;
	}
	const bool ok = encode(file, image, png, info);
	png_destroy_write_struct(&png, &info);
	return ok;
}

IImageWriter* createImageWriterPNG()
{
	return new (ruv::EMH_DEFAULT) CImageWriterPNG();
}

} // namespace video
} // namespace ruv
