#ifndef VQSWF_IMAGE_IMAGE_H_INCLUDED
#define VQSWF_IMAGE_IMAGE_H_INCLUDED

#include <cstdint>

namespace vqswf
{

class vq_file;

//! A raster image in memory: rows top to bottom, pixels left to right. A size
//! beyond the engine's image cap gets no pixels (data null, size 0 by 0).
class image_base
{
public:
	enum id_image
	{
		RGB = 1,
		RGBA = 2,
		ALPHA = 3
	};

	//! Wraps a block from the SWF new[]; the image owns it from then on.
	image_base(uint8_t* data, int width, int height, int pitch, id_image kind);
	virtual ~image_base();

	image_base(const image_base&) = delete;
	image_base& operator=(const image_base&) = delete;

protected:
	//! Allocates zeroed pixels for the kind's layout.
	image_base(id_image kind, int width, int height);

public:

	id_image m_type;
	uint8_t* m_data;
	int m_width;
	int m_height;
	int m_pitch;
};

//! 3 bytes a pixel; rows padded to a multiple of 4 bytes.
class image_rgb : public image_base
{
public:
	image_rgb(int width, int height);
};

//! 4 bytes a pixel: r, g, b, a.
class image_rgba : public image_base
{
public:
	image_rgba(int width, int height);
	void set_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

//! 1 byte a pixel: coverage.
class image_alpha : public image_base
{
public:
	image_alpha(int width, int height);
	void set_pixel(int x, int y, uint8_t a);
	//! Hash of the size and the visible bytes of every row.
	uint32_t compute_hash() const;
	//! Same size and the same visible bytes, whatever the pitches.
	bool operator==(const image_alpha& other) const;
};

//! Bytes per row for a kind and width, computed in 64 bits.
int64_t image_pitch(image_base::id_image kind, int width);
//! True when an image of that kind and size may be allocated.
bool image_size_allowed(image_base::id_image kind, int width, int height);

// New images of a kind, or null when the size is refused; the caller owns them.
image_rgb* create_rgb(int width, int height);
image_rgba* create_rgba(int width, int height);
image_alpha* create_alpha(int width, int height);

//! Row y (not validated).
uint8_t* scanline(image_base* image, int y);
const uint8_t* scanline(const image_base* image, int y);

//! Halves the image in place (sides at least 1), averaging 2 by 2 blocks when
//! both sides are even.
void make_next_miplevel(image_rgb* image);
void make_next_miplevel(image_rgba* image);

//! An uncompressed 32-bit TGA: blue, green, red, alpha, top row first.
void write_tga(vq_file* out, image_rgba* image);

} // namespace vqswf

#endif
