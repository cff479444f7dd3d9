#include "tools/writers/PngWriter.h"

#include <png.h>

namespace kvtest
{

namespace
{
void writeBytes(png_structp png, png_bytep data, png_size_t n)
{
	std::string* out = static_cast<std::string*>(png_get_io_ptr(png));
	out->append(reinterpret_cast<const char*>(data), n);
}

void flushNothing(png_structp) {}
} // namespace

std::string writePng(int width, int height, int colorType, const std::vector<uint8_t>& rows,
	const PngOptions& options)
{
	std::string out;
	png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(p);
	if (setjmp(png_jmpbuf(p)))
	{
		png_destroy_write_struct(&p, &info);
		return std::string();
	}
	png_set_write_fn(p, &out, writeBytes, flushNothing);
	png_set_IHDR(p, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), options.bitDepth,
		colorType, options.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		PNG_FILTER_TYPE_DEFAULT);
	if (colorType == PNG_COLOR_TYPE_PALETTE)
	{
		std::vector<png_color> pal;
		for (size_t i = 0; i + 2 < options.palette.size(); i += 3)
			pal.push_back(png_color{options.palette[i], options.palette[i + 1], options.palette[i + 2]});
		png_set_PLTE(p, info, pal.data(), static_cast<int>(pal.size()));
		if (!options.paletteAlpha.empty())
			png_set_tRNS(p, info, options.paletteAlpha.data(), static_cast<int>(options.paletteAlpha.size()), nullptr);
	}
	else if (options.transparentBlack)
	{
		png_color_16 black = {};
		png_set_tRNS(p, info, nullptr, 0, &black);
	}
	png_write_info(p, info);
	const size_t rowBytes = png_get_rowbytes(p, info);
	if (rows.size() < rowBytes * static_cast<size_t>(height))
	{
		png_destroy_write_struct(&p, &info);
		return std::string();
	}
	const int passes = png_set_interlace_handling(p);
	for (int pass = 0; pass < passes; ++pass)
		for (int y = 0; y < height; ++y)
			png_write_row(p, const_cast<png_bytep>(rows.data() + rowBytes * static_cast<size_t>(y)));
	png_write_end(p, info);
	png_destroy_write_struct(&p, &info);
	return out;
}

std::string writePng(int width, int height, int colorType, const std::vector<uint8_t>& pixels,
	const std::vector<uint8_t>& palette)
{
	PngOptions options;
	options.palette = palette;
	return writePng(width, height, colorType, pixels, options);
}

} // namespace kvtest
