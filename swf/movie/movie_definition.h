#ifndef VQSWF_MOVIE_MOVIE_DEFINITION_H_INCLUDED
#define VQSWF_MOVIE_MOVIE_DEFINITION_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/movie/character_def.h"

#include <cstdint>

namespace vqswf
{

class execute_tag;
class root;
class bitmap_info;
class font;
class bitmap_character_def;
class sound_sample;
class abc_def;
struct matrix;
struct cxform;
namespace jpeg
{
class input;
}

//! 0: bitmap tags decode their images; anything else registers placeholders.
enum create_bitmaps_flag
{
	DO_LOAD_BITMAPS = 0,
	DO_NOT_LOAD_BITMAPS = 1
};

//! 0: font tags read their glyph shapes; anything else skips them.
enum create_font_shapes_flag
{
	DO_LOAD_FONT_SHAPES = 0,
	DO_NOT_LOAD_FONT_SHAPES = 1
};

//! A movie as playback sees it.
class movie_definition : public character_def
{
public:
	//! Told each distinct source of a movie's imports.
	class import_visitor
	{
	public:
		virtual ~import_visitor() {}
		virtual void visit(const char* source_url) = 0;
	};

	explicit movie_definition(player* owner)
	    : character_def(owner)
	{
	}

	virtual int get_version() const = 0;
	virtual float get_width_pixels() const = 0;
	virtual float get_height_pixels() const = 0;
	virtual int get_frame_count() const = 0;
	virtual float get_frame_rate() const = 0;
	virtual root* create_instance() = 0;
	virtual void visit_imported_movies(import_visitor* visitor) = 0;
	virtual int get_bitmap_info_count() const = 0;
	virtual bitmap_info* get_bitmap_info(int index) const = 0;
};

//! What tag loaders fill: a movie or a sprite being read, with the loading
//! state the two share.
class movie_definition_sub : public movie_definition
{
public:
	explicit movie_definition_sub(player* owner);
	~movie_definition_sub() override;

	bool is(int type) const override { return type == CLASS_MOVIE_DEFINITION_SUB || character_def::is(type); }
	int get_frame_count() const override { return m_frame_count; }

	//! A frame's execute tags; frames that never received one share an empty list.
	virtual const array<execute_tag*>& get_playlist(int frame) = 0;
	virtual const array<execute_tag*>* get_init_actions(int frame) = 0;
	virtual character_def* get_exported_resource(const vq_string& symbol) = 0;
	virtual character_def* get_character_def(int id) = 0;
	virtual bool get_labeled_frame(const char* label, int* frame) = 0;
	virtual void add_symbol_class(int id, const vq_string& class_name) = 0;
	virtual void add_scene(int frame, const vq_string& name) = 0;
	virtual void add_frame_label(int frame, const vq_string& label) = 0;
	virtual void add_abc(vq_string& name, abc_def* abc) = 0;
	virtual void add_character(int id, character_def* ch) = 0;
	virtual void add_font(int id, font* f) = 0;
	virtual font* get_font(int id) = 0;
	//! Takes the tag, whether it keeps it or not.
	virtual void add_execute_tag(execute_tag* tag) = 0;
	//! Takes the tag, whether it keeps it or not.
	virtual void add_init_action(int sprite_id, execute_tag* tag) = 0;
	virtual bool has_init_actions() = 0;
	virtual void add_frame_name(const char* name) = 0;
	virtual void set_jpeg_loader(jpeg::input* loader) = 0;
	virtual jpeg::input* get_jpeg_loader() = 0;
	virtual bitmap_character_def* get_bitmap_character(int id) = 0;
	virtual void add_bitmap_character(int id, bitmap_character_def* ch) = 0;
	virtual sound_sample* get_sound_sample(int id) = 0;
	virtual void add_sound_sample(int id, sound_sample* sample) = 0;
	virtual void export_resource(const vq_string& symbol, character_def* ch) = 0;
	virtual void add_import(const vq_string& source_url, int id, const vq_string& symbol) = 0;
	virtual void add_bitmap_info(bitmap_info* bitmap) = 0;
	virtual create_bitmaps_flag get_create_bitmaps() const = 0;
	virtual create_font_shapes_flag get_create_font_shapes() const = 0;
	virtual bool is_multithread() const { return false; }

	//! The number of show-frame tags read so far: the frame being loaded.
	int get_loading_frame() const { return m_loading_frame; }
	//! Whether the frame being loaded may still receive tags. Frames beyond
	//! the header's count have no list; their tags are dropped with one line.
	bool can_add_frame_tag();

	// The last placement's matrix and color transform per depth, pointing into
	// place tags; null when none.
	matrix* get_depth_matrix(int depth) const;
	cxform* get_depth_cxform(int depth) const;
	void set_depth_matrix(int depth, matrix* m) { m_matrix_by_depth.set(depth, m); }
	void set_depth_cxform(int depth, cxform* c) { m_cxform_by_depth.set(depth, c); }

	int get_stream_sound_id() const { return m_ss_id; }
	int get_stream_sound_format() const { return m_ss_format; }
	int get_stream_sound_start_frame() const { return m_ss_start; }
	void set_stream_sound(int id, int format)
	{
		m_ss_id = id;
		m_ss_format = format;
	}
	void set_stream_sound_start_frame(int frame) { m_ss_start = frame; }

	void set_file_attributes(bool is_as3, bool has_metadata)
	{
		m_has_metadata = has_metadata;
		m_is_as3 = is_as3;
		m_has_metadata2 = has_metadata;
	}
	bool get_is_as3() const { return m_is_as3 != 0; }
	bool get_has_metadata() const { return m_has_metadata != 0; }

protected:
	int m_ss_id = -1;
	int m_ss_format = 0;
	int m_ss_start = -1;
	uint8_t m_has_metadata = 0;
	uint8_t m_is_as3 = 0;
	uint8_t m_has_metadata2 = 0;
	hash<int, cxform*> m_cxform_by_depth;
	hash<int, matrix*> m_matrix_by_depth;
	int m_frame_count = 0;
	int m_loading_frame = 0;
	bool m_break_loading = false;
	bool m_dropped_tags_logged = false;
};

} // namespace vqswf

#endif
