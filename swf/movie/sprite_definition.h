#ifndef VQSWF_MOVIE_SPRITE_DEFINITION_H_INCLUDED
#define VQSWF_MOVIE_SPRITE_DEFINITION_H_INCLUDED

#include "swf/movie/movie_definition.h"

namespace vqswf
{

//! A movie clip: its own frames, frame names and placement tables; every
//! other lookup goes to the movie that holds it. Definitions offered to a
//! sprite are refused, since it owns no dictionary.
class sprite_definition : public movie_definition_sub
{
public:
	//! With a null movie: an empty clip of one frame, complete at once.
	sprite_definition(player* owner, movie_definition_sub* movie);
	~sprite_definition() override;

	bool is(int type) const override { return type == CLASS_SPRITE_DEFINITION || movie_definition_sub::is(type); }
	void output_cached_data(vq_file* out, const cache_options& options) override {}
	void input_cached_data(vq_file* in) override {}
	character* create_character_instance(character* parent, int id) override;

	int get_version() const override;
	float get_width_pixels() const override { return 1.0f; }
	float get_height_pixels() const override { return 1.0f; }
	float get_frame_rate() const override;
	root* create_instance() override { return nullptr; }
	void visit_imported_movies(import_visitor* visitor) override {}
	int get_bitmap_info_count() const override { return 0; }
	bitmap_info* get_bitmap_info(int index) const override { return nullptr; }

	const array<execute_tag*>& get_playlist(int frame) override;
	const array<execute_tag*>* get_init_actions(int frame) override { return nullptr; }
	character_def* get_exported_resource(const vq_string& symbol) override;
	character_def* get_character_def(int id) override;
	bool get_labeled_frame(const char* label, int* frame) override;
	void add_symbol_class(int id, const vq_string& class_name) override {}
	void add_scene(int frame, const vq_string& name) override {}
	void add_frame_label(int frame, const vq_string& label) override {}
	void add_abc(vq_string& name, abc_def* abc) override {}
	void add_character(int id, character_def* ch) override;
	void add_font(int id, font* f) override;
	font* get_font(int id) override;
	void add_execute_tag(execute_tag* tag) override;
	void add_init_action(int sprite_id, execute_tag* tag) override;
	bool has_init_actions() override { return false; }
	void add_frame_name(const char* name) override;
	void set_jpeg_loader(jpeg::input* loader) override {}
	jpeg::input* get_jpeg_loader() override { return nullptr; }
	bitmap_character_def* get_bitmap_character(int id) override;
	void add_bitmap_character(int id, bitmap_character_def* ch) override;
	sound_sample* get_sound_sample(int id) override;
	void add_sound_sample(int id, sound_sample* sample) override;
	void export_resource(const vq_string& symbol, character_def* ch) override;
	void add_import(const vq_string& source_url, int id, const vq_string& symbol) override {}
	void add_bitmap_info(bitmap_info* bitmap) override {}
	create_bitmaps_flag get_create_bitmaps() const override { return DO_LOAD_BITMAPS; }
	create_font_shapes_flag get_create_font_shapes() const override { return DO_LOAD_FONT_SHAPES; }

	//! Reads the frame count and the tags up to the end of the DefineSprite tag.
	void read(stream* in);

	movie_definition_sub* get_movie() const { return m_movie; }

private:
	// not counted: the movie's dictionary holds the sprite
	movie_definition_sub* m_movie;
	// Lists only up to the last frame that received a tag: a sprite may
	// announce 65535 frames in a few bytes.
	array<array<execute_tag*> > m_playlist;
	stringi_hash<int> m_named_frames;
};

} // namespace vqswf

#endif
