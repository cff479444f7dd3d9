#ifndef VQSWF_TEXT_BITMAP_GLYPH_PROVIDER_H_INCLUDED
#define VQSWF_TEXT_BITMAP_GLYPH_PROVIDER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "swf/render/texture_cache.h"
#include "swf/text/glyph_provider.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class bitmap_glyph_provider;
class membuf;
class vq_file;

//! A decoded glyph image: W x H ARGB words, valid until the next decode on
//! the same font object.
struct bitmap_glyph_data
{
	int pitch = 0;
	int width = 0;
	int height = 0;
	const uint32_t* pixels = nullptr;
};

struct bitmap_glyph_metrics
{
	int left = 0;
	int ascent = 0;
	int width = 0;
	int height = 0;
	int advance = 0;
};

//! A bitmap font: glyph images by code, measured per pixel size.
class bitmap_font_entity : public ref_counted
{
public:
	bitmap_font_entity(bitmap_glyph_provider* provider, const vq_string& path);
	~bitmap_font_entity() override;

	//! Decodes the glyph of the code (data and metrics may be null); false
	//! when the font has none.
	virtual bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) = 0;
	//! The texture that will hold the glyph, with its bounds and advance:
	//! the provider's texture cache, or without one the glyph's own image;
	//! null without a glyph.
	bitmap_info* get_char_image(uint16_t code, int size, rect* uv_bounds, float* advance);
	//! Writes the decoded ARGB rows as red, green, blue, alpha texels.
	static void write_rgba(const bitmap_glyph_data& data, uint8_t* dst, size_t pitch);
	//! Copies rows of row_bytes bytes from src at (x, y) into packed rows.
	static void copy_argb(const uint8_t* src, int x, int y, int src_pitch, uint8_t* dst, int row_bytes, int rows);

	const vq_string& get_name() const { return m_name; }
	float get_height_scale() const { return m_height_scale; }

protected:
	//! A texture of the glyph alone, its ink at the top-left corner.
	static smart_ptr<bitmap_info> own_image(const bitmap_glyph_data& data);

	bitmap_glyph_provider* m_provider;
	vq_string m_name;
	hash<int, glyph_entity*> m_glyphs;
	float m_height_scale = 1.0f;
};

//! A ".fnt" file: a big-endian header, a table of glyph offsets and run-length
//! packed ARGB glyph images, read whole or glyph by glyph.
class default_bitmap_font_entity : public bitmap_font_entity
{
public:
	//! Glyph slots a file may declare; more is refused as a damaged header.
	static const uint32_t kMaxGlyphCount = 0x110000;

	default_bitmap_font_entity(bitmap_glyph_provider* provider, const vq_string& path);
	~default_bitmap_font_entity() override;

	bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) override;
	using bitmap_font_entity::get_char_image;

	//! Whether a usable header and offset table were read.
	bool has_header() const { return m_glyph_count > 0 || m_table_ok; }

private:
	uint32_t header(int index) const;
	uint32_t offset(uint32_t slot) const;

	array<uint32_t> m_pixels;
	membuf* m_read_buffer = nullptr;
	membuf* m_table = nullptr;
	membuf* m_images = nullptr;
	vq_file* m_file = nullptr;
	int64_t m_file_size = 0;
	uint32_t m_glyph_count = 0;
	bool m_table_ok = false;
};

//! The texture bitmap-font glyphs are packed into (RGBA).
class bitmap_glyph_texture_cache : public texture_cache
{
public:
	bitmap_glyph_texture_cache(int width, int height)
	    : texture_cache(width, height, 4, false)
	{
	}
	bool add_glyph_region(uint16_t code, bitmap_font_entity* entity, int size);
	//! Writes the glyph's region in texels; leaves out as it was (false)
	//! when no region can be had.
	bool get_glyph_region(uint16_t code, bitmap_font_entity* entity, int size, rect* out);
	static key make_key(const void* entity, uint16_t code, int size);
};

//! Bitmap fonts by name and style, from the files the game names.
class bitmap_glyph_provider
{
public:
	//! A texture cache is made only when both sizes are positive.
	bitmap_glyph_provider(bool preload_images, int texture_width, int texture_height);
	virtual ~bitmap_glyph_provider();
	bitmap_glyph_provider(const bitmap_glyph_provider&) = delete;
	bitmap_glyph_provider& operator=(const bitmap_glyph_provider&) = delete;

	//! Null when the game names no ".fnt" file for the name and style.
	bitmap_font_entity* get_font_entity(const vq_string& name, bool bold, bool italic);
	virtual bitmap_font_entity* get_font_entity_impl(const vq_string& path) = 0;

	//! Forgets every font: the next request asks the font-file hook again.
	void clear_fonts() { m_fonts.clear(); }

	bool get_preload_images() const { return m_preload_images; }
	bitmap_glyph_texture_cache* get_texture_cache() const { return m_texture_cache; }

private:
	stringi_hash<smart_ptr<bitmap_font_entity> > m_fonts;
	bool m_preload_images;
	bitmap_glyph_texture_cache* m_texture_cache = nullptr;
};

} // namespace vqswf

#endif
