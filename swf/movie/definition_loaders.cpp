#include "swf/movie/definition_loaders.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/bitmap_loaders.h"
#include "swf/movie/execute_tags.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/sound.h"
#include "swf/movie/sprite_definition.h"
#include "swf/movie/tag_loaders.h"
#include "swf/playback/button_character_definition.h"
#include "swf/playback/player.h"
#include "swf/render/shape_character_def.h"
#include "swf/script/abc_def.h"
#include "swf/script/do_action.h"
#include "swf/text/font.h"
#include "swf/text/edit_text_character_def.h"
#include "swf/text/text_character_def.h"

namespace vqswf
{

namespace
{
bool s_verbose_parse = false;
bool s_verbose_action = false;
bool s_verbose_dlist = false;
bool s_verbose_debug = true;
int s_sprite_nesting = 0;

// Counted reads stop at the end of their tag rather than read the next tags.
bool in_tag(stream* in) { return in->get_position() < in->get_tag_end_position() && !in->at_end(); }
} // namespace

bool get_verbose_parse() { return s_verbose_parse; }
bool get_verbose_action() { return s_verbose_action; }
bool get_verbose_dlist() { return s_verbose_dlist; }
bool get_verbose_debug() { return s_verbose_debug; }
void set_verbose_parse(bool on) { s_verbose_parse = on; }
void set_verbose_action(bool on) { s_verbose_action = on; }
void set_verbose_dlist(bool on) { s_verbose_dlist = on; }

void ensure_loaders_registered()
{
	if (is_tag_loaders_initialized())
		return;
	register_tag_loader(0, end_loader);
	register_tag_loader(2, define_shape_loader);
	register_tag_loader(4, place_object_2_loader);
	register_tag_loader(5, remove_object_2_loader);
	register_tag_loader(6, define_bits_jpeg_loader);
	register_tag_loader(7, button_character_loader);
	register_tag_loader(8, jpeg_tables_loader);
	register_tag_loader(9, set_background_color_loader);
	register_tag_loader(10, define_font_loader);
	register_tag_loader(11, define_text_loader);
	register_tag_loader(12, do_action_loader);
	register_tag_loader(13, define_font_info_loader);
	register_tag_loader(14, define_sound_loader);
	register_tag_loader(15, start_sound_loader);
	register_tag_loader(17, button_sound_loader);
	register_tag_loader(18, sound_stream_head_loader);
	register_tag_loader(19, sound_stream_block_loader);
	register_tag_loader(20, define_bits_lossless_2_loader);
	register_tag_loader(21, define_bits_jpeg2_loader);
	register_tag_loader(22, define_shape_loader);
	register_tag_loader(24, null_loader);
	register_tag_loader(26, place_object_2_loader);
	register_tag_loader(28, remove_object_2_loader);
	register_tag_loader(32, define_shape_loader);
	register_tag_loader(33, define_text_loader);
	register_tag_loader(37, define_edit_text_loader);
	register_tag_loader(34, button_character_loader);
	register_tag_loader(35, define_bits_jpeg3_loader);
	register_tag_loader(36, define_bits_lossless_2_loader);
	register_tag_loader(39, sprite_loader);
	register_tag_loader(43, frame_label_loader);
	register_tag_loader(45, sound_stream_head_loader);
	register_tag_loader(46, define_shape_morph_loader);
	register_tag_loader(48, define_font_loader);
	register_tag_loader(56, export_loader);
	register_tag_loader(57, import_loader);
	register_tag_loader(58, define_enable_debugger_loader);
	register_tag_loader(59, do_init_action_loader);
	register_tag_loader(60, define_video_loader);
	register_tag_loader(61, video_loader);
	register_tag_loader(62, define_font_info_loader);
	register_tag_loader(64, define_enable_debugger_loader);
	register_tag_loader(66, define_tabindex_loader);
	register_tag_loader(69, define_file_attribute_loader);
	register_tag_loader(70, place_object_2_loader);
	register_tag_loader(73, define_font_alignzones);
	register_tag_loader(74, define_csm_textsetting_loader);
	register_tag_loader(75, define_font_loader);
	register_tag_loader(76, symbol_class_loader);
	register_tag_loader(77, define_metadata_loader);
	register_tag_loader(82, define_abc_loader);
	register_tag_loader(83, define_shape_loader);
	register_tag_loader(84, define_shape_morph_loader);
	register_tag_loader(86, define_scene_loader);
	register_tag_loader(88, define_font_name);
	register_tag_loader(200, define_native_image_loader);
}

void end_loader(stream* in, int tag_type, movie_definition_sub* m) {}

void null_loader(stream* in, int tag_type, movie_definition_sub* m) {}

void define_shape_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<shape_character_def> ch = new (swf::SMH_DEFAULT) shape_character_def(m->get_player());
	ch->read(in, tag_type, true, m);
	m->add_character(id, ch.get_ptr());
}

void define_shape_morph_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<morph2_character_def> ch = new (swf::SMH_DEFAULT) morph2_character_def(m->get_player());
	ch->read(in, tag_type, true, m);
	m->add_character(id, ch.get_ptr());
}

void define_font_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<font> f = new (swf::SMH_DEFAULT) font(m->get_player());
	f->read(in, tag_type, m);
	m->add_font(id, f.get_ptr());
}

void define_font_info_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	font* f = m->get_font(id);
	if (f)
		f->read_font_info(in, tag_type);
	else
		log_error("define_font_info_loader: can't find font w/ id %d\n", id);
}

void define_font_alignzones(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	font* f = m->get_font(id);
	if (f)
		f->read_font_alignzones(in, tag_type);
	else
		log_error("define_font_alignzones: can't find font w/ id %d\n", id);
}

void define_font_name(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	vq_string name;
	vq_string copyright;
	in->read_string(&name);
	in->read_string(&copyright);
	if (font* f = m->get_font(id))
	{
		f->set_name(name);
		f->set_italic(false);
		f->set_bold(false);
	}
}

void define_csm_textsetting_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	character_def* ch = m->get_character_def(id);
	if (ch)
		ch->csm_textsetting(in, tag_type);
	else
		log_error("define_csm_textsetting_loader: can't find character w/ id %d\n", id);
}

void button_character_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	smart_ptr<button_character_definition> ch =
	    new (swf::SMH_DEFAULT) button_character_definition(m->get_player());
	ch->read(in, tag_type, m);
	m->add_character(id, ch.get_ptr());
}

void button_sound_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	// the id may name any kind of definition: only a button reads the sounds
	button_character_definition* button = dynamic_cast<button_character_definition*>(m->get_character_def(id));
	if (button)
		button->read(in, tag_type, m);
}

void sprite_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	if (s_sprite_nesting >= kMaxSpriteNesting)
	{
		log_error("sprite_loader: sprite %d nests deeper than %d sprites; skipped\n", id, kMaxSpriteNesting);
		return;
	}
	smart_ptr<sprite_definition> ch = new (swf::SMH_DEFAULT) sprite_definition(m->get_player(), m);
	++s_sprite_nesting;
	ch->read(in);
	--s_sprite_nesting;
	m->add_character(id, ch.get_ptr());
}

void define_abc_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	in->read_u32(); // flags
	vq_string name;
	in->read_string(&name);
	smart_ptr<abc_def> abc = new (swf::SMH_DEFAULT) abc_def(m->get_player());
	abc->read(in, m);
	m->add_abc(name, abc.get_ptr());
}

void export_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int count = in->read_u16();
	for (int i = 0; i < count && in_tag(in); ++i)
	{
		const int id = in->read_u16();
		vq_string symbol;
		in->read_string(&symbol);
		if (font* f = m->get_font(id))
			m->export_resource(symbol, f);
		else if (character_def* ch = m->get_character_def(id))
			m->export_resource(symbol, ch);
		else if (bitmap_character_def* bitmap = m->get_bitmap_character(id))
		{
			m->export_resource(symbol, bitmap);
			substitute_bitmap_character(symbol, bitmap, m);
		}
		else if (sound_sample* sample = m->get_sound_sample(id))
			m->export_resource(symbol, sample);
		else
			log_error("export error: don't know how to export resource '%s'\n", symbol.c_str());
	}
}

void import_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	vq_string source_url;
	in->read_string(&source_url);
	const int count = in->read_u16();

	player* p = m->get_player();
	if (!p)
	{
		log_error("import_loader: no player to import '%s' with; skipped\n", source_url.c_str());
		return;
	}
	// A movie being read (this one, or one that imports it) would be read
	// again inside itself without end; the nesting of imports is capped too.
	if (p->is_reading_movie(source_url.c_str()) || p->get_reading_movie_count() >= player::kMaxNestedMovies)
	{
		log_error("can't import movie from url %s\n", source_url.c_str());
		return;
	}
	smart_ptr<movie_def_impl> source = p->create_movie(source_url.c_str());
	if (!source)
	{
		const vq_string workdir(p->get_workdir());
		if (workdir.size() == 0)
		{
			log_error("can't import movie from url %s\n", source_url.c_str());
			return;
		}
		vq_string full(workdir);
		full += source_url;
		if (!p->is_reading_movie(full.c_str()))
			source = p->create_movie(full.c_str());
		if (!source)
		{
			log_error("can't import movie from url %s\n", source_url.c_str());
			return;
		}
	}
	if (movie_def_impl* importer = dynamic_cast<movie_def_impl*>(m))
		importer->add_import_source(source.get_ptr());

	for (int i = 0; i < count && in_tag(in); ++i)
	{
		const int id = in->read_u16();
		vq_string symbol;
		in->read_string(&symbol);
		character_def* res = source->get_exported_resource(symbol);
		if (!res)
			continue;
		if (res->is(CLASS_FONT))
			m->add_font(id, static_cast<font*>(res));
		else if (res->is(CLASS_CHARACTER_DEF))
			m->add_character(id, res);
	}
}

void symbol_class_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int count = in->read_u16();
	for (int i = 0; i < count && in_tag(in); ++i)
	{
		const int id = in->read_u16();
		vq_string class_name;
		in->read_string(&class_name);
		m->add_symbol_class(id, class_name);
	}
}

void define_scene_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const uint32_t scenes = in->read_vu32();
	for (uint32_t i = 0; i < scenes && in_tag(in); ++i)
	{
		const uint32_t offset = in->read_vu32();
		vq_string name;
		in->read_string(&name);
		m->add_scene(static_cast<int>(offset), name);
	}
	const uint32_t labels = in->read_vu32();
	for (uint32_t i = 0; i < labels && in_tag(in); ++i)
	{
		const uint32_t frame = in->read_vu32();
		vq_string label;
		in->read_string(&label);
		m->add_frame_label(static_cast<int>(frame), label);
	}
}

void frame_label_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	vq_string label;
	in->read_string(&label);
	m->add_frame_name(label.c_str());
}

void define_file_attribute_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int flags = in->read_u8();
	in->read_uint(24); // reserved
	m->set_file_attributes((flags & 0x08) != 0, (flags & 0x10) != 0);
}

void define_enable_debugger_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	if (tag_type == 64)
		in->read_u16(); // reserved
	vq_string password_digest;
	in->read_string(&password_digest);
}

void define_metadata_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	vq_string metadata;
	in->read_string(&metadata);
}

void define_tabindex_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	in->read_u16(); // depth
	in->read_u16(); // tab index
}

void define_video_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	in->read_u16(); // character id; no video definition is made
}

void video_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	const int id = in->read_u16();
	m->get_character_def(id); // the frame data is not used
}

} // namespace vqswf
