#ifndef VQSWF_IMAGE_JPEG_H_INCLUDED
#define VQSWF_IMAGE_JPEG_H_INCLUDED

namespace vqswf
{

class vq_file;
class image_rgb;
class image_rgba;

namespace jpeg
{

//! A JPEG decoder. The player has none behind it: create gives null.
class input
{
public:
	virtual ~input() {}
	virtual void discard_partial_buffer() = 0;
	virtual void start_image() = 0;
	virtual void finish_image() = 0;
	virtual int get_height() const = 0;
	virtual int get_width() const = 0;
	//! One row of r, g, b bytes.
	virtual void read_scanline(unsigned char* rgb) = 0;

	static input* create(vq_file* in);
	//! For SWF bitmaps whose tables came earlier.
	static input* create_swf_jpeg2_header_only(vq_file* in);
};

//! A JPEG encoder; none here either.
class output
{
public:
	virtual ~output() {}
	static output* create(vq_file* out, int width, int height, int quality);
};

} // namespace jpeg

// Every form reads through a decoder, so each gives null here.
image_rgb* read_jpeg(const char* path);
image_rgb* read_jpeg(vq_file* in);
image_rgb* read_swf_jpeg2(vq_file* in);
image_rgb* read_swf_jpeg2_with_tables(jpeg::input* loader);
image_rgba* read_swf_jpeg3(vq_file* in);

} // namespace vqswf

#endif
