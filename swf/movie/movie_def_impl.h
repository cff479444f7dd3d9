#ifndef VQSWF_MOVIE_MOVIE_DEF_IMPL_H_INCLUDED
#define VQSWF_MOVIE_MOVIE_DEF_IMPL_H_INCLUDED

#include "swf/movie/movie_definition.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

class stream;
class vq_file;

//! One entry of a movie's import table.
struct import_info
{
	vq_string m_source_url;
	int m_character_id = 0;
	vq_string m_symbol;
};

//! A whole SWF file read into its dictionaries, exports and frame lists.
class movie_def_impl : public movie_definition_sub
{
public:
	movie_def_impl(player* owner, create_bitmaps_flag cbf, create_font_shapes_flag cfs);
	~movie_def_impl() override;

	bool is(int type) const override { return type == CLASS_MOVIE_DEF_IMPL || movie_definition_sub::is(type); }
	void output_cached_data(vq_file* out, const cache_options& options) override;
	void input_cached_data(vq_file* in) override;
	as_function* instanciate_class(character* instance) const override;

	int get_version() const override { return m_version; }
	float get_width_pixels() const override;
	float get_height_pixels() const override;
	float get_frame_rate() const override { return m_frame_rate; }
	root* create_instance() override;
	void visit_imported_movies(import_visitor* visitor) override;
	int get_bitmap_info_count() const override { return m_bitmap_list.size(); }
	bitmap_info* get_bitmap_info(int index) const override;

	const array<execute_tag*>& get_playlist(int frame) override;
	const array<execute_tag*>* get_init_actions(int frame) override;
	character_def* get_exported_resource(const vq_string& symbol) override;
	character_def* get_character_def(int id) override;
	bool get_labeled_frame(const char* label, int* frame) override;
	void add_symbol_class(int id, const vq_string& class_name) override;
	void add_scene(int frame, const vq_string& name) override;
	void add_frame_label(int frame, const vq_string& label) override;
	void add_abc(vq_string& name, abc_def* abc) override;
	//! The byte-code file kept last, or null.
	abc_def* get_abc() const { return m_abc.get_ptr(); }
	void add_character(int id, character_def* ch) override;
	void add_font(int id, font* f) override;
	font* get_font(int id) override;
	void add_execute_tag(execute_tag* tag) override;
	void add_init_action(int sprite_id, execute_tag* tag) override;
	bool has_init_actions() override { return m_has_init_actions; }
	void add_frame_name(const char* name) override;
	void set_jpeg_loader(jpeg::input* loader) override;
	jpeg::input* get_jpeg_loader() override { return m_jpeg_in; }
	bitmap_character_def* get_bitmap_character(int id) override;
	void add_bitmap_character(int id, bitmap_character_def* ch) override;
	sound_sample* get_sound_sample(int id) override;
	void add_sound_sample(int id, sound_sample* sample) override;
	void export_resource(const vq_string& symbol, character_def* ch) override;
	void add_import(const vq_string& source_url, int id, const vq_string& symbol) override;
	void add_bitmap_info(bitmap_info* bitmap) override;
	create_bitmaps_flag get_create_bitmaps() const override { return m_create_bitmaps; }
	create_font_shapes_flag get_create_font_shapes() const override { return m_create_font_shapes; }
	bool is_multithread() const override { return m_loader_token != nullptr; }

	//! Reads the whole movie from in, positioned at its first header byte;
	//! the definition owns in from then on. Failures are only logged.
	void read(vq_file* in);
	//! The tag loop over the stream that read opened.
	void read_tags();

	//! A new root with its root movie; no frame has run.
	root* create_root();

	//! Keeps a movie that imports were resolved from: definitions taken from
	//! it reach it through plain pointers.
	void add_import_source(movie_definition_sub* source);
	bool in_import_table(int id) const;
	//! The fonts that this movie read itself, by id.
	void get_owned_fonts(array<font*>* out);

	int get_file_bytes() const { return static_cast<int>(m_file_length); }
	int get_loaded_bytes() const { return m_loaded_length; }
	void set_frame_rate(float rate) { m_frame_rate = rate; }
	const rect& get_frame_size() const { return m_frame_size; }

private:
	// First, so that it goes last: definitions below may point into these movies.
	array<smart_ptr<movie_definition_sub> > m_import_sources;
	hash<int, smart_ptr<character_def> > m_characters;
	hash<int, smart_ptr<font> > m_fonts;
	hash<int, smart_ptr<bitmap_character_def> > m_bitmap_characters;
	hash<int, smart_ptr<sound_sample> > m_sound_samples;
	// Lists only up to the last frame that received a tag: a header may
	// announce 65535 frames in a few bytes, and imports multiply movies.
	array<array<execute_tag*> > m_playlist;
	array<array<execute_tag*> > m_init_action_list;
	stringi_hash<int> m_named_frames;
	stringi_hash<smart_ptr<character_def> > m_exports;
	array<import_info> m_imports;
	array<smart_ptr<bitmap_info> > m_bitmap_list;
	create_bitmaps_flag m_create_bitmaps;
	create_font_shapes_flag m_create_font_shapes;
	rect m_frame_size;
	float m_frame_rate = 30.0f;
	int m_version = 0;
	int m_loaded_length = 0;
	jpeg::input* m_jpeg_in = nullptr;
	stream* m_str = nullptr;
	uint32_t m_file_length = 0;
	vq_file* m_zlib_in = nullptr;
	vq_file* m_origin_in = nullptr;
	char* m_loader_token = nullptr;
	smart_ptr<root> m_cached_root;
	bool m_has_init_actions = false;
	vq_string m_abc_name;
	smart_ptr<abc_def> m_abc;
	hash<int, vq_string> m_symbol_class;
	hash<int, vq_string> m_scene;
	hash<int, vq_string> m_frame_label;
};

//! Runs the tag loop of a movie_def_impl; answers 0. Nothing calls it: read
//! runs the loop itself.
int movie_def_loader(void* definition);

//! When on, a movie hands out one shared root. Off, and nothing turns it on.
extern bool s_use_cached_movie_instance;

//! Plays a movie through once without drawing or sound. Nothing in the player
//! or the game calls it.
void precompute_cached_data(movie_definition* movie);

} // namespace vqswf

#endif
