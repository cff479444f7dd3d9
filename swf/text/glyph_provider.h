#ifndef VQSWF_TEXT_GLYPH_PROVIDER_H_INCLUDED
#define VQSWF_TEXT_GLYPH_PROVIDER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "swf/render/texture_cache.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

// FreeType's handles, without its headers
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct FT_Bitmap_;

namespace vqswf
{

class bitmap_info;
class canvas;
class membuf;
class image_alpha;
class character_def;

//! One measured glyph of a font object at one pixel size.
struct glyph_entity
{
	smart_ptr<bitmap_info> image;
	//! Glyph units of a 1024-unit em.
	float advance = 0;
	//! Fractions of the glyph's texture region: x min the pen's column,
	//! x max the ink width, y min the baseline's row, y max the ink height.
	rect uv_bounds;
};

//! A FreeType face opened from a font file, shared by the style keys that
//! lead to the same file.
class face_entity : public ref_counted
{
public:
	face_entity() {}
	~face_entity() override;

	//! Loads a code's glyph at a pixel size with FreeType's load flags into the
	//! face's glyph slot, unless the slot holds exactly that load already;
	//! FreeType's error.
	int load_char(uint16_t code, int size, int32_t flags);
	//! Renders the glyph in the slot (loaded without bitmaps) as a load with
	//! FT_LOAD_RENDER would have; FreeType's error.
	int render_loaded();

	vq_string file_name;
	membuf* file_data = nullptr;
	FT_Face face = nullptr;
	//! By code | (pixel size << 16).
	hash<int, glyph_entity*> glyph_entities;

private:
	// The pixel size last set: setting a size, even the same one, makes
	// FreeType run the font's size program again before the next load.
	int m_pixel_size = 0;
	// What the glyph slot holds (flags -1: nothing known).
	uint16_t m_loaded_code = 0;
	int m_loaded_size = 0;
	int32_t m_loaded_flags = -1;
};

//! The glyph texture of device fonts: one alpha texture of FreeType glyph
//! images, plain, blurred or with a glow.
class glyph_texture_cache : public texture_cache
{
public:
	struct filter_info
	{
		uint8_t glow_radius = 0;
		uint8_t blur_x = 0;
		uint8_t blur_y = 0;
	};

	glyph_texture_cache(int width, int height)
	    : texture_cache(width, height, 1, false)
	{
	}

	//! Makes sure the glyph has a region and writes it in texels; a region
	//! that cannot be had leaves out as it was and answers false.
	bool get_glyph_region(uint16_t code, face_entity* entity, int size, const filter_info& filter, rect* out);
	//! Renders the glyph into a new region (reuse: take back the least
	//! recently stamped one).
	bool add_glyph_region(uint16_t code, face_entity* entity, int size, const filter_info& filter, bool reuse);

	static key make_key(const void* entity, uint16_t code, int size, const filter_info& filter);

private:
	array<uint8_t> m_scratch;
};

//! Font files answered by the game: the name, bold, italic; false when it
//! knows none. Without a registered hook every name answers false.
typedef bool (*fontfile_callback)(const char* name, bool bold, bool italic, char* buffer, int buffer_size);
void register_fontfile_callback(fontfile_callback callback);
//! The font file of a name and style through the game's hook.
bool get_fontfile(const char* name, vq_string& file_name, bool bold, bool italic);

//! Device-font glyphs through FreeType: faces by name and style, glyph
//! metrics by code and pixel size, images packed into the glyph texture.
class glyph_provider
{
public:
	//! A texture cache is made only when both sizes are positive.
	glyph_provider(int texture_width, int texture_height, bool load_into_memory);
	~glyph_provider();
	glyph_provider(const glyph_provider&) = delete;
	glyph_provider& operator=(const glyph_provider&) = delete;

	//! Null when the name and style have no font file or it does not open.
	face_entity* get_face_entity(const vq_string& name, bool bold, bool italic);
	//! The texture holding the glyph with its bounds and advance; null when
	//! there is no face, the character does not load or size is below 1.
	bitmap_info* get_char_image(uint16_t code, const vq_string& name, bool bold, bool italic, int size, rect* bounds,
	                            float* advance);
	//! Outline glyphs are never made.
	character_def* get_char_def(uint16_t code, const vq_string& name, bool bold, bool italic, int size, rect* bounds,
	                            float* advance)
	{
		return nullptr;
	}
	//! A zeroed power-of-two alpha image holding the FreeType bitmap.
	static image_alpha* draw_bitmap(const FT_Bitmap_& bitmap);

	glyph_texture_cache* get_texture_cache() const { return m_texture_cache; }
	FT_Library get_library() const { return m_lib; }
	//! Forgets every face (and the last one answered): the next request asks
	//! the font-file hook again. Texts laid out with the old faces must be
	//! laid out again, and the texture cache emptied.
	void clear_faces();

private:
	FT_Library m_lib = nullptr;
	float m_scale = 0;
	bool m_load_into_memory = false;
	smart_ptr<canvas> m_canvas;
	hash<vq_string, smart_ptr<face_entity>, string_hash_functor<vq_string> > m_face_entities;
	glyph_texture_cache* m_texture_cache = nullptr;
	// The last style key answered from the table (every glyph of a text asks
	// for the same one); the table keeps its entries for the provider's life.
	bool m_last_valid = false;
	vq_string m_last_name;
	bool m_last_bold = false;
	bool m_last_italic = false;
	face_entity* m_last_face = nullptr;
	//! What a font file FreeType could not read looked like when it failed.
	struct file_stamp
	{
		uint64_t device = 0;
		uint64_t inode = 0;
		int64_t size = 0;
		int64_t modified_s = 0;
		int64_t modified_ns = 0;
		bool operator==(const file_stamp& o) const
		{
			return device == o.device && inode == o.inode && size == o.size && modified_s == o.modified_s &&
			       modified_ns == o.modified_ns;
		}
	};
	//! Paths whose face did not open, by the file they held then. A request
	//! still tries again, but the same unchanged file is not handed to FreeType
	//! once more: each open maps the file and probes it with every driver.
	hash<vq_string, file_stamp, string_hash_functor<vq_string> > m_unreadable_files;
	//! The identity and last change of a file; false when it cannot be seen.
	static bool stamp_font_file(const char* path, file_stamp* out);
};

} // namespace vqswf

#endif
