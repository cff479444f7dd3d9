#ifndef VQSWF_BUILTINS_AS_SPRITE_H_INCLUDED
#define VQSWF_BUILTINS_AS_SPRITE_H_INCLUDED

namespace vqswf
{

struct fn_call;
class as_value;
class as_object_interface;
class sprite_instance;

//! Script depths lie 16384 below display-list depths; only those that fit
//! the 16-bit display-list depth are accepted.
const int kScriptDepthOffset = 16384;
const int kLowestScriptDepth = -16384;
const int kHighestScriptDepth = 49151;
//! The display-list depth of a script depth value; false when it lies
//! outside the accepted range (NaN counts as 0).
bool script_depth(const as_value& value, int* depth);

//! The clip a method acts on: the call's this when it is a clip, else the
//! environment's current target when that is one, else null.
sprite_instance* sprite_getptr(const fn_call& fn);
sprite_instance* cast_to_sprite(as_object_interface* object);

void sprite_play(const fn_call& fn);
void sprite_stop(const fn_call& fn);
void sprite_goto_and_stop(const fn_call& fn);
void sprite_goto_and_play(const fn_call& fn);
void sprite_next_frame(const fn_call& fn);
void sprite_prev_frame(const fn_call& fn);
void sprite_get_bytes_loaded(const fn_call& fn);
void sprite_get_bytes_total(const fn_call& fn);
void sprite_swap_depths(const fn_call& fn);
void sprite_duplicate_movieclip(const fn_call& fn);
void sprite_get_depth(const fn_call& fn);
void sprite_create_empty_movieclip(const fn_call& fn);
void sprite_remove_movieclip(const fn_call& fn);
void sprite_hit_test(const fn_call& fn);
void sprite_start_drag(const fn_call& fn);
void sprite_stop_drag(const fn_call& fn);
void sprite_loadmovie(const fn_call& fn);
void sprite_unloadmovie(const fn_call& fn);
void sprite_getnexthighestdepth(const fn_call& fn);
void sprite_instance_at_depth(const fn_call& fn);
void sprite_create_text_field(const fn_call& fn);
void sprite_attach_movie(const fn_call& fn);
void sprite_begin_fill(const fn_call& fn);
void sprite_end_fill(const fn_call& fn);
void sprite_line_to(const fn_call& fn);
void sprite_move_to(const fn_call& fn);
void sprite_curve_to(const fn_call& fn);
void sprite_clear(const fn_call& fn);
void sprite_line_style(const fn_call& fn);
void sprite_set_fps(const fn_call& fn);
void sprite_add_script(const fn_call& fn);

//! The global "MovieClip": a new clip that no display list holds.
void as_global_movieclip_ctor(const fn_call& fn);

//! Fills the movie clips' method table.
void sprite_builtins_init();

} // namespace vqswf

#endif
