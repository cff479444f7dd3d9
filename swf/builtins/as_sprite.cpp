#include "swf/builtins/as_sprite.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/movie/sprite_definition.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/canvas.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

#include <cmath>

namespace vqswf
{

namespace
{
// the bytes of a 0xRRGGBB colour, opaque
rgba rgb_color(int32_t value)
{
	return rgba(static_cast<uint8_t>((value >> 16) & 255), static_cast<uint8_t>((value >> 8) & 255),
	            static_cast<uint8_t>(value & 255), 255);
}

// pixels to twips; false for a coordinate the tesselator cannot take
bool twips(const as_value& value, float* out)
{
	*out = static_cast<float>(value.to_number() * 20.0);
	return std::isfinite(*out);
}

// a string, or a number that is not NaN
bool is_frame_value(const as_value& value)
{
	return value.is_string() || (value.get_type() == as_value::NUMBER && !std::isnan(value.to_number()));
}

void goto_and(const fn_call& fn, int state, const char* message)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	if (fn.nargs < 1)
	{
		log_error("%s", message);
		return;
	}
	const as_value frame = fn.arg(0);
	if (!is_frame_value(frame))
		return;
	smart_ptr<sprite_instance> hold(clip);
	clip->goto_frame(frame.to_vq_string().c_str());
	clip->set_play_state(state);
}

void set_result_object(const fn_call& fn, as_object* object)
{
	if (fn.result)
		fn.result->set_as_object(object);
}
} // namespace

bool script_depth(const as_value& value, int* depth)
{
	const int32_t d = truncate_to_int(value.to_number());
	if (d < kLowestScriptDepth || d > kHighestScriptDepth)
		return false;
	*depth = d + kScriptDepthOffset;
	return true;
}

sprite_instance* cast_to_sprite(as_object_interface* object)
{
	return cast_to<sprite_instance>(object);
}

sprite_instance* sprite_getptr(const fn_call& fn)
{
	if (sprite_instance* clip = cast_to_sprite(fn.this_ptr))
		return clip;
	return fn.env ? cast_to_sprite(fn.env->get_target()) : nullptr;
}

void sprite_play(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		clip->set_play_state(PLAYING);
}

void sprite_stop(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		clip->set_play_state(STOPPED);
}

void sprite_goto_and_stop(const fn_call& fn)
{
	goto_and(fn, STOPPED, "error: sprite_goto_and_stop needs one arg\n");
}

void sprite_goto_and_play(const fn_call& fn)
{
	goto_and(fn, PLAYING, "error: sprite_goto_and_play needs one arg\n");
}

void sprite_next_frame(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	smart_ptr<sprite_instance> hold(clip);
	const int current = clip->get_current_frame();
	if (current < clip->get_frame_count())
		clip->goto_frame(current + 1);
	clip->set_play_state(STOPPED);
}

void sprite_prev_frame(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	smart_ptr<sprite_instance> hold(clip);
	const int current = clip->get_current_frame();
	if (current > 0)
		clip->goto_frame(current - 1);
	clip->set_play_state(STOPPED);
}

void sprite_get_bytes_loaded(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip && fn.result)
		fn.result->set_int(clip->get_loaded_bytes());
}

void sprite_get_bytes_total(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip && fn.result)
		fn.result->set_int(clip->get_file_bytes());
}

void sprite_swap_depths(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	if (fn.nargs != 1)
	{
		log_error("swapDepths needs one arg\n");
		return;
	}
	smart_ptr<sprite_instance> hold(clip);
	const as_value arg = fn.arg(0);
	sprite_instance* other = nullptr;
	if (arg.get_type() == as_value::NUMBER)
	{
		int depth = 0;
		if (std::isnan(arg.to_number()) || !script_depth(arg, &depth))
		{
			log_error("swapDepths has received invalid arg\n");
			return;
		}
		if (depth == clip->get_depth())
			return;
		sprite_instance* parent = cast_to_sprite(clip->get_parent());
		if (!parent)
		{
			log_error("can't do _root.swapDepths\n");
			return;
		}
		character* at = parent->get_character_at_depth(depth);
		if (!at)
		{
			parent->change_character_depth(clip, depth);
			return;
		}
		other = cast_to_sprite(at);
	}
	else if (arg.is_object())
		other = cast_to_sprite(arg.to_object());
	else
	{
		log_error("swapDepths has received invalid arg\n");
		return;
	}
	if (!other)
	{
		log_error("It is impossible to swap NULL character\n");
		return;
	}
	character* parent = clip->get_parent();
	sprite_instance* parent_clip = cast_to_sprite(parent);
	if (!parent_clip || other->get_parent() != parent)
	{
		log_error("MovieClips should have the same parent\n");
		return;
	}
	smart_ptr<sprite_instance> hold_other(other);
	// exchanges both the places and the depth numbers
	parent_clip->swap_characters(clip, other);
}

void sprite_duplicate_movieclip(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	if (fn.nargs < 2)
	{
		log_error("duplicateMovieClip needs 2 or 3 args\n");
		return;
	}
	smart_ptr<sprite_instance> hold(clip);
	int depth = 0;
	if (!script_depth(fn.arg(1), &depth))
	{
		set_result_object(fn, nullptr);
		return;
	}
	smart_ptr<character> copy = clip->clone_display_object(fn.arg_text(0), depth);
	if (copy && fn.nargs == 3)
		if (as_object* init = fn.arg(2).to_object())
			init->copy_to(copy.get_ptr());
	set_result_object(fn, copy.get_ptr());
}

void sprite_get_depth(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip && fn.result)
		fn.result->set_int(clip->get_depth() - kScriptDepthOffset);
}

void sprite_create_empty_movieclip(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	if (fn.nargs != 2)
	{
		log_error("createEmptyMovieClip needs 2 args\n");
		return;
	}
	smart_ptr<sprite_instance> hold(clip);
	int depth = 0;
	if (!script_depth(fn.arg(1), &depth))
	{
		set_result_object(fn, nullptr);
		return;
	}
	set_result_object(fn, clip->add_empty_movieclip(fn.arg_text(0).c_str(), depth));
}

void sprite_remove_movieclip(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	// the clip may be the one whose script is running
	smart_ptr<sprite_instance> hold(clip);
	smart_ptr<sprite_instance> parent = cast_to_sprite(clip->get_parent());
	if (parent)
		parent->remove_display_object(clip);
}

void sprite_hit_test(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_bool(false);
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	smart_ptr<sprite_instance> hold(clip);
	if (fn.nargs == 0)
	{
		log_error("hitTest() wrong parameters\n");
		return;
	}
	if (fn.nargs == 1)
	{
		character* target = cast_to<character>(fn.env ? fn.env->find_target(fn.arg(0)) : nullptr);
		if (!target)
		{
			log_error("hitTest: can't find target\n");
			return;
		}
		smart_ptr<as_object> hold_target(target);
		if (fn.result)
			fn.result->set_bool(clip->character::hit_test(target));
		return;
	}
	float coords[2] = {0, 0};
	for (int i = 0; i < 2; ++i)
	{
		const as_value v = fn.arg(i);
		if (v.get_type() == as_value::NUMBER && !std::isnan(v.to_number()))
			coords[i] = static_cast<float>(v.to_number() * 20.0);
	}
	const bool shape_flag = fn.nargs == 3 ? fn.arg(2).to_bool() : false;
	if (fn.result)
		fn.result->set_bool(clip->hit_test(coords[0], coords[1], shape_flag));
}

void sprite_start_drag(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	root* r = fn.get_root();
	// the clip's centre follows the pointer; no bounds
	if (clip && r)
		r->start_drag(clip, true);
}

void sprite_stop_drag(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	root* r = fn.get_root();
	if (clip && r && r->get_drag_character() == clip)
		r->stop_drag();
}

namespace
{
void load_into_this(const fn_call& fn, const char* url)
{
	if (!fn.env || !sprite_getptr(fn))
		return;
	// the target may be the clip whose script is running, or its root
	smart_ptr<sprite_instance> hold(sprite_getptr(fn));
	smart_ptr<as_object> hold_this(fn.this_ptr);
	smart_ptr<root> hold_root(fn.get_root());
	fn.env->load_file(url, as_value(fn.this_ptr));
}
} // namespace

void sprite_loadmovie(const fn_call& fn)
{
	if (fn.nargs < 1)
		return;
	const vq_string url = fn.arg_text(0);
	load_into_this(fn, url.c_str());
}

void sprite_unloadmovie(const fn_call& fn) { load_into_this(fn, ""); }

void sprite_getnexthighestdepth(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip && fn.result)
		fn.result->set_int(clip->get_highest_depth() - kScriptDepthOffset);
}

void sprite_instance_at_depth(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_null();
	sprite_instance* clip = sprite_getptr(fn);
	int depth = 0;
	if (!clip || fn.nargs < 1 || !script_depth(fn.arg(0), &depth))
		return;
	set_result_object(fn, clip->get_character_at_depth(depth));
}

void sprite_create_text_field(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_null();
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	if (fn.nargs != 6)
	{
		log_error("createTextField: the number of arguments must be 6\n");
		return;
	}
	smart_ptr<sprite_instance> hold(clip);
	int depth = 0;
	if (!script_depth(fn.arg(1), &depth))
		return;
	int box[4];
	for (int i = 0; i < 4; ++i)
		box[i] = truncate_to_int(fn.arg(2 + i).to_number());
	set_result_object(fn, clip->create_text_field(fn.arg_text(0).c_str(), depth, box[0], box[1], box[2], box[3]));
}

void sprite_attach_movie(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	if (fn.nargs < 3)
	{
		log_error("attachMovie needs 3 or 4 args\n");
		return;
	}
	smart_ptr<sprite_instance> hold(clip);
	int depth = 0;
	if (!script_depth(fn.arg(2), &depth))
	{
		set_result_object(fn, nullptr);
		return;
	}
	const vq_string symbol = fn.arg_text(0);
	const vq_string name = fn.arg_text(1);
	smart_ptr<character> made = clip->attach_movie(symbol.c_str(), name.c_str(), depth);
	if (made && fn.nargs >= 4)
		if (as_object* init = fn.arg(3).to_object())
			init->copy_to(made.get_ptr());
	set_result_object(fn, made.get_ptr());
}

void sprite_begin_fill(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	canvas* c = clip ? clip->get_canvas() : nullptr;
	if (!c)
		return;
	rgba color(0, 0, 0, 255);
	if (fn.nargs >= 1)
		color = rgb_color(truncate_to_int(fn.arg(0).to_number()));
	c->begin_fill(color);
}

void sprite_end_fill(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (canvas* c = clip ? clip->get_canvas() : nullptr)
		c->end_fill();
}

void sprite_line_to(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	canvas* c = clip ? clip->get_canvas() : nullptr;
	float x = 0, y = 0;
	if (c && fn.nargs >= 2 && twips(fn.arg(0), &x) && twips(fn.arg(1), &y))
		c->line_to(x, y);
}

void sprite_move_to(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	canvas* c = clip ? clip->get_canvas() : nullptr;
	float x = 0, y = 0;
	if (c && fn.nargs >= 2 && twips(fn.arg(0), &x) && twips(fn.arg(1), &y))
		c->move_to(x, y);
}

void sprite_curve_to(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	canvas* c = clip ? clip->get_canvas() : nullptr;
	if (!c || fn.nargs < 4)
		return;
	float p[4];
	for (int i = 0; i < 4; ++i)
		if (!twips(fn.arg(i), &p[i]))
			return;
	c->curve_to(p[0], p[1], p[2], p[3]);
}

void sprite_clear(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (!clip)
		return;
	smart_ptr<character> drawing = clip->get_canvas_instance();
	if (!drawing)
		return;
	clip->remove_display_object(drawing.get_ptr());
	clip->release_canvas();
}

void sprite_line_style(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	canvas* c = clip ? clip->get_canvas() : nullptr;
	if (!c)
		return;
	if (fn.nargs == 0)
	{
		c->m_current_line = 0;
		c->add_path(false);
		return;
	}
	// fmin and fmax take a NaN thickness to the top of the range
	const float thickness = std::fmax(std::fmin(static_cast<float>(fn.arg(0).to_number()), 255.0f), 0.0f);
	rgba color(0, 0, 0, 255);
	if (fn.nargs >= 2)
		color = rgb_color(truncate_to_int(static_cast<float>(fn.arg(1).to_number())));
	if (fn.nargs >= 3)
	{
		const float alpha = std::fmax(std::fmin(static_cast<float>(fn.arg(2).to_number()), 100.0f), 0.0f);
		color.a = static_cast<uint8_t>(alpha / 100.0f * 255.0f);
	}
	c->set_line_style(static_cast<uint16_t>(thickness * 20.0f), color);
}

void sprite_set_fps(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip && fn.nargs == 1)
		clip->set_fps(static_cast<float>(fn.arg(0).to_number()));
}

void sprite_add_script(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip && fn.nargs == 2)
		clip->add_script(truncate_to_int(fn.arg(0).to_number()), fn.arg(1).to_function());
}

void as_global_movieclip_ctor(const fn_call& fn)
{
	player* p = fn.get_player();
	root* r = fn.get_root();
	// without a movie there is no root to give the clip
	if (!p || !r || !fn.result)
		return;
	smart_ptr<sprite_definition> def = new (swf::SMH_DEFAULT) sprite_definition(p, nullptr);
	smart_ptr<sprite_instance> clip =
	    new (swf::SMH_DEFAULT) sprite_instance(p, def.get_ptr(), r, r->get_root_movie(), 0);
	fn.result->set_as_object(clip.get_ptr());
}

void sprite_builtins_init()
{
	struct method
	{
		const char* name;
		as_c_function_ptr function;
	};
	static const method kMethods[] = {
	    {"play", sprite_play},
	    {"stop", sprite_stop},
	    {"gotoAndStop", sprite_goto_and_stop},
	    {"gotoAndPlay", sprite_goto_and_play},
	    {"nextFrame", sprite_next_frame},
	    {"prevFrame", sprite_prev_frame},
	    {"getBytesLoaded", sprite_get_bytes_loaded},
	    {"getBytesTotal", sprite_get_bytes_total},
	    {"swapDepths", sprite_swap_depths},
	    {"duplicateMovieClip", sprite_duplicate_movieclip},
	    {"getDepth", sprite_get_depth},
	    {"createEmptyMovieClip", sprite_create_empty_movieclip},
	    {"removeMovieClip", sprite_remove_movieclip},
	    {"hitTest", sprite_hit_test},
	    {"startDrag", sprite_start_drag},
	    {"stopDrag", sprite_stop_drag},
	    {"loadMovie", sprite_loadmovie},
	    {"unloadMovie", sprite_unloadmovie},
	    {"getNextHighestDepth", sprite_getnexthighestdepth},
	    {"getInstanceAtDepth", sprite_instance_at_depth},
	    {"createTextField", sprite_create_text_field},
	    {"attachMovie", sprite_attach_movie},
	    {"beginFill", sprite_begin_fill},
	    {"endFill", sprite_end_fill},
	    {"lineTo", sprite_line_to},
	    {"moveTo", sprite_move_to},
	    {"curveTo", sprite_curve_to},
	    {"clear", sprite_clear},
	    {"lineStyle", sprite_line_style},
	    {"setFPS", sprite_set_fps},
	    {"addFrameScript", sprite_add_script},
	};
	for (const method& m : kMethods)
		add_builtin(1, m.name, as_value(m.function));
}

} // namespace vqswf
