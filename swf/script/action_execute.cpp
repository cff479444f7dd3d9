// The action interpreter: runs a range of an action block in an environment.

#include "engine/core/ruvByteReader.h"
#include "swf/base/vq_random.h"
#include "swf/base/vq_timer.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_array.h"
#include "swf/builtins/as_builtins.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

#include <cmath>
#include <cstring>

namespace vqswf
{

namespace
{
const int kMaxWithStack = 8;
// Runs nest through calls and through ActionCall of a frame that calls itself;
// a little above the call limit, so that calls meet their own limit first.
const int kMaxRunDepth = kMaxCallDepth + 8;

int s_run_depth = 0;
int64_t s_actions_left = 0;
bool s_budget_logged = false;
bool s_depth_logged = false;

int32_t to_int32(double d)
{
	if (std::isnan(d))
		return 0;
	if (d >= 2147483647.0)
		return 2147483647;
	if (d <= -2147483648.0)
		return -2147483647 - 1;
	return static_cast<int32_t>(d);
}

uint32_t to_uint32(double d)
{
	if (std::isnan(d) || d <= 0)
		return 0;
	if (d >= 4294967295.0)
		return 4294967295u;
	return static_cast<uint32_t>(d);
}

int read_u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
int read_s16(const unsigned char* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

// Missing operands read as undefined: the stack is filled from the bottom so
// that an action never reaches below it.
void grow_stack(as_environment* env, int n)
{
	const int size = env->get_stack_size();
	env->set_stack_size(n);
	for (int i = size - 1; i >= 0; --i)
		env->bottom(i + n - size) = env->bottom(i);
	for (int i = 0; i < n - size; ++i)
		env->bottom(i).set_undefined();
}

inline void need(as_environment* env, int n)
{
	if (env->get_stack_size() < n)
		grow_stack(env, n);
}

// A count taken from the stack: never negative, never more than it holds.
int clamp_count(as_environment* env, double wanted, int reserved = 0)
{
	const int available = env->get_stack_size() - reserved;
	const int32_t n = to_int32(wanted);
	return n < 0 ? 0 : (n > available ? available : n);
}

int compare_text(const as_value& a, const as_value& b)
{
	const vq_string sa = a.to_vq_string();
	return std::strcmp(sa.c_str(), b.to_vq_string().c_str());
}

// A zero-terminated string inside [p, end); its length, or -1 when it does not end there.
int string_in(const unsigned char* p, const unsigned char* end)
{
	const void* zero = p < end ? std::memchr(p, 0, static_cast<size_t>(end - p)) : nullptr;
	return zero ? static_cast<int>(static_cast<const unsigned char*>(zero) - p) : -1;
}

// Constructs with a script function: a new object whose prototype copies the
// function's, then the function runs with it as this.
as_object* construct(as_function* ctor, as_environment* env, int nargs)
{
	player* p = env->get_player();
	as_object* object = new (swf::SMH_DEFAULT) as_object(p);
	smart_ptr<as_object> hold(object);
	as_object* proto = object->create_proto(as_value(ctor));
	proto->set_instance(object);
	call_method(as_value(ctor), env, as_value(object), nargs, env->get_stack_size() - 1);
	hold.set_ref(nullptr);
	return object;
}
} // namespace

void action_buffer::execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                            const array<with_stack_entry>& initial_with_stack, bool is_function2) const
{
	if (!env)
		return;
	// the byte code and the block's strings stay while functions run
	smart_ptr<shared_code_block> code_block = m_code;
	const unsigned char* code = get_bytes();
	const int length = get_length();
	if (start_pc < 0 || start_pc >= length || exec_bytes <= 0)
		return;
	// sizes from the movie: the run never leaves the byte code
	int stop_pc = static_cast<int>(static_cast<int64_t>(start_pc) + exec_bytes > length ? length
	                                                                                  : start_pc + exec_bytes);

	player* owner = env->get_player();
	if (s_run_depth == 0)
	{
		s_actions_left = owner ? owner->get_action_budget() : player::kDefaultActionBudget;
		s_budget_logged = false;
		s_depth_logged = false;
	}
	if (s_run_depth >= kMaxRunDepth)
	{
		if (!s_depth_logged)
		{
			log_error("error: action runs nest deeper than %d; run refused\n", kMaxRunDepth);
			s_depth_logged = true;
		}
		return;
	}
	struct depth_guard
	{
		depth_guard() { ++s_run_depth; }
		~depth_guard() { --s_run_depth; }
	} guard;

	array<with_stack_entry> with_stack(initial_with_stack);
	smart_ptr<character> entry_target = env->get_target();
	const array<vq_stringi>& dictionary = m_code->m_dictionary;

	int pc = start_pc;
	while (pc < stop_pc)
	{
		if (--s_actions_left < 0)
		{
			if (!s_budget_logged)
			{
				log_error("error: action budget of %lld exceeded; run ended\n",
				          static_cast<long long>(owner ? owner->get_action_budget() : player::kDefaultActionBudget));
				s_budget_logged = true;
			}
			break;
		}
		while (with_stack.size() > 0 && with_stack.back().m_block_end <= pc)
			with_stack.pop_back();

		const int action_id = code[pc];
		if (action_id < 0x80)
		{
			switch (action_id)
			{
			case 0x00: // end
				return;
			case 0x04: // next frame
				if (character* t = env->get_target())
					t->goto_frame(t->get_current_frame() + 1);
				break;
			case 0x05: // previous frame
				if (character* t = env->get_target())
					t->goto_frame(t->get_current_frame() - 1);
				break;
			case 0x06: // play
				if (character* t = env->get_target())
					t->set_play_state(0);
				break;
			case 0x07: // stop
				if (character* t = env->get_target())
					t->set_play_state(1);
				break;
			case 0x08: // toggle quality
			case 0x2A: // throw
			case 0x2C: // implements
			case 0x31: // mb string length
			case 0x35: // mb string extract
			case 0x37: // mb ascii to char
			case 0x45: // target path
				log_error("todo opcode: %02X\n", action_id);
				break;
			case 0x09: // stop sounds: this player has no sound handler
				break;
			case 0x0A: // add
			case 0x0B: // subtract
			case 0x0C: // multiply
			case 0x0D: // divide
			{
				need(env, 2);
				const double t = env->top(0).to_number();
				const double s = env->top(1).to_number();
				double r = 0;
				if (action_id == 0x0A)
					r = s + t;
				else if (action_id == 0x0B)
					r = s - t;
				else if (action_id == 0x0C)
					r = s * t;
				else
					r = s / t;
				env->top(1).set_double(r);
				env->drop(1);
				break;
			}
			case 0x0E: // equals
			case 0x49: // equals2
			case 0x66: // strict equals
			{
				need(env, 2);
				const bool r = env->top(1) == env->top(0);
				env->top(1).set_bool(r);
				env->drop(1);
				break;
			}
			case 0x0F: // less
			{
				need(env, 2);
				const bool r = env->top(1).to_number() < env->top(0).to_number();
				env->top(1).set_bool(r);
				env->drop(1);
				break;
			}
			case 0x10: // and
			{
				need(env, 2);
				const bool r = env->top(1).to_bool() && env->top(0).to_bool();
				env->top(1).set_bool(r);
				env->drop(1);
				break;
			}
			case 0x11: // or
			{
				need(env, 2);
				const bool r = env->top(1).to_bool() || env->top(0).to_bool();
				env->top(1).set_bool(r);
				env->drop(1);
				break;
			}
			case 0x12: // not
				need(env, 1);
				env->top(0).set_bool(!env->top(0).to_bool());
				break;
			case 0x13: // string equals
			case 0x29: // string less
			case 0x68: // string greater
			{
				need(env, 2);
				const int c = compare_text(env->top(1), env->top(0));
				env->top(1).set_bool(action_id == 0x13 ? c == 0 : action_id == 0x29 ? c < 0 : c > 0);
				env->drop(1);
				break;
			}
			case 0x14: // string length
			{
				need(env, 1);
				const vq_string& text = env->top(0).to_vq_string();
				env->top(0).set_int(vq_string::utf8_char_count(text.c_str(), text.size()));
				break;
			}
			case 0x15: // string extract
			{
				need(env, 3);
				const vq_string text = env->top(2).to_vq_string();
				const int len = text.size();
				int start = to_int32(env->top(1).to_number());
				start = start > 0 ? start - 1 : 0;
				if (start > len)
					start = len;
				int count = to_int32(env->top(0).to_number());
				// a negative count gives the empty text
				if (count < 0)
					count = 0;
				if (count > len - start)
					count = len - start;
				vq_string part;
				part.resize(count);
				std::memcpy(part.get_buffer(), text.c_str() + start, static_cast<size_t>(count));
				part.invalidate_hashes();
				env->top(2).set_vq_string(part);
				env->drop(2);
				break;
			}
			case 0x17: // pop
				if (env->get_stack_size() == 0)
					log_error("error: empty stack\n");
				else
					env->drop(1);
				break;
			case 0x18: // to integer
				need(env, 1);
				env->top(0).set_int(to_int32(std::floor(env->top(0).to_number())));
				break;
			case 0x1C: // get variable
			{
				need(env, 1);
				const vq_string name = env->top(0).to_vq_string();
				env->top(0) = env->get_variable(name, with_stack);
				break;
			}
			case 0x1D: // set variable
			{
				need(env, 2);
				const vq_string name = env->top(1).to_vq_string();
				const as_value value = env->top(0);
				env->set_variable(name, value, with_stack);
				env->drop(2);
				break;
			}
			case 0x20: // set target 2
			{
				need(env, 1);
				as_value target = env->top(0);
				env->set_target(target, entry_target.get_ptr());
				env->drop(1);
				break;
			}
			case 0x21: // string add
			{
				need(env, 2);
				vq_string text = env->top(1).to_vq_string();
				text += env->top(0).to_vq_string();
				env->top(1).set_vq_string(text);
				env->drop(1);
				break;
			}
			case 0x22: // get property
			{
				need(env, 2);
				as_object* t = env->find_target(env->top(1));
				as_value result;
				const int32_t index = to_int32(env->top(0).to_number());
				if (t && t->is(1) && index >= 0 && index <= 21)
				{
					smart_ptr<as_object> hold(t);
					result = get_property(static_cast<character*>(t), index);
				}
				env->top(1) = result;
				env->drop(1);
				break;
			}
			case 0x23: // set property
			{
				need(env, 3);
				as_object* t = env->find_target(env->top(2));
				const int32_t index = to_int32(env->top(1).to_number());
				if (t && t->is(1) && index >= 0 && index <= 21)
				{
					smart_ptr<as_object> hold(t);
					const as_value value = env->top(0);
					set_property(static_cast<character*>(t), index, value);
				}
				env->drop(3);
				break;
			}
			case 0x24: // clone sprite
			{
				need(env, 3);
				as_object* source = env->top(2).to_object();
				as_value held;
				if (!source || !source->is(1))
				{
					held = env->get_variable(env->top(2).to_vq_string(), with_stack);
					source = held.to_object();
				}
				if (source && source->is(1))
				{
					smart_ptr<as_object> hold(source);
					const vq_string name = env->top(1).to_vq_string();
					const int32_t depth = to_int32(env->top(0).to_number());
					static_cast<character*>(source)->clone_display_object(name, depth);
				}
				env->drop(3);
				break;
			}
			case 0x25: // remove sprite
			{
				need(env, 1);
				as_object* t = env->find_target(env->top(0));
				if (t && t->is(1))
				{
					smart_ptr<as_object> hold(t);
					character* parent = static_cast<character*>(t)->get_parent();
					if (parent && parent->is(2))
						parent->remove_display_object(static_cast<character*>(t));
				}
				env->drop(1);
				break;
			}
			case 0x26: // trace
			{
				need(env, 1);
				fn_call fn(nullptr, nullptr, nullptr, env, 1, env->get_stack_size() - 1);
				as_global_trace(fn);
				env->drop(1);
				break;
			}
			case 0x27: // start drag
			{
				need(env, 3);
				drag_state state;
				as_object* t = env->find_target(env->top(0));
				if (t && t->is(1))
					state.m_character = static_cast<character*>(t);
				else
					log_error("error: start_drag of invalid target '%s'.\n", env->top(0).to_string());
				state.m_lock_center = env->top(1).to_bool();
				state.m_bound = env->top(2).to_bool();
				if (state.m_bound)
				{
					need(env, 7);
					state.m_bound_rect.x_min = static_cast<float>(env->top(6).to_number());
					state.m_bound_rect.y_min = static_cast<float>(env->top(5).to_number());
					state.m_bound_rect.x_max = static_cast<float>(env->top(4).to_number());
					state.m_bound_rect.y_max = static_cast<float>(env->top(3).to_number());
				}
				env->drop(state.m_bound ? 7 : 3);
				character* target = env->get_target();
				root* r = target ? target->get_root() : nullptr;
				if (r && r->get_root_movie() && state.m_character)
					r->set_drag_state(state);
				break;
			}
			case 0x28: // end drag
				if (character* target = env->get_target())
					if (root* r = target->get_root())
						r->stop_drag();
				break;
			case 0x2B: // cast
			{
				need(env, 2);
				as_object* object = env->top(0).to_object();
				const as_function* f = env->top(1).to_function();
				if (object && object->is_instance_of(f))
					env->top(1) = env->top(0);
				else
					env->top(1).set_null();
				env->drop(1);
				break;
			}
			case 0x30: // random number
			{
				need(env, 1);
				int32_t max = to_int32(env->top(0).to_number());
				if (max < 1)
					max = 1;
				env->top(0).set_double(static_cast<double>(vq_random::next_random() % static_cast<uint32_t>(max)));
				break;
			}
			case 0x32: // char to ascii
			{
				need(env, 1);
				const vq_string& text = env->top(0).to_vq_string();
				const int c = static_cast<signed char>(text.c_str()[0]);
				env->top(0).set_int(c);
				break;
			}
			case 0x33: // ascii to char
			{
				need(env, 1);
				char buffer[2] = {static_cast<char>(to_int32(env->top(0).to_number()) & 0xFF), 0};
				env->top(0).set_string(buffer);
				break;
			}
			case 0x34: // get time
			{
				const uint64_t start = owner ? owner->get_start_time() : 0;
				env->push(as_value(static_cast<double>(vq_timer::get_ticks() - start)));
				break;
			}
			case 0x3A: // delete
			{
				need(env, 2);
				const vq_stringi name(env->top(0).to_vq_string());
				as_object* object = env->top(1).to_object();
				smart_ptr<as_object> hold(object);
				bool deleted = false;
				as_value present;
				if (object && object->get_member(name, &present))
				{
					object->set_member(name, as_value());
					deleted = true;
				}
				env->drop(1);
				env->top(0).set_bool(deleted);
				break;
			}
			case 0x3B: // delete 2
			{
				need(env, 1);
				const vq_string name = env->top(0).to_vq_string();
				bool deleted = false;
				if (!env->get_variable_raw(name, with_stack).is_undefined())
				{
					const int local = env->find_local(name, true);
					as_value present;
					if (local >= 0)
					{
						env->local_value(local).set_undefined();
						deleted = true;
					}
					else if (env->get_member(vq_stringi(name), &present))
					{
						env->set_member(vq_stringi(name), as_value());
						deleted = true;
					}
				}
				env->top(0).set_bool(deleted);
				break;
			}
			case 0x3C: // define local
			{
				need(env, 2);
				const vq_string name = env->top(1).to_vq_string();
				env->set_local(name, env->top(0));
				env->drop(2);
				break;
			}
			case 0x3D: // call function
			{
				need(env, 2);
				const as_value name = env->top(0);
				const int nargs = clamp_count(env, env->top(1).to_number(), 2);
				need(env, 2 + nargs);
				as_value func = name;
				if (name.is_string())
				{
					func = env->get_variable(name.to_vq_string(), with_stack);
					as_value ctor;
					if (as_object* object = func.to_object())
						if (object->get_ctor(&ctor))
							func = ctor;
					if (!func.is_function())
						log_error("error in call_function: '%s' is not a function\n", name.to_string());
				}
				const as_value result =
				    call_method(func, env, as_value(false), nargs, env->get_stack_size() - 3);
				env->drop(2 + nargs);
				env->push(result);
				break;
			}
			case 0x3E: // return
				need(env, 1);
				if (retval)
					*retval = env->top(0);
				env->drop(1);
				pc = stop_pc;
				continue;
			case 0x3F: // modulo
			{
				need(env, 2);
				const double t = env->top(0).to_number();
				const double s = env->top(1).to_number();
				if (t == 0)
					env->top(1).set_undefined();
				else
					env->top(1).set_double(std::fmod(s, t));
				env->drop(1);
				break;
			}
			case 0x40: // new object
			{
				need(env, 2);
				const as_value class_name = env->top(0);
				const int nargs = clamp_count(env, env->top(1).to_number(), 2);
				env->drop(2);
				need(env, nargs);
				const as_value ctor = env->get_variable(class_name.to_vq_string(), with_stack);
				as_value new_value;
				as_function* f = ctor.to_function();
				if (f && f->is(4))
				{
					const as_value this_value(false);
					fn_call fn(&new_value, nullptr, &this_value, env, nargs, env->get_stack_size() - 1);
					call_function(f, fn);
				}
				else if (f && f->is(5))
				{
					as_object* object = construct(f, env, nargs);
					new_value.set_as_object(object);
					object->set_ctor(ctor);
				}
				else
				{
					array<as_value> params;
					for (int i = 0; i < nargs; ++i)
						params.push_back(env->top(i));
					as_object* object = load_as_plugin(owner, class_name.to_vq_string(), params);
					if (object)
						new_value.set_as_object(object);
					else
						log_error("can't create object with unknown class '%s'\n", class_name.to_string());
				}
				if (as_object* object = new_value.to_object())
					if (owner)
						owner->set_alive(object);
				env->drop(nargs);
				env->push(new_value);
				break;
			}
			case 0x41: // define local 2
				need(env, 1);
				env->declare_local(env->top(0).to_vq_string());
				env->drop(1);
				break;
			case 0x42: // init array
			{
				as_value result;
				const as_value this_value(false);
				fn_call fn(&result, nullptr, &this_value, env, -1, -1);
				as_global_array_ctor(fn);
				env->push(result);
				break;
			}
			case 0x43: // init object
			{
				need(env, 1);
				const int count = clamp_count(env, env->top(0).to_number());
				env->drop(1);
				smart_ptr<as_object> object = new (swf::SMH_DEFAULT) as_object(owner);
				for (int i = 0; i < count && env->get_stack_size() > 0; ++i)
				{
					need(env, 2);
					const as_value value = env->top(0);
					object->builtin_member(vq_stringi(env->top(1).to_vq_string()), value);
					env->drop(2);
				}
				env->push(as_value(object.get_ptr()));
				break;
			}
			case 0x44: // typeof
			{
				need(env, 1);
				const char* name = env->top(0)._typeof();
				env->top(0).set_string(name ? name : "");
				break;
			}
			case 0x46: // enumerate
			{
				need(env, 1);
				const vq_string name = env->top(0).to_vq_string();
				env->drop(1);
				const as_value variable = env->get_variable(name, with_stack);
				enumerate(env, variable.to_object());
				break;
			}
			case 0x47: // add 2
			{
				need(env, 2);
				as_value& t = env->top(0);
				as_value& s = env->top(1);
				if (t.is_string() || s.is_string())
				{
					vq_string text(s.to_string());
					text += t.to_string();
					s.set_vq_string(text);
				}
				else
					s.set_double(s.to_number() + t.to_number());
				env->drop(1);
				break;
			}
			case 0x48: // less 2
			case 0x67: // greater
			{
				need(env, 2);
				bool r;
				if (env->top(1).is_string())
				{
					const int c = compare_text(env->top(1), env->top(0));
					r = action_id == 0x48 ? c < 0 : c > 0;
				}
				else
				{
					const double s = env->top(1).to_number();
					const double t = env->top(0).to_number();
					r = action_id == 0x48 ? s < t : s > t;
				}
				env->top(1).set_bool(r);
				env->drop(1);
				break;
			}
			case 0x4A: // to number
				need(env, 1);
				env->top(0).set_double(env->top(0).to_number());
				break;
			case 0x4B: // to string
				need(env, 1);
				env->top(0).set_vq_string(env->top(0).to_vq_string());
				break;
			case 0x4C: // push duplicate
			{
				need(env, 1);
				const as_value top = env->top(0);
				env->push(top);
				break;
			}
			case 0x4D: // swap
			{
				need(env, 2);
				const as_value t = env->top(0);
				env->top(0) = env->top(1);
				env->top(1) = t;
				break;
			}
			case 0x4E: // get member
			{
				need(env, 2);
				const as_value name_value = env->top(0);
				const vq_stringi name(name_value.to_vq_string());
				as_value subject = env->top(1);
				as_value result;
				if (as_object* object = subject.to_object())
				{
					if (!object->get_member(name, &result))
					{
						as_value resolve;
						if (object->get_member("__resolve", &resolve) && resolve.is_function())
						{
							env->push(name_value);
							result = call_method(resolve, env, subject, 1, env->get_stack_size() - 1);
							env->drop(1);
						}
					}
				}
				else if (subject.get_member(name, &result) && result.is_property())
				{
					as_value read;
					result.get_property(subject, &read);
					result = read;
				}
				env->top(1) = result;
				env->drop(1);
				break;
			}
			case 0x4F: // set member
			{
				need(env, 3);
				const as_value object_value = env->top(2);
				if (as_object* object = object_value.to_object())
				{
					const as_value value = env->top(0);
					object->set_member(vq_stringi(env->top(1).to_vq_string()), value);
				}
				env->drop(3);
				break;
			}
			case 0x50: // increment
				need(env, 1);
				env->top(0).set_double(env->top(0).to_number() + 1);
				break;
			case 0x51: // decrement
				need(env, 1);
				env->top(0).set_double(env->top(0).to_number() - 1);
				break;
			case 0x52: // call method
			{
				need(env, 3);
				const as_value name = env->top(0);
				const as_value object_value = env->top(1);
				const int nargs = clamp_count(env, env->top(2).to_number(), 3);
				need(env, 3 + nargs);
				const int first_arg = env->get_stack_size() - 4;
				as_value result;
				as_value method;
				const vq_string& method_name = name.to_vq_string();
				if (object_value.get_member(method_name, &method))
					result = call_method(method, env, object_value, nargs, first_arg);
				else if (method_name.size() == 0 || method_name == "undefined")
				{
					as_object* object = object_value.to_object();
					as_value ctor;
					if (object && object->get_instance())
					{
						if (object->get_ctor(&ctor))
						{
							object->create_proto(ctor);
							result = call_method(ctor, env, object_value, nargs, first_arg);
						}
					}
					else
						log_error("error: call_method can't call constructor 0x%p.%s\n", static_cast<void*>(object),
						          method_name.c_str());
				}
				else
					log_error("error: can't find method %s\n", method_name.c_str());
				env->drop(3 + nargs);
				env->push(result);
				break;
			}
			case 0x53: // new method
			{
				need(env, 3);
				const as_value method_value = env->top(0);
				const as_value object_value = env->top(1);
				const int nargs = clamp_count(env, env->top(2).to_number(), 3);
				env->drop(3);
				need(env, nargs);
				as_function* f = method_value.to_function();
				as_value member;
				if (!f)
				{
					as_object* object = object_value.to_object();
					if (object && object->get_member(vq_stringi(method_value.to_vq_string()), &member))
						f = member.to_function();
				}
				as_value new_value;
				if (f && f->is(4))
				{
					as_value result;
					const as_value this_value(false);
					fn_call fn(&result, nullptr, &this_value, env, nargs, env->get_stack_size() - 1);
					call_function(f, fn);
					new_value.set_as_object(result.to_object());
				}
				else if (f && f->is(5))
					new_value.set_as_object(construct(f, env, nargs));
				else
					new_value.set_null();
				if (as_object* object = new_value.to_object())
					if (owner)
						owner->set_alive(object);
				env->drop(nargs);
				env->push(new_value);
				break;
			}
			case 0x54: // instance of
			{
				need(env, 2);
				const bool r = env->top(1).is_instance_of(env->top(0).to_function());
				env->top(1).set_bool(r);
				env->drop(1);
				break;
			}
			case 0x55: // enumerate 2
			{
				need(env, 1);
				const as_value object = env->pop();
				enumerate(env, object.to_object());
				break;
			}
			case 0x60: // bit and
			case 0x61: // bit or
			case 0x62: // bit xor
			case 0x63: // shift left
			case 0x64: // shift right
			{
				need(env, 2);
				const int32_t s = to_int32(env->top(1).to_number());
				const int32_t t = to_int32(env->top(0).to_number());
				const int count = t & 0xFF;
				int32_t r = 0;
				if (action_id == 0x60)
					r = s & t;
				else if (action_id == 0x61)
					r = s | t;
				else if (action_id == 0x62)
					r = s ^ t;
				else if (action_id == 0x63)
					r = count >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(s) << count);
				else
					r = count >= 32 ? (s < 0 ? -1 : 0) : (s >> count);
				env->top(1).set_double(r);
				env->drop(1);
				break;
			}
			case 0x65: // unsigned shift right
			{
				need(env, 2);
				const uint32_t s = to_uint32(env->top(1).to_number());
				const int count = to_int32(env->top(0).to_number()) & 0xFF;
				const uint32_t r = count >= 32 ? 0 : s >> count;
				env->top(1).set_double(static_cast<int32_t>(r));
				env->drop(1);
				break;
			}
			case 0x69: // extends
			{
				need(env, 2);
				const as_value super_value = env->top(0);
				const as_value sub_value = env->top(1);
				as_object* super_object = super_value.to_object();
				as_object* sub_object = sub_value.to_object();
				// without both objects there is nothing to link
				if (super_object && sub_object)
				{
					as_value prototype;
					super_object->get_member("prototype", &prototype);
					smart_ptr<as_object> proto = new (swf::SMH_DEFAULT) as_object(owner);
					proto->set_proto(prototype.to_object());
					proto->set_ctor(super_value);
					sub_object->set_member("prototype", as_value(proto.get_ptr()));
				}
				env->drop(2);
				break;
			}
			default:
				break;
			}
			pc += 1;
			continue;
		}

		// long actions
		if (pc + 3 > stop_pc)
		{
			log_error("error: action record at %d runs past the end of its block\n", pc);
			break;
		}
		const int record_length = read_u16(code + pc + 1);
		const int next_pc = pc + 3 + record_length;
		if (next_pc > stop_pc)
		{
			log_error("error: action record at %d runs past the end of its block\n", pc);
			break;
		}
		const unsigned char* data = code + pc + 3;
		const unsigned char* data_end = code + next_pc;
		switch (action_id)
		{
		case 0x81: // goto frame
			if (record_length >= 2)
				if (character* t = env->get_target())
					t->goto_frame(read_u16(data));
			break;
		case 0x83: // get url
		{
			const int url_length = string_in(data, data_end);
			const int target_length = url_length >= 0 ? string_in(data + url_length + 1, data_end) : -1;
			if (target_length < 0)
			{
				log_error("error: GetURL record at %d is cut short\n", pc);
				break;
			}
			const char* url = reinterpret_cast<const char*>(data);
			const char* target_text = url + url_length + 1;
			if (std::strncmp(url, "FSCommand:", 10) == 0)
			{
				if (fscommand_callback callback = get_fscommand_callback())
				{
					character* t = env->get_target();
					callback(t ? t->get_root_movie() : nullptr, url + 10, target_text);
				}
			}
			else
				env->load_file(url, as_value(target_text));
			break;
		}
		case 0x87: // store register
		{
			if (record_length < 1)
				break;
			const int reg = data[0];
			need(env, 1);
			if (is_function2)
				env->set_register(reg, env->top(0));
			else if (reg < 4)
				env->m_global_register[reg] = env->top(0);
			else
				log_error("store_register[%d] -- register out of bounds!", reg);
			break;
		}
		case 0x88: // constant pool
			process_decl_dict(pc, next_pc);
			break;
		case 0x8B: // set target
		{
			const int name_length = string_in(data, data_end);
			if (name_length < 0)
				break;
			as_value target(reinterpret_cast<const char*>(data));
			env->set_target(target, entry_target.get_ptr());
			break;
		}
		case 0x8C: // go to label
			if (string_in(data, data_end) >= 0)
				if (character* t = env->get_target())
					t->goto_labeled_frame(reinterpret_cast<const char*>(data));
			break;
		case 0x8D: // wait for frame 2
			need(env, 1);
			env->drop(1);
			break;
		case 0x8E: // define function 2
		case 0x9B: // define function
		{
			const unsigned char* p = data;
			const int name_length = string_in(p, data_end);
			bool ok = name_length >= 0;
			const char* name = reinterpret_cast<const char*>(p);
			p += name_length + 1;
			int nparams = 0;
			int register_count = 0;
			int flags = 0;
			if (ok && p + 2 <= data_end)
			{
				nparams = read_u16(p);
				p += 2;
			}
			else
				ok = false;
			if (ok && action_id == 0x8E)
			{
				if (p + 3 <= data_end)
				{
					register_count = p[0];
					flags = read_u16(p + 1);
					p += 3;
				}
				else
					ok = false;
			}
			array<as_s_function::arg_spec> params;
			for (int i = 0; ok && i < nparams; ++i)
			{
				as_s_function::arg_spec param;
				if (action_id == 0x8E)
				{
					if (p >= data_end)
					{
						ok = false;
						break;
					}
					param.m_register = *p++;
				}
				const int length = string_in(p, data_end);
				if (length < 0)
				{
					ok = false;
					break;
				}
				param.m_name = reinterpret_cast<const char*>(p);
				p += length + 1;
				params.push_back(param);
			}
			if (!ok || p + 2 > data_end)
			{
				log_error("error: function definition at %d is cut short\n", pc);
				pc = stop_pc;
				continue;
			}
			const int code_size = read_u16(p);
			as_value existing;
			if (name[0] && env->get_member(vq_stringi(name), &existing))
			{
				as_object* object = existing.to_object();
				if (object && object->is(5))
				{
					as_s_function* f = static_cast<as_s_function*>(object);
					if (f->get_action_buffer().shares_code_with(*this) && f->get_start_pc() == next_pc)
					{
						pc = next_pc + code_size;
						continue;
					}
				}
			}
			smart_ptr<as_s_function> f = new (swf::SMH_DEFAULT) as_s_function(owner, this, next_pc, with_stack);
			f->set_target(env->get_target());
			for (int i = 0; i < params.size(); ++i)
				f->add_arg(params[i].m_register, params[i].m_name);
			f->set_length(code_size);
			if (action_id == 0x8E)
			{
				f->set_is_function2(true);
				f->set_local_register_count(static_cast<uint8_t>(register_count));
				f->set_function2_flags(static_cast<uint16_t>(flags));
			}
			if (name[0])
				env->set_member(vq_stringi(name), as_value(f.get_ptr()));
			else
				env->push(as_value(f.get_ptr()));
			pc = next_pc + code_size;
			continue;
		}
		case 0x94: // with
		{
			need(env, 1);
			if (with_stack.size() < kMaxWithStack && record_length >= 2)
				with_stack.push_back(with_stack_entry(env->top(0).to_object(), next_pc + read_u16(data)));
			env->drop(1);
			break;
		}
		case 0x96: // push
		{
			const unsigned char* p = data;
			while (p < data_end)
			{
				const int type = *p++;
				const int left = static_cast<int>(data_end - p);
				bool fits = true;
				switch (type)
				{
				case 0:
				{
					const int length = string_in(p, data_end);
					if (length < 0)
					{
						fits = false;
						break;
					}
					env->push(as_value(reinterpret_cast<const char*>(p)));
					p += length + 1;
					break;
				}
				case 1:
					if (left < 4)
					{
						fits = false;
						break;
					}
					{
						env->push(as_value(ruv::core::ByteReader(p, 4).f32()));
						p += 4;
					}
					break;
				case 2:
					env->push(as_value(static_cast<as_object*>(nullptr)));
					break;
				case 3:
					env->push(as_value());
					break;
				case 4:
					if (left < 1)
					{
						fits = false;
						break;
					}
					{
						const int reg = *p++;
						if (is_function2)
						{
							if (env->register_in_window(reg))
								env->push(*env->get_register(reg));
							else
							{
								log_error("push register[%d] -- register out of bounds!\n", reg);
								env->push(as_value());
							}
						}
						else if (reg < 4)
							env->push(env->m_global_register[reg]);
						else
						{
							log_error("push register[%d] -- register out of bounds!\n", reg);
							env->push(as_value());
						}
					}
					break;
				case 5:
					if (left < 1)
					{
						fits = false;
						break;
					}
					env->push(as_value(*p++ != 0));
					break;
				case 6:
					if (left < 8)
					{
						fits = false;
						break;
					}
					{
						// the high half comes first, each half little-endian
						ruv::core::ByteReader halves(p, 8);
						const uint64_t hi = halves.le32();
						const uint64_t bits = (hi << 32) | halves.le32();
						double d;
						std::memcpy(&d, &bits, 8);
						env->push(as_value(d));
						p += 8;
					}
					break;
				case 7:
					if (left < 4)
					{
						fits = false;
						break;
					}
					{
						env->push(as_value(static_cast<int>(static_cast<int32_t>(ruv::core::ByteReader(p, 4).le32()))));
						p += 4;
					}
					break;
				case 8:
				case 9:
				{
					const int size = type == 8 ? 1 : 2;
					if (left < size)
					{
						fits = false;
						break;
					}
					const int index = type == 8 ? p[0] : read_u16(p);
					p += size;
					if (index < dictionary.size())
						env->push(as_value(&dictionary[index]));
					else
					{
						log_error("error: dict_lookup(%d) is out of bounds!\n", index);
						env->push(as_value(0));
					}
					break;
				}
				default:
					break;
				}
				if (!fits)
				{
					log_error("error: push item at %d runs past its record\n", static_cast<int>(p - code));
					break;
				}
			}
			break;
		}
		case 0x99: // jump
			if (record_length >= 2)
			{
				const int target = next_pc + read_s16(data);
				if (target < 0)
				{
					log_error("branch to offset %d -- this section only runs to %d\n", target, stop_pc);
					pc = stop_pc;
					continue;
				}
				pc = target;
				continue;
			}
			break;
		case 0x9A: // get url 2
		{
			need(env, 2);
			const as_value url_value = env->top(1);
			const as_value target_value = env->top(0);
			env->drop(2);
			const char* url = url_value.to_string();
			if (std::strncmp(url, "FSCommand:", 10) == 0)
			{
				if (fscommand_callback callback = get_fscommand_callback())
				{
					character* t = env->get_target();
					callback(t ? t->get_root_movie() : nullptr, url + 10, target_value.to_string());
				}
			}
			else
				env->load_file(url, target_value);
			break;
		}
		case 0x9D: // if
		{
			need(env, 1);
			const bool condition = env->top(0).to_bool();
			env->drop(1);
			if (condition && record_length >= 2)
			{
				const int target = next_pc + read_s16(data);
				if (target > stop_pc || target < 0)
				{
					log_error("branch to offset %d -- this section only runs to %d\n", target, stop_pc);
					pc = stop_pc;
					continue;
				}
				pc = target;
				continue;
			}
			break;
		}
		case 0x9E: // call
		{
			need(env, 1);
			const as_value frame = env->top(0);
			if (character* t = env->get_target())
				t->call_frame_actions(frame);
			env->drop(1);
			break;
		}
		case 0x9F: // goto frame 2
		{
			need(env, 1);
			const as_value frame = env->top(0);
			env->drop(1);
			if (record_length < 1)
				break;
			const int state = data[0] ? 0 : 1;
			character* t = env->get_target();
			if (!t)
				break;
			smart_ptr<character> hold(t);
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
			break;
		}
		default:
			break;
		}
		pc = next_pc;
	}
	env->set_target(entry_target.get_ptr());
}

} // namespace vqswf
