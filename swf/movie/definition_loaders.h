#ifndef VQSWF_MOVIE_DEFINITION_LOADERS_H_INCLUDED
#define VQSWF_MOVIE_DEFINITION_LOADERS_H_INCLUDED

namespace vqswf
{

class stream;
class movie_definition_sub;

//! Registers every tag loader, once: nothing happens while any is registered.
void ensure_loaders_registered();

bool get_verbose_parse();
bool get_verbose_action();
bool get_verbose_dlist();
bool get_verbose_debug();
void set_verbose_parse(bool on);
void set_verbose_action(bool on);
void set_verbose_dlist(bool on);

//! DefineSprite inside DefineSprite may nest this deep; deeper sprites are
//! skipped, since reading them recurses.
const int kMaxSpriteNesting = 32;

void end_loader(stream* in, int tag_type, movie_definition_sub* m);
void null_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_shape_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_shape_morph_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_font_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_font_info_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_font_alignzones(stream* in, int tag_type, movie_definition_sub* m);
void define_font_name(stream* in, int tag_type, movie_definition_sub* m);
void define_csm_textsetting_loader(stream* in, int tag_type, movie_definition_sub* m);
void button_character_loader(stream* in, int tag_type, movie_definition_sub* m);
void button_sound_loader(stream* in, int tag_type, movie_definition_sub* m);
void sprite_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_abc_loader(stream* in, int tag_type, movie_definition_sub* m);
void export_loader(stream* in, int tag_type, movie_definition_sub* m);
void import_loader(stream* in, int tag_type, movie_definition_sub* m);
void symbol_class_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_scene_loader(stream* in, int tag_type, movie_definition_sub* m);
void frame_label_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_file_attribute_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_enable_debugger_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_metadata_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_tabindex_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_video_loader(stream* in, int tag_type, movie_definition_sub* m);
void video_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace vqswf

#endif
