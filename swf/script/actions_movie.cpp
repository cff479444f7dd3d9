// Movie clip actions: the timeline of the target, targets, clip properties,
// copies and removal, dragging, frame calls, the time, trace, and GetURL with
// the script commands that reach the game.

#include "swf/base/vq_timer.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/action_context.h"

#include <cstring>

namespace vqswf
{

namespace
{
// The display object named by a stack value, held by the caller.
smart_ptr<character> character_at(as_environment* env, int k)
{
	const as_value name = operand(env, k);
	return cast_to<character>(env->find_target(name));
}

bool is_property_index(int32_t index) { return index >= 0 && index <= 21; }

void next_frame(action_context& cx)
{
	if (character* t = cx.env->get_target())
		t->goto_frame(t->get_current_frame() + (cx.code == ACTION_NEXT_FRAME ? 1 : -1));
}

void play(action_context& cx)
{
	if (character* t = cx.env->get_target())
		t->set_play_state(cx.code == ACTION_PLAY ? PLAYING : STOPPED);
}

// this player has no sound handler
void stop_sounds(action_context&) {}

void goto_frame(action_context& cx)
{
	if (cx.record_length >= 2)
		if (character* t = cx.env->get_target())
			t->goto_frame(read_u16(cx.data));
}

void go_to_label(action_context& cx)
{
	if (string_in(cx.data, cx.data_end) >= 0)
		if (character* t = cx.env->get_target())
			t->goto_labeled_frame(reinterpret_cast<const char*>(cx.data));
}

void goto_frame2(action_context& cx)
{
	need(cx.env, 1);
	const as_value frame = operand(cx.env, 0);
	cx.env->drop(1);
	if (cx.record_length < 1)
		return;
	const int state = cx.data[0] ? PLAYING : STOPPED;
	smart_ptr<character> t = cx.env->get_target();
	if (!t)
		return;
	bool moved = false;
	if (frame.is_string())
	{
		const vq_string text = frame.to_vq_string();
		double number = 0;
		if (t->goto_labeled_frame(text.c_str()))
			moved = true;
		else if (string_to_number(&number, text.c_str()))
		{
			t->goto_frame(to_int32(number));
			moved = true;
		}
	}
	else if (frame.is_number())
	{
		t->goto_frame(to_int32(frame.to_number()));
		moved = true;
	}
	if (moved)
		t->set_play_state(state);
}

void set_target(action_context& cx)
{
	if (string_in(cx.data, cx.data_end) < 0)
		return;
	as_value target(reinterpret_cast<const char*>(cx.data));
	cx.env->set_target(target, cx.entry_target);
}

void set_target2(action_context& cx)
{
	need(cx.env, 1);
	as_value target = operand(cx.env, 0);
	cx.env->set_target(target, cx.entry_target);
	cx.env->drop(1);
}

void get_property(action_context& cx)
{
	need(cx.env, 2);
	smart_ptr<character> t = character_at(cx.env, 1);
	const int32_t index = to_int32(operand_number(cx.env, 0));
	as_value result;
	if (t && is_property_index(index))
		result = vqswf::get_property(t.get_ptr(), index);
	set_operand(cx.env, 1, result);
	cx.env->drop(1);
}

void set_property(action_context& cx)
{
	need(cx.env, 3);
	smart_ptr<character> t = character_at(cx.env, 2);
	const int32_t index = to_int32(operand_number(cx.env, 1));
	if (t && is_property_index(index))
	{
		const as_value value = operand(cx.env, 0);
		vqswf::set_property(t.get_ptr(), index, value);
	}
	cx.env->drop(3);
}

void clone_sprite(action_context& cx)
{
	need(cx.env, 3);
	const as_value source_value = operand(cx.env, 2);
	smart_ptr<character> source = cast_to<character>(source_value.to_object());
	if (!source)
	{
		const as_value held = cx.env->get_variable(source_value.to_vq_string(), *cx.with_stack);
		source = cast_to<character>(held.to_object());
	}
	if (source)
	{
		const vq_string name = operand_text(cx.env, 1);
		const int32_t depth = to_int32(operand_number(cx.env, 0));
		source->clone_display_object(name, depth);
	}
	cx.env->drop(3);
}

void remove_sprite(action_context& cx)
{
	need(cx.env, 1);
	if (smart_ptr<character> t = character_at(cx.env, 0))
	{
		character* parent = t->get_parent();
		if (parent && parent->is(CLASS_SPRITE_INSTANCE))
			parent->remove_display_object(t.get_ptr());
	}
	cx.env->drop(1);
}

void trace(action_context& cx)
{
	need(cx.env, 1);
	fn_call fn(nullptr, nullptr, nullptr, cx.env, 1, cx.env->get_stack_size() - 1);
	as_global_trace(fn);
	cx.env->drop(1);
}

void start_drag(action_context& cx)
{
	need(cx.env, 3);
	as_environment* env = cx.env;
	drag_state state;
	smart_ptr<character> t = character_at(env, 0);
	if (t)
		state.m_character = t.get_ptr();
	else
		log_error("error: start_drag of invalid target '%s'.\n", operand_text(env, 0).c_str());
	state.m_lock_center = operand_bool(env, 1);
	state.m_bound = operand_bool(env, 2);
	if (state.m_bound)
	{
		need(env, 7);
		state.m_bound_rect.x_min = static_cast<float>(operand_number(env, 6));
		state.m_bound_rect.y_min = static_cast<float>(operand_number(env, 5));
		state.m_bound_rect.x_max = static_cast<float>(operand_number(env, 4));
		state.m_bound_rect.y_max = static_cast<float>(operand_number(env, 3));
	}
	env->drop(state.m_bound ? 7 : 3);
	character* target = env->get_target();
	root* r = target ? target->get_root() : nullptr;
	if (r && r->get_root_movie() && state.m_character)
		r->set_drag_state(state);
}

void end_drag(action_context& cx)
{
	if (character* target = cx.env->get_target())
		if (root* r = target->get_root())
			r->stop_drag();
}

void call_frame(action_context& cx)
{
	need(cx.env, 1);
	const as_value frame = operand(cx.env, 0);
	if (character* t = cx.env->get_target())
		t->call_frame_actions(frame);
	cx.env->drop(1);
}

// nothing is waited for and nothing is skipped
void wait_for_frame2(action_context& cx)
{
	need(cx.env, 1);
	cx.env->drop(1);
}

void get_time(action_context& cx)
{
	const uint64_t start = cx.owner ? cx.owner->get_start_time() : 0;
	cx.env->push(as_value(static_cast<double>(vq_timer::get_ticks() - start)));
}

// A URL that begins with "FSCommand:" is a command to the game; any other loads a movie.
void open_url(as_environment* env, const char* url, const as_value& target)
{
	if (std::strncmp(url, "FSCommand:", 10) == 0)
	{
		if (fscommand_callback callback = get_fscommand_callback())
		{
			character* t = env->get_target();
			callback(t ? t->get_root_movie() : nullptr, url + 10, target.to_string());
		}
	}
	else
		env->load_file(url, target);
}

void get_url(action_context& cx)
{
	const int url_length = string_in(cx.data, cx.data_end);
	const int target_length = url_length >= 0 ? string_in(cx.data + url_length + 1, cx.data_end) : -1;
	if (target_length < 0)
	{
		log_error("error: GetURL record at %d is cut short\n", cx.pc);
		return;
	}
	const char* url = reinterpret_cast<const char*>(cx.data);
	open_url(cx.env, url, as_value(url + url_length + 1));
}

void get_url2(action_context& cx)
{
	need(cx.env, 2);
	const as_value url = operand(cx.env, 1);
	const as_value target = operand(cx.env, 0);
	cx.env->drop(2);
	open_url(cx.env, url.to_string(), target);
}
} // namespace

void add_movie_actions(action_handler* table)
{
	table[ACTION_NEXT_FRAME] = next_frame;
	table[ACTION_PREVIOUS_FRAME] = next_frame;
	table[ACTION_PLAY] = play;
	table[ACTION_STOP] = play;
	table[ACTION_STOP_SOUNDS] = stop_sounds;
	table[ACTION_GOTO_FRAME] = goto_frame;
	table[ACTION_GO_TO_LABEL] = go_to_label;
	table[ACTION_GOTO_FRAME2] = goto_frame2;
	table[ACTION_SET_TARGET] = set_target;
	table[ACTION_SET_TARGET2] = set_target2;
	table[ACTION_GET_PROPERTY] = get_property;
	table[ACTION_SET_PROPERTY] = set_property;
	table[ACTION_CLONE_SPRITE] = clone_sprite;
	table[ACTION_REMOVE_SPRITE] = remove_sprite;
	table[ACTION_TRACE] = trace;
	table[ACTION_START_DRAG] = start_drag;
	table[ACTION_END_DRAG] = end_drag;
	table[ACTION_CALL] = call_frame;
	table[ACTION_WAIT_FOR_FRAME2] = wait_for_frame2;
	table[ACTION_GET_TIME] = get_time;
	table[ACTION_GET_URL] = get_url;
	table[ACTION_GET_URL2] = get_url2;
}

} // namespace vqswf
