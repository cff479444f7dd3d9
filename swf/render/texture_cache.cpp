#include "swf/render/texture_cache.h"

#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include "swf/base/SwfMemory.h"
#include "swf/image/image.h"
#include "swf/playback/player.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"

#include <cstring>

namespace vqswf
{

filter_engine* filter_engine::s_instance = nullptr;

const uint8_t sqrt_table[256] = {
    0, 15, 22, 27, 31, 35, 39, 42, 45, 47, 50, 52, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73,
    74, 76, 78, 79, 81, 82, 84, 85, 87, 88, 90, 91, 93, 94, 95, 97, 98, 99, 100, 102, 103, 104,
    105, 107, 108, 109, 110, 111, 112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 141, 142, 143, 144, 145, 146, 147, 148, 148,
    149, 150, 151, 152, 153, 153, 154, 155, 156, 157, 158, 158, 159, 160, 161, 162, 162, 163, 164, 165, 165, 166,
    167, 168, 168, 169, 170, 171, 171, 172, 173, 174, 174, 175, 176, 177, 177, 178, 179, 179, 180, 181, 182, 182,
    183, 184, 184, 185, 186, 186, 187, 188, 188, 189, 190, 190, 191, 192, 192, 193, 194, 194, 195, 196, 196, 197,
    198, 198, 199, 200, 200, 201, 201, 202, 203, 203, 204, 205, 205, 206, 206, 207, 208, 208, 209, 210, 210, 211,
    211, 212, 213, 213, 214, 214, 215, 216, 216, 217, 217, 218, 218, 219, 220, 220, 221, 221, 222, 222, 223, 224,
    224, 225, 225, 226, 226, 227, 228, 228, 229, 229, 230, 230, 231, 231, 232, 233, 233, 234, 234, 235, 235, 236,
    236, 237, 237, 238, 238, 239, 240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247, 247,
    248, 248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 254, 255};

namespace
{
language_callback s_language_callback = nullptr;
// the language whose glyphs take the large alpha texture
const int kLargeGlyphLanguage = 5;
const int kLargeGlyphSide = 1024;
} // namespace

void register_language_callback(language_callback callback) { s_language_callback = callback; }

int get_language_setting() { return s_language_callback ? s_language_callback() : -1; }

texture_cache::texture_cache(int width, int height, int format, bool render_target)
    : m_bpp(format)
{
	if (format == 1)
	{
		m_textures[0] = render::create_bitmap_info_alpha(width, height, nullptr);
		m_textures[1] = render::create_bitmap_info_alpha(kLargeGlyphSide, kLargeGlyphSide, nullptr);
	}
	else if (render_target)
	{
		ruv::video::IVideoDriver* driver = s_render_handler ? s_render_handler->get_driver() : nullptr;
		ruv::video::ITexture* texture =
		    driver && width > 0 && height > 0
		        ? driver->addRenderTargetTexture(ruv::core::dimension2d<ruv::s32>(width, height))
		        : nullptr;
		if (texture)
		{
			m_textures[0] = render::create_bitmap_info_texture(texture);
			// the creation reference is the cache's, and the driver lists the
			// target until the cache gives it back
			m_render_target = texture;
			m_driver = driver;
			m_driver->grab();
		}
	}
	else
	{
		// the pixels live in an RGBA image that the texture is made from
		image_rgba* image = create_rgba(width, height);
		if (image)
		{
			m_textures[0] = render::create_bitmap_info_rgba(image);
			delete image;
		}
		m_bpp = 4;
	}
	m_bitmap_info = m_textures[0];
	reset();
}

texture_cache::~texture_cache()
{
	unlock();
	m_keys.clear();
	m_blocks.resize(0);
	m_free.resize(0);
	m_bitmap_info = nullptr;
	m_textures[0] = nullptr;
	m_textures[1] = nullptr;
	if (m_render_target)
	{
		m_driver->removeTexture(m_render_target);
		m_render_target->drop();
		m_driver->drop();
	}
}

int texture_cache::get_width() const { return m_bitmap_info ? m_bitmap_info->get_width() : 0; }

int texture_cache::get_height() const { return m_bitmap_info ? m_bitmap_info->get_height() : 0; }

void texture_cache::get_region_size_requirement(int* width, int* height)
{
	*width = *width < 16 ? 16 : ((*width + 15) & ~15);
	*height = *height < 16 ? 16 : ((*height + 15) & ~15);
}

void texture_cache::reset()
{
	if (m_bpp == 1 && m_textures[1])
	{
		// what was locked belongs to the texture being left
		unlock();
		m_bitmap_info = get_language_setting() == kLargeGlyphLanguage ? m_textures[1] : m_textures[0];
	}
	++m_generation;
	m_keys.clear();
	m_free.resize(0);
	m_blocks_x = get_width() / 16;
	m_blocks_y = get_height() / 16;
	m_blocks_x_shift = -1;
	for (int shift = 0; shift < 31 && m_blocks_x > 0; ++shift)
		if (m_blocks_x == 1 << shift)
			m_blocks_x_shift = shift;
	m_blocks.resize(0);
	m_blocks.resize(m_blocks_x * m_blocks_y);
	if (m_blocks.size() > 0)
	{
		m_blocks[0].width = m_blocks_x;
		m_blocks[0].height = m_blocks_y;
		m_blocks[0].is_free = true;
		m_free.push_back(0);
	}
}

void texture_cache::split(int index, int width, int height)
{
	region& r = m_blocks[index];
	const int w = r.width;
	const int h = r.height;
	if (w > width)
	{
		region& right = m_blocks[index + width];
		right.width = w - width;
		right.height = height;
		right.is_free = true;
		m_free.push_back(index + width);
	}
	if (h > height)
	{
		region& below = m_blocks[index + height * m_blocks_x];
		below.width = w;
		below.height = h - height;
		below.is_free = true;
		m_free.push_back(index + height * m_blocks_x);
	}
	m_blocks[index].width = width;
	m_blocks[index].height = height;
}

texture_cache::region* texture_cache::find_available_region(int width, int height)
{
	const int wb = width / 16;
	const int hb = height / 16;
	int best = -1;
	for (int i = 0; i < m_free.size(); ++i)
	{
		const region& r = m_blocks[m_free[i]];
		if (r.width < wb || r.height < hb)
			continue;
		if (best < 0)
		{
			best = i;
			continue;
		}
		const region& b = m_blocks[m_free[best]];
		if (r.width < b.width || (r.width == b.width && r.height < b.height))
			best = i;
	}
	if (best < 0)
		return nullptr;
	const int index = m_free[best];
	m_free[best] = m_free.back();
	m_free.pop_back();
	m_blocks[index].is_free = false;
	split(index, wb, hb);
	return &m_blocks[index];
}

texture_cache::region* texture_cache::find_used_region(int width, int height)
{
	const int wb = width / 16;
	const int hb = height / 16;
	bool found = false;
	key best_key;
	int best = -1;
	for (hash<key, int, key_hash>::iterator it = m_keys.begin(); it != m_keys.end(); ++it)
	{
		const region& r = m_blocks[it->second];
		if (r.width < wb || r.height < hb)
			continue;
		if (!found || r.timestamp < m_blocks[best].timestamp)
		{
			found = true;
			best = it->second;
			best_key = it->first;
		}
	}
	if (!found)
		return nullptr;
	m_keys.erase(best_key);
	++m_generation;
	split(best, wb, hb);
	return &m_blocks[best];
}

void texture_cache::get_region_position(const region* r, int* x, int* y) const
{
	const int index = region_index(r);
	// a power-of-two row (the usual texture) shifts instead of dividing
	if (m_blocks_x_shift >= 0)
	{
		*x = (index & (m_blocks_x - 1)) * 16;
		*y = (index >> m_blocks_x_shift) * 16;
		return;
	}
	*x = m_blocks_x > 0 ? (index % m_blocks_x) * 16 : 0;
	*y = m_blocks_x > 0 ? (index / m_blocks_x) * 16 : 0;
}

void texture_cache::get_region_rect(const region* r, float* x_min, float* x_max, float* y_min, float* y_max) const
{
	int x = 0;
	int y = 0;
	get_region_position(r, &x, &y);
	*x_min = static_cast<float>(x);
	*x_max = static_cast<float>(x + r->width * 16);
	*y_min = static_cast<float>(y);
	*y_max = static_cast<float>(y + r->height * 16);
}

texture_cache::region* texture_cache::find_region(const key& k) const
{
	int index = -1;
	if (!m_keys.get(k, &index))
		return nullptr;
	return const_cast<region*>(&m_blocks[index]);
}

void texture_cache::set_region(const key& k, region* r)
{
	r->timestamp = m_timestamp++;
	r->is_free = false;
	m_keys.set(k, region_index(r));
}

uint8_t* texture_cache::lock_pixels()
{
	if (!m_locked_pixels && m_bitmap_info)
	{
		m_locked_pixels = static_cast<uint8_t*>(m_bitmap_info->lock());
		// nothing placed yet: the texture may hold what an earlier fill left
		if (m_locked_pixels && m_keys.size() == 0)
			std::memset(m_locked_pixels, 0,
			            static_cast<size_t>(get_width()) * static_cast<size_t>(get_height()) * m_bpp);
	}
	return m_locked_pixels;
}

void texture_cache::unlock()
{
	if (!m_locked_pixels)
		return;
	m_locked_pixels = nullptr;
	if (m_bitmap_info)
		m_bitmap_info->unlock();
}

void texture_cache::unlock_all(player_context* context)
{
	if (!context)
		return;
	if (context->m_glyph_provider && context->m_glyph_provider->get_texture_cache())
		context->m_glyph_provider->get_texture_cache()->unlock();
	if (context->m_bitmap_glyph_provider && context->m_bitmap_glyph_provider->get_texture_cache())
		context->m_bitmap_glyph_provider->get_texture_cache()->unlock();
}

void filter_engine::copy(const raster& src, const raster& dst)
{
	const size_t row_bytes = static_cast<size_t>(src.width) * src.bpp;
	for (int row = 0; row < src.height; ++row)
	{
		const uint8_t* s = src.data + static_cast<size_t>(src.y + row) * src.pitch + static_cast<size_t>(src.x) * src.bpp;
		uint8_t* d = dst.data + static_cast<size_t>(dst.y + row) * dst.pitch + static_cast<size_t>(dst.x) * dst.bpp;
		std::memcpy(d, s, row_bytes);
	}
}

namespace
{
// A box average over 2r + 1 samples along one axis (step bytes apart).
void box_pass(const uint8_t* src, uint8_t* dst, int count, int lines, int step, int line_step, int r)
{
	const int window = 2 * r + 1;
	for (int line = 0; line < lines; ++line)
	{
		const uint8_t* s = src + static_cast<size_t>(line) * line_step;
		uint8_t* d = dst + static_cast<size_t>(line) * line_step;
		for (int i = 0; i < count; ++i)
		{
			int sum = 0;
			for (int k = i - r; k <= i + r; ++k)
				if (k >= 0 && k < count)
					sum += s[static_cast<size_t>(k) * step];
			d[static_cast<size_t>(i) * step] = static_cast<uint8_t>(sum / window);
		}
	}
}
} // namespace

void filter_engine::apply(const params& p, raster src, raster dst)
{
	if (p.kind != 1 || !src.data || !dst.data)
		return;
	const int bx = p.blur_x > 0 ? static_cast<int>(p.blur_x) : 0;
	const int by = p.blur_y > 0 ? static_cast<int>(p.blur_y) : 0;
	const int passes = (bx > 0 ? 1 : 0) + (by > 0 ? 1 : 0);
	// with one pass it goes straight to dst; with two the first lands in dst
	// and the second would read it, so the first goes to src's own area
	if (passes == 0)
		return;
	uint8_t* s = src.data + static_cast<size_t>(src.y) * src.pitch + src.x;
	uint8_t* d = dst.data + static_cast<size_t>(dst.y) * dst.pitch + dst.x;
	if (passes == 1)
	{
		if (bx > 0)
			box_pass(s, d, src.width, src.height, 1, src.pitch, bx);
		else
			box_pass(s, d, src.height, src.width, src.pitch, 1, by);
		return;
	}
	// horizontal into dst, vertical from dst back into src, then src to dst
	box_pass(s, d, src.width, src.height, 1, src.pitch, bx);
	box_pass(d, s, src.height, src.width, src.pitch, 1, by);
	raster from = src;
	raster to = dst;
	copy(from, to);
}

} // namespace vqswf
