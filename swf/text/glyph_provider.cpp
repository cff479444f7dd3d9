#include "swf/text/glyph_provider.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/image/image.h"
#include "swf/io/membuf.h"
#include "swf/io/vq_file.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/canvas.h"
#include "swf/render/render_handler.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace vqswf
{

namespace
{
fontfile_callback s_fontfile_callback = nullptr;

// Glyph bitmaps above this many pixels a side are not placed: no texture
// region holds them, and a damaged face could ask for any size.
const int kMaxGlyphBitmapSide = 4096;
} // namespace

bool glyph_provider::stamp_font_file(const char* path, file_stamp* out)
{
	struct stat info;
	if (stat(path, &info) != 0)
		return false;
	out->device = static_cast<uint64_t>(info.st_dev);
	out->inode = static_cast<uint64_t>(info.st_ino);
	out->size = static_cast<int64_t>(info.st_size);
	out->modified_s = static_cast<int64_t>(info.st_mtim.tv_sec);
	out->modified_ns = static_cast<int64_t>(info.st_mtim.tv_nsec);
	return true;
}

void register_fontfile_callback(fontfile_callback callback) { s_fontfile_callback = callback; }

bool get_fontfile(const char* name, vq_string& file_name, bool bold, bool italic)
{
	if (!name || !s_fontfile_callback)
		return false;
	char buffer[256];
	std::memset(buffer, 0, sizeof(buffer));
	if (!s_fontfile_callback(name, bold, italic, buffer, sizeof(buffer)))
		return false;
	buffer[sizeof(buffer) - 1] = 0;
	file_name = buffer;
	return true;
}

face_entity::~face_entity()
{
	if (face)
		FT_Done_Face(face);
	for (hash<int, glyph_entity*>::iterator it = glyph_entities.begin(); it != glyph_entities.end(); ++it)
		delete it->second;
	glyph_entities.clear();
	delete file_data;
}

int face_entity::load_char(uint16_t code, int size, int32_t flags)
{
	if (!face)
		return FT_Err_Invalid_Face_Handle;
	if (m_loaded_flags == flags && m_loaded_code == code && m_loaded_size == size && m_pixel_size == size)
		return 0;
	m_loaded_flags = -1;
	if (m_pixel_size != size)
	{
		// a size that does not take keeps the old one, and is asked again next time
		m_pixel_size = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) ? 0 : size;
	}
	const FT_Error error = FT_Load_Char(face, code, flags);
	if (!error)
	{
		m_loaded_code = code;
		m_loaded_size = size;
		m_loaded_flags = flags;
	}
	return error;
}

int face_entity::render_loaded()
{
	if (!face || m_loaded_flags != FT_LOAD_NO_BITMAP)
		return FT_Err_Invalid_Argument;
	// a face with bitmap strikes would take the bitmap in a rendering load
	if (FT_HAS_FIXED_SIZES(face))
		return load_char(m_loaded_code, m_loaded_size, FT_LOAD_RENDER);
	m_loaded_flags = -1;
	const FT_Error error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
	if (!error)
		m_loaded_flags = FT_LOAD_RENDER;
	return error;
}

glyph_provider::glyph_provider(int texture_width, int texture_height, bool load_into_memory)
    : m_load_into_memory(load_into_memory)
{
	const FT_Error error = FT_Init_FreeType(&m_lib);
	if (error)
	{
		std::fprintf(stderr, "can't init FreeType!  error = %d\n", error);
		std::exit(1);
	}
	if (texture_width > 0 && texture_height > 0)
		m_texture_cache = new glyph_texture_cache(texture_width, texture_height);
}

glyph_provider::~glyph_provider()
{
	m_face_entities.clear();
	if (m_texture_cache)
	{
		m_texture_cache->reset();
		delete m_texture_cache;
	}
	const FT_Error error = FT_Done_FreeType(m_lib);
	if (error)
		std::fprintf(stderr, "can't close FreeType!  error = %d\n", error);
}

void glyph_provider::clear_faces()
{
	m_last_valid = false;
	m_last_face = nullptr;
	m_face_entities.clear();
	m_unreadable_files.clear();
}

face_entity* glyph_provider::get_face_entity(const vq_string& name, bool bold, bool italic)
{
	if (m_last_valid && m_last_bold == bold && m_last_italic == italic && m_last_name == name)
		return m_last_face;
	vq_string key = name;
	if (bold)
		key += "B";
	if (italic)
		key += "I";
	smart_ptr<face_entity> found;
	if (m_face_entities.get(key, &found))
	{
		m_last_valid = true;
		m_last_name = name;
		m_last_bold = bold;
		m_last_italic = italic;
		m_last_face = found.get_ptr();
		return m_last_face;
	}

	vq_string path;
	if (!get_fontfile(name.c_str(), path, bold, italic))
	{
		log_error("can't find font file '%s'\n", name.c_str());
		m_face_entities.add(key, smart_ptr<face_entity>());
		return nullptr;
	}
	typedef hash<vq_string, smart_ptr<face_entity>, string_hash_functor<vq_string> > face_table;
	for (face_table::iterator it = m_face_entities.begin(); it != m_face_entities.end(); ++it)
	{
		face_entity* e = it->second.get_ptr();
		if (e && e->file_name == path)
		{
			m_face_entities.add(key, e);
			return e;
		}
	}

	file_stamp stamp;
	const bool stamped = stamp_font_file(path.c_str(), &stamp);
	file_stamp failed;
	if (stamped && m_unreadable_files.get(path, &failed) && failed == stamp)
	{
		log_error("some error opening font '%s'\n", path.c_str());
		return nullptr;
	}
	FT_Face face = nullptr;
	membuf* bytes = nullptr;
	if (m_load_into_memory)
	{
		vq_file in(path.c_str(), "rb");
		if (in.get_error() == VQ_FILE_NO_ERROR)
		{
			in.go_to_end();
			const int size = in.get_position();
			in.set_position(0);
			bytes = new membuf();
			if (size > 0 && bytes->resize(size))
			{
				in.read_fully(bytes, size);
				if (FT_New_Memory_Face(m_lib, static_cast<const FT_Byte*>(bytes->data()), size, 0, &face))
					face = nullptr;
			}
		}
	}
	else if (FT_New_Face(m_lib, path.c_str(), 0, &face))
	{
		face = nullptr;
	}
	if (!face)
	{
		log_error("some error opening font '%s'\n", path.c_str());
		delete bytes;
		if (stamped)
			m_unreadable_files.set(path, stamp);
		return nullptr;
	}
	smart_ptr<face_entity> e = new (swf::SMH_DEFAULT) face_entity();
	e->file_name = path;
	e->file_data = bytes;
	e->face = face;
	m_face_entities.add(key, e);
	return e.get_ptr();
}

bitmap_info* glyph_provider::get_char_image(uint16_t code, const vq_string& name, bool bold, bool italic, int size,
                                            rect* bounds, float* advance)
{
	// a pixel size below 1 has no advance (it divides by the size)
	if (size < 1)
		return nullptr;
	face_entity* fe = get_face_entity(name, bold, italic);
	if (!fe)
		return nullptr;
	const int key = static_cast<int>(code | (static_cast<uint32_t>(size) << 16));
	glyph_entity* ge = nullptr;
	if (!fe->glyph_entities.get(key, &ge))
	{
		FT_Face face = fe->face;
		const FT_Glyph_Metrics* metrics = nullptr;
		if (m_texture_cache)
		{
			if (fe->load_char(code, size, FT_LOAD_NO_BITMAP))
				return nullptr;
			metrics = &face->glyph->metrics;
			ge = new glyph_entity();
			const int w = static_cast<int>(metrics->width / 64);
			const int h = static_cast<int>(metrics->height / 64);
			int rw = w + 1;
			int rh = h + 1;
			texture_cache::get_region_size_requirement(&rw, &rh);
			ge->uv_bounds.x_max = static_cast<float>(w) / static_cast<float>(rw);
			ge->uv_bounds.y_max = static_cast<float>(h) / static_cast<float>(rh);
		}
		else
		{
			if (fe->load_char(code, size, FT_LOAD_RENDER))
				return nullptr;
			metrics = &face->glyph->metrics;
			image_alpha* im = draw_bitmap(face->glyph->bitmap);
			if (!im)
				return nullptr;
			ge = new glyph_entity();
			ge->image = render::create_bitmap_info_alpha(im->m_width, im->m_height, nullptr);
			if (uint8_t* dst = static_cast<uint8_t*>(ge->image->lock()))
			{
				for (int y = 0; y < im->m_height; ++y)
					std::memcpy(dst + static_cast<size_t>(y) * im->m_width,
					            im->m_data + static_cast<size_t>(y) * im->m_pitch, static_cast<size_t>(im->m_width));
				ge->image->unlock();
			}
			ge->uv_bounds.x_max = static_cast<float>(face->glyph->bitmap.width) / ge->image->get_width();
			ge->uv_bounds.y_max = static_cast<float>(face->glyph->bitmap.rows) / ge->image->get_height();
			delete im;
		}
		const float mw = static_cast<float>(metrics->width);
		const float mh = static_cast<float>(metrics->height);
		ge->uv_bounds.x_min =
		    metrics->width > 0 ? -(ge->uv_bounds.x_max * (static_cast<float>(metrics->horiBearingX) / mw)) : 0.0f;
		ge->uv_bounds.y_min =
		    metrics->height > 0 ? ge->uv_bounds.y_max * (static_cast<float>(metrics->horiBearingY) / mh) : 0.0f;
		ge->advance = static_cast<float>(metrics->horiAdvance) * (16.0f / static_cast<float>(size));
		fe->glyph_entities.add(key, ge);
	}
	*bounds = ge->uv_bounds;
	*advance = ge->advance;
	return m_texture_cache ? m_texture_cache->get_bitmap_info() : ge->image.get_ptr();
}

image_alpha* glyph_provider::draw_bitmap(const FT_Bitmap_& bitmap)
{
	const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
	const int rows = static_cast<int>(bitmap.rows);
	if (pitch > kMaxGlyphBitmapSide || rows > kMaxGlyphBitmapSide)
		return nullptr;
	int w = 4;
	while (w < pitch)
		w <<= 1;
	int h = 1;
	if (rows > 1)
		while (h < rows)
			h <<= 1;
	image_alpha* im = create_alpha(w, h);
	if (!im)
		return nullptr;
	std::memset(im->m_data, 0, static_cast<size_t>(im->m_pitch) * h);
	const int width = static_cast<int>(bitmap.width) < pitch ? static_cast<int>(bitmap.width) : pitch;
	for (int y = 0; y < rows; ++y)
		std::memcpy(im->m_data + static_cast<size_t>(y) * im->m_pitch, bitmap.buffer + static_cast<size_t>(y) * pitch,
		            static_cast<size_t>(width));
	return im;
}

texture_cache::key glyph_texture_cache::make_key(const void* entity, uint16_t code, int size,
                                                 const filter_info& filter)
{
	key k;
	k.object = entity;
	k.code = code | ((static_cast<uint32_t>(size) & 0xFF) << 16);
	k.filter = filter.glow_radius | (static_cast<uint32_t>(filter.blur_y) << 8) |
	           (static_cast<uint32_t>(filter.blur_x) << 16);
	return k;
}

bool glyph_texture_cache::get_glyph_region(uint16_t code, face_entity* entity, int size, const filter_info& filter,
                                           rect* out)
{
	const key k = make_key(entity, code, size, filter);
	region* r = find_region(k);
	if (!r)
	{
		if (!add_glyph_region(code, entity, size, filter, false))
		{
			if (s_render_handler)
				s_render_handler->flush();
			if (!add_glyph_region(code, entity, size, filter, true))
			{
				reset();
				add_glyph_region(code, entity, size, filter, false);
			}
		}
		r = find_region(k);
		if (!r)
			return false;
	}
	get_region_rect(r, &out->x_min, &out->x_max, &out->y_min, &out->y_max);
	return true;
}

bool glyph_texture_cache::add_glyph_region(uint16_t code, face_entity* entity, int size, const filter_info& filter,
                                           bool reuse)
{
	if (!entity || !entity->face || size < 1)
		return false;
	uint8_t* pixels = lock_pixels();
	// a texture that will not lock takes nothing
	if (!pixels)
		return false;
	FT_Face face = entity->face;
	// a glyph whose outline already exceeds the texture is not rendered at all
	// (the metrics just measured left the outline in the slot)
	if (entity->load_char(code, size, FT_LOAD_NO_BITMAP))
		return false;
	const FT_Glyph_Metrics& outline = face->glyph->metrics;
	if (outline.width / 64 > get_width() || outline.height / 64 > get_height())
		return false;
	if (entity->render_loaded())
		return false;
	const FT_Bitmap& bm = face->glyph->bitmap;
	const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
	const int rows = static_cast<int>(bm.rows);
	const int g = filter.glow_radius;
	const int bx = filter.blur_x;
	const int by = filter.blur_y;
	int w = pitch + 1;
	int h = rows + 1;
	if (g > 0)
	{
		w += 2 * g;
		h += 2 * g;
	}
	else if (bx || by)
	{
		w += 2 * bx;
		h += 2 * by;
	}
	get_region_size_requirement(&w, &h);
	if (w > get_width() || h > get_height())
		return false;
	region* r = reuse ? find_used_region(w, h) : find_available_region(w, h);
	if (!r)
		return false;
	set_region(make_key(entity, code, size, filter), r);

	int rx = 0;
	int ry = 0;
	get_region_position(r, &rx, &ry);
	const size_t tex_pitch = static_cast<size_t>(get_width()) * m_bpp;
	// the region as placed: exactly w by h texels
	const int region_w = r->width * 16;
	const int region_h = r->height * 16;
	for (int y = 0; y < region_h; ++y)
		std::memset(pixels + (ry + y) * tex_pitch + static_cast<size_t>(rx) * m_bpp, 0,
		            static_cast<size_t>(region_w) * m_bpp);

	// the source raster
	const uint8_t* src = bm.buffer;
	int src_w = static_cast<int>(bm.width);
	int src_h = rows;
	int src_pitch = pitch;
	if (g > 0)
	{
		src_w = w - 1;
		src_h = h - 1;
		src_pitch = w;
		m_scratch.resize(w * h);
		std::memset(m_scratch.data(), 0, static_cast<size_t>(w) * h);
		for (int a = 2 * g + 1; a >= 0; --a)
			for (int c = 2 * g + 1; c >= 0; --c)
			{
				const int dy = a - g;
				const int dx = c - g;
				float v = ((2.0f * g - std::abs(dx) - std::abs(dy)) / (2.0f * g)) * 255.0f;
				v = v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v);
				const float weight = sqrt_table[sqrt_table[static_cast<int>(v)]] / 255.0f;
				for (int row = 0; row < rows; ++row)
				{
					if (a + row >= h)
						break;
					for (int col = 0; col < static_cast<int>(bm.width); ++col)
					{
						if (c + col >= w)
							break;
						uint8_t& dst = m_scratch[(a + row) * w + c + col];
						int p = static_cast<int>(bm.buffer[row * pitch + col] * weight);
						p = p > 255 ? 255 : p;
						if (p > dst)
							dst = static_cast<uint8_t>(p);
					}
				}
			}
		src = m_scratch.data();
	}
	else if (bx || by)
	{
		const int half = w * h;
		m_scratch.resize(2 * half);
		std::memset(m_scratch.data(), 0, static_cast<size_t>(2 * half));
		filter_engine::raster from;
		from.data = bm.buffer;
		from.width = static_cast<int>(bm.width);
		from.height = rows;
		from.pitch = pitch;
		filter_engine::raster first;
		first.data = m_scratch.data();
		first.x = bx;
		first.y = by;
		first.pitch = w;
		filter_engine::copy(from, first);
		first.x = first.y = 0;
		first.width = w - 1;
		first.height = h - 1;
		filter_engine::raster second = first;
		second.data = m_scratch.data() + half;
		filter_engine::params p;
		p.kind = 1;
		p.blur_x = static_cast<float>(bx);
		p.blur_y = static_cast<float>(by);
		filter_engine::apply(p, first, second);
		src = second.data;
		src_w = w - 1;
		src_h = h - 1;
		src_pitch = w;
	}
	if (src_w > region_w)
		src_w = region_w;
	if (src_h > region_h)
		src_h = region_h;
	for (int y = 0; y < src_h; ++y)
	{
		uint8_t* dst = pixels + (ry + y) * tex_pitch + static_cast<size_t>(rx) * m_bpp;
		const uint8_t* s = src + static_cast<size_t>(y) * src_pitch;
		if (m_bpp == 1)
			std::memcpy(dst, s, static_cast<size_t>(src_w));
		else
			for (int x = 0; x < src_w; ++x)
			{
				dst[x * 4] = 255;
				dst[x * 4 + 1] = 255;
				dst[x * 4 + 2] = 255;
				dst[x * 4 + 3] = s[x];
			}
	}
	return true;
}

} // namespace vqswf
