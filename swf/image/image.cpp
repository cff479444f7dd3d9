#include "swf/image/image.h"

#include "engine/image/ImageLimits.h"
#include "swf/base/SwfMemory.h"
#include "swf/io/vq_file.h"

#include <cstring>

namespace vqswf
{

namespace
{
uint8_t* allocate_pixels(image_base::id_image kind, int width, int height)
{
	if (!image_size_allowed(kind, width, height))
		return nullptr;
	const int64_t bytes = image_pitch(kind, width) * height;
	return new (swf::SMH_DEFAULT) uint8_t[static_cast<size_t>(bytes)];
}

template <class Image>
Image* create_image(image_base::id_image kind, int width, int height)
{
	if (!image_size_allowed(kind, width, height))
		return nullptr;
	Image* image = new (swf::SMH_DEFAULT) Image(width, height);
	if (image && !image->m_data)
	{
		delete image;
		return nullptr;
	}
	return image;
}

template <int Channels>
void halve(image_base* image)
{
	if (!image->m_data)
		return;
	const int w = image->m_width;
	const int h = image->m_height;
	const int nw = w / 2 > 1 ? w / 2 : 1;
	const int nh = h / 2 > 1 ? h / 2 : 1;
	const int npitch = static_cast<int>(image_pitch(image->m_type, nw));
	if (w >= 2 && h >= 2 && w % 2 == 0 && h % 2 == 0)
	{
		// row y of the result lies at or before source row 2y: nothing is
		// overwritten before it is read
		for (int y = 0; y < nh; ++y)
		{
			const uint8_t* top = image->m_data + static_cast<int64_t>(2 * y) * image->m_pitch;
			const uint8_t* bottom = top + image->m_pitch;
			uint8_t* out = image->m_data + static_cast<int64_t>(y) * npitch;
			for (int x = 0; x < nw; ++x)
				for (int c = 0; c < Channels; ++c)
				{
					const int i = 2 * x * Channels + c;
					out[x * Channels + c] =
					    static_cast<uint8_t>((top[i] + top[i + Channels] + bottom[i] + bottom[i + Channels]) >> 2);
				}
		}
	}
	image->m_width = nw;
	image->m_height = nh;
	image->m_pitch = npitch;
}
} // namespace

int64_t image_pitch(image_base::id_image kind, int width)
{
	switch (kind)
	{
	case image_base::RGB: return (static_cast<int64_t>(width) * 3 + 3) & ~int64_t(3);
	case image_base::RGBA: return static_cast<int64_t>(width) * 4;
	case image_base::ALPHA: return width;
	}
	return 0;
}

bool image_size_allowed(image_base::id_image kind, int width, int height)
{
	if (!ruv::video::isImageSizeAllowed(width, height))
		return false;
	const int64_t bytes = image_pitch(kind, width) * height;
	return bytes > 0 && bytes <= 0x7FFFFFFF;
}

image_base::image_base(uint8_t* data, int width, int height, int pitch, id_image kind)
    : m_type(kind), m_data(data), m_width(width), m_height(height), m_pitch(pitch)
{
}

image_base::~image_base() { delete[] m_data; }

image_base::image_base(id_image kind, int width, int height)
    : m_type(kind), m_data(allocate_pixels(kind, width, height)), m_width(0), m_height(0), m_pitch(0)
{
	// a refused size leaves an empty image rather than a size without pixels
	if (m_data)
	{
		m_width = width;
		m_height = height;
		m_pitch = static_cast<int>(image_pitch(kind, width));
	}
}

image_rgb::image_rgb(int width, int height)
    : image_base(RGB, width, height)
{
}

image_rgba::image_rgba(int width, int height)
    : image_base(RGBA, width, height)
{
}

void image_rgba::set_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	uint8_t* p = scanline(this, y) + 4 * x;
	p[0] = r;
	p[1] = g;
	p[2] = b;
	p[3] = a;
}

image_alpha::image_alpha(int width, int height)
    : image_base(ALPHA, width, height)
{
}

void image_alpha::set_pixel(int x, int y, uint8_t a) { scanline(this, y)[x] = a; }

uint32_t image_alpha::compute_hash() const
{
	uint32_t h = 5381;
	const auto take = [&h](uint8_t b) { h = (h * 33) ^ b; };
	const auto take_int = [&take](int v) {
		const uint32_t u = static_cast<uint32_t>(v);
		for (int k = 3; k >= 0; --k)
			take(static_cast<uint8_t>(u >> (8 * k)));
	};
	take_int(m_width);
	take_int(m_height);
	for (int y = 0; y < m_height; ++y)
	{
		const uint8_t* row = scanline(this, y);
		for (int x = m_width - 1; x >= 0; --x)
			take(row[x]);
	}
	return h;
}

bool image_alpha::operator==(const image_alpha& other) const
{
	if (m_width != other.m_width || m_height != other.m_height)
		return false;
	for (int y = 0; y < m_height; ++y)
		if (std::memcmp(scanline(this, y), scanline(&other, y), static_cast<size_t>(m_width)) != 0)
			return false;
	return true;
}

image_rgb* create_rgb(int width, int height) { return create_image<image_rgb>(image_base::RGB, width, height); }
image_rgba* create_rgba(int width, int height) { return create_image<image_rgba>(image_base::RGBA, width, height); }
image_alpha* create_alpha(int width, int height) { return create_image<image_alpha>(image_base::ALPHA, width, height); }

uint8_t* scanline(image_base* image, int y) { return image->m_data + static_cast<int64_t>(y) * image->m_pitch; }

const uint8_t* scanline(const image_base* image, int y)
{
	return image->m_data + static_cast<int64_t>(y) * image->m_pitch;
}

void make_next_miplevel(image_rgb* image) { halve<3>(image); }
void make_next_miplevel(image_rgba* image) { halve<4>(image); }

void write_tga(vq_file* out, image_rgba* image)
{
	const int w = image->m_width;
	const int h = image->m_height;
	// 8 alpha bits and the top-left origin, so the file shows the image as it is
	const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	                            static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
	                            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 32, 0x28};
	for (uint8_t b : header)
		out->write_byte(b);
	for (int y = 0; y < h; ++y)
	{
		const uint8_t* row = scanline(image, y);
		for (int x = 0; x < w; ++x)
		{
			const uint8_t* p = row + 4 * x;
			out->write_byte(p[2]);
			out->write_byte(p[1]);
			out->write_byte(p[0]);
			out->write_byte(p[3]);
		}
	}
}

} // namespace vqswf
