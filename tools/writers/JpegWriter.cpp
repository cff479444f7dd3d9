#include "tools/writers/JpegWriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kvtest
{

std::string writeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels,
	const JpegOptions& options)
{
	if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * components)
		return std::string();
	jpeg_compress_struct c;
	jpeg_error_mgr err;
	c.err = jpeg_std_error(&err);
	jpeg_create_compress(&c);
	unsigned char* mem = nullptr;
	unsigned long size = 0;
	jpeg_mem_dest(&c, &mem, &size);
	c.image_width = static_cast<JDIMENSION>(width);
	c.image_height = static_cast<JDIMENSION>(height);
	c.input_components = components;
	c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
	jpeg_set_defaults(&c);
	jpeg_set_quality(&c, options.quality, TRUE);
	c.write_JFIF_header = options.jfif ? TRUE : FALSE;
	if (components == 3)
		c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = options.sampling;
	if (options.progressive)
		jpeg_simple_progression(&c);
	c.restart_in_rows = options.restartRows;
	jpeg_start_compress(&c, TRUE);
	if (!options.jfif)
	{
		const char exif[] = "Exif\0\0MM";
		jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif), sizeof(exif));
	}
	while (c.next_scanline < c.image_height)
	{
		JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(c.next_scanline) * width * components);
		jpeg_write_scanlines(&c, &row, 1);
	}
	jpeg_finish_compress(&c);
	jpeg_destroy_compress(&c);
	std::string out(reinterpret_cast<const char*>(mem), size);
	std::free(mem);
	return out;
}

} // namespace kvtest
