#include "swf/movie/bitmap_loaders.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvCheckedSize.h"
#include "swf/base/vqswf_log.h"
#include "swf/image/image.h"
#include "swf/io/membuf.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/movie_definition.h"
#include "swf/render/bitmap_info.h"

#include <cstring>
#include <zlib.h>

namespace vqswf
{

namespace
{
texture_loader_callback s_texture_loader_callback = nullptr;

void register_bitmap(movie_definition_sub* m, int id, bitmap_info* bi)
{
	smart_ptr<bitmap_character> ch = new (swf::SMH_DEFAULT) bitmap_character(m->get_player(), bi);
	m->add_bitmap_character(id, ch.get_ptr());
}

void register_placeholder(movie_definition_sub* m, int id) { register_bitmap(m, id, render::create_bitmap_info_empty()); }

void expand_colormapped(image_base* image, const uint8_t* scratch, int table_size, int channels)
{
	const int width = image->m_width;
	const int row_bytes = (width + 3) & ~3;
	const uint8_t* rows = scratch + table_size * channels;
	for (int y = 0; y < image->m_height; ++y)
	{
		const uint8_t* src = rows + static_cast<int64_t>(y) * row_bytes;
		uint8_t* out = scanline(image, y);
		for (int x = 0; x < width; ++x, out += channels)
		{
			const int index = src[x];
			if (index < table_size)
				std::memcpy(out, scratch + index * channels, static_cast<size_t>(channels));
			else
			{
				// an index beyond the table is black
				out[0] = out[1] = out[2] = 0;
				if (channels == 4)
					out[3] = 255;
			}
		}
	}
}

void expand_15bit(image_base* image, const uint8_t* scratch, int channels)
{
	const int width = image->m_width;
	const int row_bytes = (2 * width + 3) & ~3;
	for (int y = 0; y < image->m_height; ++y)
	{
		const uint8_t* src = scratch + static_cast<int64_t>(y) * row_bytes;
		uint8_t* out = scanline(image, y);
		for (int x = 0; x < width; ++x, out += channels)
		{
			const int v = (src[2 * x] << 8) | src[2 * x + 1];
			out[0] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
			out[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
			out[2] = static_cast<uint8_t>((v & 31) << 3);
			if (channels == 4)
				out[3] = 255;
		}
	}
}

void expand_argb_to_rgb(image_base* image, const uint8_t* scratch)
{
	const int width = image->m_width;
	for (int y = 0; y < image->m_height; ++y)
	{
		const uint8_t* src = scratch + static_cast<int64_t>(y) * width * 4;
		uint8_t* out = scanline(image, y);
		for (int x = 0; x < width; ++x, src += 4, out += 3)
		{
			out[0] = src[1];
			out[1] = src[2];
			out[2] = src[3];
		}
	}
}

// For each alpha a, 2^32 / a rounded up: (v * 255 * it) >> 32 is v * 255 / a for every
// v * 255 below 2^16, without a division per channel.
struct alpha_reciprocals
{
	uint64_t of[256];
	alpha_reciprocals()
	{
		of[0] = 0;
		for (uint32_t a = 1; a < 256; ++a)
			of[a] = (uint64_t(1) << 32) / a + 1;
	}
};

// Premultiplied A, R, G, B to straight R, G, B, A, in place.
void unpremultiply_argb(image_base* image)
{
	static const alpha_reciprocals reciprocal;
	uint8_t* p = image->m_data;
	const int64_t pixels = static_cast<int64_t>(image->m_width) * image->m_height;
	for (int64_t i = 0; i < pixels; ++i, p += 4)
	{
		const int a = p[0];
		if (a == 0)
		{
			p[0] = p[1] = p[2] = p[3] = 0;
			continue;
		}
		// opaque pixels, most of a picture, only move: 255's reciprocal gives
		// every colour back exactly
		if (a == 255)
		{
			p[0] = p[1];
			p[1] = p[2];
			p[2] = p[3];
			p[3] = 255;
			continue;
		}
		const uint64_t r = reciprocal.of[a];
		for (int c = 0; c < 3; ++c)
		{
			// a colour above its alpha is damage: it saturates rather than wraps
			const uint64_t v = (static_cast<uint64_t>(p[c + 1] * 255) * r) >> 32;
			p[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
		}
		p[3] = static_cast<uint8_t>(a);
	}
}
} // namespace

void register_texture_loader_callback(texture_loader_callback callback) { s_texture_loader_callback = callback; }
texture_loader_callback get_texture_loader_callback() { return s_texture_loader_callback; }

void substitute_bitmap_character(vq_string& name, bitmap_character_def* bitmap, movie_definition_sub* m)
{
	if (!s_texture_loader_callback)
		return;
	bitmap_info* bi = bitmap->get_bitmap_info();
	if (!bi)
		return;
	ruv::video::ITexture* texture = s_texture_loader_callback(name.c_str(), bi->get_width(), bi->get_height());
	if (texture)
		bi->set_texture(texture);
}

void inflate_wrapper(vq_file* in, void* buffer, int size, int end_position)
{
	z_stream d;
	std::memset(&d, 0, sizeof(d));
	d.next_out = static_cast<Bytef*>(buffer);
	d.avail_out = static_cast<uInt>(size > 0 ? size : 0);
	int err = inflateInit(&d);
	if (err != Z_OK)
	{
		log_error("error: inflate_wrapper() inflateInit() returned %d\n", err);
		return;
	}
	// The rest of the tag goes in blocks; what zlib leaves unused is given
	// back, so that in stops just after the stream's last byte, as it would
	// fed one byte at a time.
	unsigned char block[4096];
	for (;;)
	{
		const int left = end_position - in->get_position();
		const int want = left < static_cast<int>(sizeof(block)) ? left : static_cast<int>(sizeof(block));
		const int got = want > 0 ? in->read_bytes(block, want) : 0;
		if (got <= 0)
		{
			err = Z_BUF_ERROR;
			break;
		}
		d.next_in = block;
		d.avail_in = static_cast<uInt>(got);
		err = inflate(&d, Z_SYNC_FLUSH);
		if (d.avail_in > 0)
		{
			in->set_position(in->get_position() - static_cast<int>(d.avail_in));
			// input left over without the stream's end: the buffer is full
			if (err == Z_OK)
				err = Z_BUF_ERROR;
			break;
		}
		// an error, or no progress, ends it as well as the stream's end
		if (err != Z_OK)
			break;
	}
	if (err != Z_STREAM_END)
		log_error("error: inflate_wrapper() inflate() returned %d\n", err);
	err = inflateEnd(&d);
	if (err != Z_OK)
		log_error("error: inflate_wrapper() inflateEnd() return %d\n", err);
}

void define_bits_jpeg_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	if (m->get_create_bitmaps() == DO_LOAD_BITMAPS)
		log_error("vqswf is not linked to jpeglib -- can't load jpeg image data!\n");
	register_placeholder(m, id);
}

void define_bits_jpeg2_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	if (m->get_create_bitmaps() == DO_LOAD_BITMAPS)
		log_error("vqswf is not linked to jpeglib -- can't load jpeg image data!\n");
	register_placeholder(m, id);
}

void define_bits_jpeg3_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	in->read_u32(); // JPEG data length
	if (m->get_create_bitmaps() == DO_LOAD_BITMAPS)
		log_error("vqswf is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n");
	register_placeholder(m, id);
}

void jpeg_tables_loader(stream* in, int tag_type, movie_definition_sub* m) {}

void define_bits_lossless_2_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	const int format = in->read_u8();
	const int width = in->read_u16();
	const int height = in->read_u16();
	const int end = in->get_tag_end_position();
	if (m->get_create_bitmaps() != DO_LOAD_BITMAPS || in->get_position() >= end)
	{
		register_placeholder(m, id);
		return;
	}

	const bool alpha = tag_type == 36;
	const int channels = alpha ? 4 : 3;
	if (!image_size_allowed(alpha ? image_base::RGBA : image_base::RGB, width, height))
	{
		log_error("define_bits_lossless_2_loader: bitmap %d of %d by %d pixels refused\n", id, width, height);
		register_placeholder(m, id);
		return;
	}

	// the size of the inflated data, checked against what the tag can hold
	// (zlib expands data at most about 1032:1) before anything is allocated
	const uint64_t cap = ruv::limits::MaxImageBytes;
	int table_size = 0;
	ruv::core::CheckedSize inflated(0, cap);
	switch (format)
	{
	case 3:
		table_size = in->read_u8() + 1;
		inflated = ruv::core::CheckedSize(table_size * channels, cap);
		inflated.add(ruv::core::CheckedSize::product((width + 3) & ~3, height, cap));
		break;
	case 4:
		inflated = ruv::core::CheckedSize((2 * width + 3) & ~3, cap);
		inflated.mul(height);
		break;
	case 5:
		inflated = ruv::core::CheckedSize(width, cap);
		inflated.mul(height).mul(4);
		break;
	default:
		// no pixels can be read for it: a blank image of the claimed size would
		// let a few bytes allocate the image cap
		log_error("define_bits_lossless_2_loader: bitmap %d has unknown format %d\n", id, format);
		register_placeholder(m, id);
		return;
	}
	if (!inflated.ok() || inflated.value() > static_cast<uint64_t>(in->bytes_left()) * ruv::limits::MaxDeflateRatio)
	{
		log_error("define_bits_lossless_2_loader: bitmap %d claims more pixels than its tag can hold\n", id);
		register_placeholder(m, id);
		return;
	}

	image_base* image = alpha ? static_cast<image_base*>(create_rgba(width, height))
	                          : static_cast<image_base*>(create_rgb(width, height));
	if (!image)
	{
		register_placeholder(m, id);
		return;
	}
	vq_file* file = in->get_file();
	const int bytes = static_cast<int>(inflated.value());
	if (format == 5 && alpha)
	{
		// the image rows are exactly the inflated rows
		inflate_wrapper(file, image->m_data, bytes, end);
		unpremultiply_argb(image);
	}
	else
	{
		uint8_t* scratch = static_cast<uint8_t*>(SwfAlloc(static_cast<unsigned>(bytes), swf::SMH_DEFAULT));
		if (scratch)
		{
			inflate_wrapper(file, scratch, bytes, end);
			if (format == 3)
				expand_colormapped(image, scratch, table_size, channels);
			else if (format == 4)
				expand_15bit(image, scratch, channels);
			else
				expand_argb_to_rgb(image, scratch);
			SwfFree(scratch);
		}
	}

	bitmap_info* bi = alpha ? render::create_bitmap_info_rgba(static_cast<image_rgba*>(image))
	                        : render::create_bitmap_info_rgb(static_cast<image_rgb*>(image));
	delete image;
	register_bitmap(m, id, bi);
}

void define_native_image_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	const int width = in->read_u16();
	const int height = in->read_u16();
	const bool compressed = in->read_u8() != 0;
	const uint32_t length = in->read_u32();
	const int end = in->get_tag_end_position();
	const int64_t left = in->bytes_left();
	const uint64_t most = compressed ? static_cast<uint64_t>(left) * ruv::limits::MaxDeflateRatio : left;
	if (length > ruv::limits::MaxImageBytes || length > most)
	{
		log_error("define_native_image_loader: %u bytes of image %d do not fit in its tag\n", length, id);
		register_placeholder(m, id);
		return;
	}
	membuf* data = new (swf::SMH_DEFAULT) membuf();
	if (!data->resize(static_cast<int>(length)))
	{
		delete data;
		register_placeholder(m, id);
		return;
	}
	if (compressed)
		inflate_wrapper(in->get_file(), data->data(), data->size(), end);
	else
		in->get_file()->read_fully(data, data->size());
	register_bitmap(m, id, render::create_bitmap_info_native(width, height, data));
}

} // namespace vqswf
