#ifndef VQSWF_TEXT_FONT_H_INCLUDED
#define VQSWF_TEXT_FONT_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/vq_string.h"
#include "swf/movie/character_def.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class movie_definition_sub;
class shape_character_def;
class bitmap_info;
class glyph_provider;
class bitmap_glyph_provider;

//! One placed character of a text: a glyph shape of the font, or a rectangle
//! of a glyph texture (or, kind 2, an image placed in a text field).
class glyph : public ref_counted
{
public:
	glyph();
	glyph(const glyph& other);
	glyph& operator=(const glyph& other);
	~glyph() override;

	int glyph_index = -1;
	//! Glyph units while a font fills it; twips once laid out.
	float advance = 512.0f;
	smart_ptr<shape_character_def> shape;
	smart_ptr<bitmap_info> image;
	//! Where the image lies in its texture region, in the provider's convention.
	rect bounds;
	int fontsize = 0;
	//! The provider's font object; part of the glyph texture caches' keys.
	void* font_entity = nullptr;
	uint16_t code = 0;
	int kind = 0;
};

//! A font of DefineFont 1 to 3, or one made by the text code by name: glyph
//! shapes, the code table, layout metrics and alignment zones. get_glyph asks
//! the player's glyph providers before the font's own shapes.
class font : public character_def
{
public:
	struct kerning_pair
	{
		uint16_t left_code = 0;
		uint16_t right_code = 0;
		bool operator==(const kerning_pair& k) const
		{
			return left_code == k.left_code && right_code == k.right_code;
		}
	};
	struct zone_data
	{
		float alignment_coordinate = 0;
		float range = 0;
	};
	struct zone_record
	{
		array<zone_data> zones;
		uint8_t zone_mask_x = 0;
		uint8_t zone_mask_y = 0;
	};
	//! The hash of a code is the code itself.
	struct simple_code_hash
	{
		uint32_t operator()(const uint16_t& code) const { return code; }
	};

	explicit font(player* owner);
	~font() override;

	bool is(int type) const override { return type == CLASS_FONT || character_def::is(type); }

	//! Reads DefineFont, DefineFont2 or DefineFont3 after the id; m becomes
	//! the owning movie. Reads stop at the tag's end; what was read stays.
	void read(stream* in, int tag_type, movie_definition_sub* m);
	//! The rest of DefineFontInfo 1 and 2 after the font id.
	void read_font_info(stream* in, int tag_type);
	//! One code per glyph into the code table (codes read earlier stay).
	void read_code_table(stream* in);
	//! The rest of DefineFontAlignZones after the font id.
	void read_font_alignzones(stream* in, int tag_type);

	//! Fills g for the code at the pixel size: the bitmap-font provider, the
	//! FreeType provider, then the font's own shapes. False when none has it.
	bool get_glyph(glyph* g, uint16_t code, int fontsize) const;
	//! Null outside 0 .. glyph count - 1.
	shape_character_def* get_glyph_by_index(int index) const;
	int get_glyph_count() const { return m_glyphs.size(); }
	//! Glyph units; 0 for a pair the font does not kern.
	float get_kerning_adjustment(int left_code, int right_code) const;
	//! Metrics of the font's device face: 1024 for a bitmap font, FreeType's
	//! units per em, else 1; the height 0 without a device face.
	float get_units_per_em() const;
	float get_height() const;
	//! Name, metrics, table hint and style flags of src.
	void copy_from(const font* src);

	const vq_string& get_name() const { return m_name; }
	void set_name(const vq_string& name) { m_name = name; }
	bool is_italic() const { return m_italic != 0; }
	bool is_bold() const { return m_bold != 0; }
	void set_italic(bool italic) { m_italic = italic; }
	void set_bold(bool bold) { m_bold = bold; }
	bool is_ansi() const { return m_ansi != 0; }
	bool is_shift_jis() const { return m_shift_jis != 0; }
	bool is_small_text() const { return m_small_text != 0; }
	bool has_wide_codes() const { return m_wide_codes != 0; }
	float get_ascent() const { return m_ascent; }
	float get_descent() const { return m_descent; }
	float get_leading() const { return m_leading; }
	int get_advance_count() const { return m_advance_table.size(); }
	uint8_t get_csm_table_hint() const { return m_csm_table_hint; }
	bool has_zone_records() const { return m_zone_records.size() > 0; }
	const array<zone_record>& get_zone_records() const { return m_zone_records; }
	//! The glyph index of a code, or -1.
	int get_code_index(uint16_t code) const;
	//! The movie the font was read by; a font taken by an import keeps it.
	movie_definition_sub* get_owning_movie() const { return m_owner; }

private:
	// the providers of the font's player's context; null when it is gone
	glyph_provider* device_provider() const;
	bitmap_glyph_provider* bitmap_provider() const;

	array<smart_ptr<shape_character_def> > m_glyphs;
	vq_string m_name;
	// not counted: the movie's dictionary holds the font
	movie_definition_sub* m_owner = nullptr;
	uint8_t m_small_text = 0;
	uint8_t m_shift_jis = 0;
	uint8_t m_ansi = 1;
	uint8_t m_italic = 0;
	uint8_t m_bold = 0;
	uint8_t m_wide_codes = 0;
	hash<uint16_t, int, simple_code_hash>* m_code_table = nullptr;
	float m_ascent = 0;
	float m_descent = 0;
	float m_leading = 0;
	array<float> m_advance_table;
	hash<kerning_pair, float, fixed_size_hash<kerning_pair> >* m_kerning_pairs = nullptr;
	uint8_t m_csm_table_hint = 0;
	array<zone_record> m_zone_records;
};

} // namespace vqswf

#endif
