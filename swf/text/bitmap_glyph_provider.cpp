#include "swf/text/bitmap_glyph_provider.h"

#include "engine/core/ruvByteReader.h"
#include "engine/image/ImageLimits.h"
#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/image/image.h"
#include "swf/io/membuf.h"
#include "swf/io/vq_file.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vqswf
{

namespace
{
const int kHeaderSize = 40;
// the largest glyph texture: a cell beyond it could never be placed
const uint32_t kMaxCellSide = 1024;

uint32_t be32(const uint8_t* p)
{
	return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
	       (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Header fields by index: 3 glyph count, 4 width, 5 height, 6 ascent,
// 7 scale base, 8 spacing, 9 first code.
enum
{
	H_COUNT = 3,
	H_WIDTH = 4,
	H_HEIGHT = 5,
	H_ASCENT = 6,
	H_SCALE = 7,
	H_SPACING = 8,
	H_FIRST = 9
};
} // namespace

bitmap_font_entity::bitmap_font_entity(bitmap_glyph_provider* provider, const vq_string& path)
    : m_provider(provider), m_name(path)
{
}

bitmap_font_entity::~bitmap_font_entity()
{
	for (hash<int, glyph_entity*>::iterator it = m_glyphs.begin(); it != m_glyphs.end(); ++it)
		delete it->second;
	m_glyphs.clear();
}

bitmap_info* bitmap_font_entity::get_char_image(uint16_t code, int size, rect* uv_bounds, float* advance)
{
	// a pixel size below 1 has no advance (it divides by the size)
	if (size < 1)
		return nullptr;
	bitmap_glyph_texture_cache* cache = m_provider ? m_provider->get_texture_cache() : nullptr;
	const int key = static_cast<int>(code | (static_cast<uint32_t>(size) << 16));
	glyph_entity* ge = nullptr;
	if (m_glyphs.get(key, &ge))
	{
		*uv_bounds = ge->uv_bounds;
		*advance = ge->advance;
		return cache ? cache->get_bitmap_info() : ge->image.get_ptr();
	}
	bitmap_glyph_data data;
	bitmap_glyph_metrics metrics;
	if (!get_char_image(&data, code, size, &metrics))
		return nullptr;
	int rw = metrics.width + 1;
	int rh = metrics.height + 1;
	smart_ptr<bitmap_info> own;
	if (cache)
	{
		texture_cache::get_region_size_requirement(&rw, &rh);
	}
	else
	{
		// Without a shared texture the glyph keeps a texture of its own, as a
		// device glyph does; a face that only a bitmap font answers (the menus'
		// fonts without a file) would otherwise have no image and draw as boxes.
		own = own_image(data);
		if (!own)
			return nullptr;
		rw = own->get_width();
		rh = own->get_height();
	}
	ge = new glyph_entity();
	ge->image = own;
	ge->advance = static_cast<float>(metrics.advance) * 20.0f;
	ge->uv_bounds.x_min = static_cast<float>(metrics.left) / static_cast<float>(rw);
	ge->uv_bounds.x_max = static_cast<float>(metrics.width) / static_cast<float>(rw);
	ge->uv_bounds.y_min = static_cast<float>(metrics.ascent) / static_cast<float>(rh);
	ge->uv_bounds.y_max = static_cast<float>(metrics.height) / static_cast<float>(rh);
	m_glyphs.add(key, ge);
	*uv_bounds = ge->uv_bounds;
	*advance = ge->advance;
	return cache ? cache->get_bitmap_info() : own.get_ptr();
}

void bitmap_font_entity::write_rgba(const bitmap_glyph_data& data, uint8_t* dst, size_t pitch)
{
	for (int row = 0; row < data.height; ++row)
	{
		uint8_t* out = dst + static_cast<size_t>(row) * pitch;
		const uint32_t* src = data.pixels + static_cast<size_t>(row) * data.width;
		// the texture's bytes are red, green, blue, alpha
		for (int col = 0; col < data.width; ++col)
		{
			const uint32_t argb = src[col];
			out[col * 4] = static_cast<uint8_t>(argb >> 16);
			out[col * 4 + 1] = static_cast<uint8_t>(argb >> 8);
			out[col * 4 + 2] = static_cast<uint8_t>(argb);
			out[col * 4 + 3] = static_cast<uint8_t>(argb >> 24);
		}
	}
}

smart_ptr<bitmap_info> bitmap_font_entity::own_image(const bitmap_glyph_data& data)
{
	// power-of-two sides with a clear border, like a texture cache region
	int w = 4;
	while (w < data.width + 1)
		w <<= 1;
	int h = 1;
	while (h < data.height + 1)
		h <<= 1;
	image_rgba* im = create_rgba(w, h);
	if (!im)
		return nullptr;
	std::memset(im->m_data, 0, static_cast<size_t>(im->m_pitch) * h);
	write_rgba(data, im->m_data, static_cast<size_t>(im->m_pitch));
	smart_ptr<bitmap_info> bi = render::create_bitmap_info_rgba(im);
	delete im;
	return bi;
}

void bitmap_font_entity::copy_argb(const uint8_t* src, int x, int y, int src_pitch, uint8_t* dst, int row_bytes,
                                   int rows)
{
	for (int r = 0; r < rows; ++r)
		std::memcpy(dst + static_cast<size_t>(r) * row_bytes,
		            src + static_cast<size_t>(y + r) * src_pitch + static_cast<size_t>(x) * 4,
		            static_cast<size_t>(row_bytes));
}

default_bitmap_font_entity::default_bitmap_font_entity(bitmap_glyph_provider* provider, const vq_string& path)
    : bitmap_font_entity(provider, path)
{
	vq_file* file = new vq_file(path.c_str(), "rb");
	if (file->get_error() != VQ_FILE_NO_ERROR)
	{
		delete file;
		return;
	}
	file->go_to_end();
	m_file_size = file->get_position();
	file->set_position(0);
	m_table = new membuf();
	m_table->resize(kHeaderSize);
	if (m_file_size < kHeaderSize)
	{
		log_error("bitmap font '%s': the file is shorter than its header\n", path.c_str());
		delete file;
		return;
	}
	file->read_fully(m_table, kHeaderSize);
	const uint32_t count = header(H_COUNT);
	const uint32_t width = header(H_WIDTH);
	const uint32_t height = header(H_HEIGHT);
	const float v = static_cast<float>(header(H_SCALE));
	m_height_scale = v * (1024.0f / (v * 20.0f));
	// the table, the cell size and every offset come from the file: a font
	// whose header does not fit its file keeps no glyphs
	const int64_t table_size = (static_cast<int64_t>(count) + 11) * 4;
	const bool cell_ok = width <= kMaxCellSide && height <= kMaxCellSide &&
	                     (width == 0 || height == 0 ||
	                      ruv::video::isImageSizeAllowed(static_cast<int64_t>(width), static_cast<int64_t>(height)));
	if (count > kMaxGlyphCount || table_size > m_file_size || !cell_ok)
	{
		log_error("bitmap font '%s': damaged header (%u glyphs of %u x %u in %lld bytes)\n", path.c_str(), count,
		          width, height, static_cast<long long>(m_file_size));
		delete file;
		return;
	}
	m_table->resize(static_cast<int>(table_size));
	file->set_position(0);
	file->read_fully(m_table, static_cast<int>(table_size));
	m_glyph_count = count;
	m_table_ok = true;
	if (provider && provider->get_preload_images())
	{
		m_images = new membuf();
		const int64_t rest = m_file_size - table_size;
		if (rest > 0 && m_images->resize(static_cast<int>(rest)))
			file->read_fully(m_images, static_cast<int>(rest));
		delete file;
	}
	else
	{
		m_file = file;
	}
}

default_bitmap_font_entity::~default_bitmap_font_entity()
{
	delete m_images;
	delete m_file;
	delete m_table;
	delete m_read_buffer;
}

uint32_t default_bitmap_font_entity::header(int index) const
{
	if (!m_table || m_table->size() < (index + 1) * 4)
		return 0;
	return be32(static_cast<const uint8_t*>(m_table->data()) + index * 4);
}

uint32_t default_bitmap_font_entity::offset(uint32_t slot) const { return header(10 + static_cast<int>(slot)); }

bool default_bitmap_font_entity::get_char_image(bitmap_glyph_data* data, uint16_t code, int size,
                                                bitmap_glyph_metrics* metrics)
{
	if (!m_table_ok)
		return false;
	const int64_t slot = static_cast<int64_t>(code) - static_cast<int64_t>(header(H_FIRST));
	if (slot < 0 || slot >= static_cast<int64_t>(m_glyph_count))
		return false;
	const uint32_t start = offset(static_cast<uint32_t>(slot));
	const uint32_t end = offset(static_cast<uint32_t>(slot) + 1);
	if (start == end)
		return false;
	const int64_t table_size = (static_cast<int64_t>(m_glyph_count) + 11) * 4;
	// the record must lie after the table and inside the file, in order
	if (start < table_size || end < start || end > m_file_size)
		return false;
	const int length = static_cast<int>(end - start);
	const uint8_t* record = nullptr;
	if (m_images)
	{
		if (static_cast<int64_t>(end) - table_size > m_images->size())
			return false;
		record = static_cast<const uint8_t*>(m_images->data()) + (start - table_size);
	}
	else if (m_file)
	{
		if (!m_read_buffer)
			m_read_buffer = new membuf();
		if (m_read_buffer->size() < length && !m_read_buffer->resize(length))
			return false;
		std::memset(m_read_buffer->data(), 0, static_cast<size_t>(length));
		m_file->set_position(static_cast<int>(start));
		m_file->read_fully(m_read_buffer, length);
		record = static_cast<const uint8_t*>(m_read_buffer->data());
	}
	else
	{
		return false;
	}

	ruv::core::ByteReader in(record, static_cast<size_t>(length));
	const int left = in.be16();
	const int right = in.be16();
	const int w = static_cast<int>(header(H_WIDTH));
	const int h = static_cast<int>(header(H_HEIGHT));
	if (metrics && size < 1)
		return false;
	if (data)
	{
		const int n = w * h; // checked against the image cap when the header was read
		if (m_pixels.size() < n)
		{
			m_pixels.reserve(n + n / 2);
			m_pixels.resize(n);
		}
		uint32_t* const out = m_pixels.data();
		int filled = 0;
		// packets stop at the record's end; what they did not fill stays zero
		while (filled < n && in.left() > 0)
		{
			const uint8_t p = in.u8();
			// a packet's pixels past the cell are not read
			int run = (p & 0x7F) + 1;
			if (run > n - filled)
				run = n - filled;
			if (p & 0x80)
			{
				const uint32_t pixel = in.be32();
				if (!in.ok())
					break;
				std::fill(out + filled, out + filled + run, pixel);
				filled += run;
			}
			else
			{
				// as many whole pixels as the record still holds
				const int whole = static_cast<int>(in.left() / 4);
				const int count = run < whole ? run : whole;
				for (int k = 0; k < count; ++k)
					out[filled + k] = in.be32();
				filled += count;
				if (count < run)
					break;
			}
		}
		std::fill(out + filled, out + n, 0u);
		data->pitch = w * 4;
		data->width = w;
		data->height = h;
		data->pixels = m_pixels.data();
	}
	if (metrics)
	{
		metrics->left = left;
		metrics->ascent = static_cast<int>(header(H_ASCENT));
		metrics->width = w;
		metrics->height = h;
		const float units = static_cast<float>(static_cast<int64_t>(header(H_SPACING)) + 1 + right - left);
		// the spacing and the size come from the font file: a far advance is clamped, not wrapped
		const double advance = static_cast<double>(units) * (1024.0 / (static_cast<double>(size) * 20.0));
		metrics->advance = std::isfinite(advance) ? static_cast<int>(std::clamp(advance, -1e9, 1e9)) : 0;
	}
	return true;
}

texture_cache::key bitmap_glyph_texture_cache::make_key(const void* entity, uint16_t code, int size)
{
	key k;
	k.object = entity;
	k.code = code | ((static_cast<uint32_t>(size) & 0xFF) << 16);
	return k;
}

bool bitmap_glyph_texture_cache::add_glyph_region(uint16_t code, bitmap_font_entity* entity, int size)
{
	if (!entity)
		return false;
	uint8_t* pixels = lock_pixels();
	// a texture that will not lock adds nothing
	if (!pixels)
		return false;
	bitmap_glyph_data data;
	bitmap_glyph_metrics metrics;
	if (!entity->get_char_image(&data, code, size, &metrics))
		return false;
	int rw = data.width + 1;
	int rh = data.height + 1;
	get_region_size_requirement(&rw, &rh);
	if (rw > get_width() || rh > get_height())
		return false;
	region* r = find_available_region(rw, rh);
	if (!r)
		return false;
	set_region(make_key(entity, code, size), r);
	int x = 0;
	int y = 0;
	get_region_position(r, &x, &y);
	const size_t pitch = static_cast<size_t>(get_width()) * 4;
	for (int row = 0; row < rh; ++row)
		std::memset(pixels + (y + row) * pitch + static_cast<size_t>(x) * 4, 0, static_cast<size_t>(rw) * 4);
	bitmap_font_entity::write_rgba(data, pixels + y * pitch + static_cast<size_t>(x) * 4, pitch);
	return true;
}

bool bitmap_glyph_texture_cache::get_glyph_region(uint16_t code, bitmap_font_entity* entity, int size, rect* out)
{
	const key k = make_key(entity, code, size);
	region* r = find_region(k);
	if (!r)
	{
		if (!add_glyph_region(code, entity, size))
		{
			if (s_render_handler)
				s_render_handler->flush();
			reset();
			add_glyph_region(code, entity, size);
		}
		r = find_region(k);
		if (!r)
			return false;
	}
	get_region_rect(r, &out->x_min, &out->x_max, &out->y_min, &out->y_max);
	return true;
}

bitmap_glyph_provider::bitmap_glyph_provider(bool preload_images, int texture_width, int texture_height)
    : m_preload_images(preload_images)
{
	if (texture_width > 0 && texture_height > 0)
		m_texture_cache = new bitmap_glyph_texture_cache(texture_width, texture_height);
}

bitmap_glyph_provider::~bitmap_glyph_provider()
{
	m_fonts.clear();
	if (m_texture_cache)
	{
		m_texture_cache->reset();
		delete m_texture_cache;
	}
}

bitmap_font_entity* bitmap_glyph_provider::get_font_entity(const vq_string& name, bool bold, bool italic)
{
	vq_string key_text = name;
	if (bold)
		key_text += "B";
	if (italic)
		key_text += "I";
	const vq_stringi key(key_text.c_str());
	smart_ptr<bitmap_font_entity> found;
	if (m_fonts.get(key, &found))
		return found.get_ptr();
	vq_string path;
	if (get_fontfile(name.c_str(), path, bold, italic) &&
	    (std::strstr(path.c_str(), ".fnt") || std::strstr(path.c_str(), ".FNT")))
	{
		for (stringi_hash<smart_ptr<bitmap_font_entity> >::iterator it = m_fonts.begin(); it != m_fonts.end(); ++it)
		{
			if (it->second && it->second->get_name() == path)
			{
				found = it->second;
				break;
			}
		}
		if (!found)
			found = get_font_entity_impl(path);
	}
	m_fonts.add(key, found);
	return found.get_ptr();
}

} // namespace vqswf
