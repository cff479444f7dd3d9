#include "swf/image/jpeg.h"

#include "swf/base/SwfMemory.h"
#include "swf/image/image.h"
#include "swf/io/vq_file.h"

#include <cstring>

namespace vqswf
{

namespace jpeg
{
input* input::create(vq_file*) { return nullptr; }
input* input::create_swf_jpeg2_header_only(vq_file*) { return nullptr; }
output* output::create(vq_file*, int, int, int) { return nullptr; }
} // namespace jpeg

namespace
{
// Reads every row of the decoder's picture into an RGB image.
image_rgb* read_rows(jpeg::input* j)
{
	image_rgb* image = create_rgb(j->get_width(), j->get_height());
	if (image)
		for (int y = 0; y < image->m_height; ++y)
			j->read_scanline(scanline(image, y));
	return image;
}
} // namespace

image_rgb* read_jpeg(const char* path)
{
	vq_file in(path, "rb");
	if (in.get_error() != VQ_FILE_NO_ERROR)
		return nullptr;
	return read_jpeg(&in);
}

image_rgb* read_jpeg(vq_file* in)
{
	jpeg::input* j = jpeg::input::create(in);
	if (!j)
		return nullptr;
	image_rgb* image = read_rows(j);
	delete j;
	return image;
}

image_rgb* read_swf_jpeg2(vq_file* in)
{
	jpeg::input* j = jpeg::input::create_swf_jpeg2_header_only(in);
	if (!j)
		return nullptr;
	image_rgb* image = read_swf_jpeg2_with_tables(j);
	delete j;
	return image;
}

image_rgb* read_swf_jpeg2_with_tables(jpeg::input* j)
{
	j->start_image();
	image_rgb* image = read_rows(j);
	j->finish_image();
	return image;
}

image_rgba* read_swf_jpeg3(vq_file* in)
{
	jpeg::input* j = jpeg::input::create_swf_jpeg2_header_only(in);
	if (!j)
		return nullptr;
	j->start_image();
	image_rgba* image = create_rgba(j->get_width(), j->get_height());
	if (image)
	{
		const int width = image->m_width;
		unsigned char* row = new (swf::SMH_DEFAULT) unsigned char[static_cast<size_t>(width) * 3];
		for (int y = 0; y < image->m_height; ++y)
		{
			j->read_scanline(row);
			uint8_t* out = scanline(image, y);
			for (int x = 0; x < width; ++x)
			{
				std::memcpy(out + 4 * x, row + 3 * x, 3);
				out[4 * x + 3] = 255;
			}
		}
		delete[] row;
	}
	j->finish_image();
	delete j;
	return image;
}

} // namespace vqswf
