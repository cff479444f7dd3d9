// Actions on functions: definitions, calls of functions and methods, and
// constructions with new.

#include "swf/base/vqswf_log.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/script/action_buffer.h"
#include "swf/script/action_context.h"
#include "swf/script/as_function.h"

namespace vqswf
{

namespace
{
// Constructs with a script function: a new object whose prototype copies the
// function's, then the function runs with it as this.
smart_ptr<as_object> construct(as_function* ctor, as_environment* env, int nargs)
{
	smart_ptr<as_object> object = new (swf::SMH_DEFAULT) as_object(env->get_player());
	as_object* proto = object->create_proto(as_value(ctor));
	proto->set_instance(object.get_ptr());
	call_method(as_value(ctor), env, as_value(object.get_ptr()), nargs, env->get_stack_size() - 1);
	return object;
}

// Runs a native constructor on the n values on top of the stack; its result.
as_value construct_native(as_function* ctor, as_environment* env, int nargs)
{
	as_value result;
	const as_value this_value(false);
	fn_call fn(&result, nullptr, &this_value, env, nargs, env->get_stack_size() - 1);
	call_function(ctor, fn);
	return result;
}

// The function CallFunction calls for a value found by name: its
// constructor when it has one, else the value itself when it is a function.
as_function* function_of(const as_value& value)
{
	if (as_object* object = value.to_object())
		if (as_function* ctor = object->get_ctor_function())
			return ctor;
	return value.to_function();
}

// The cache of the CallFunction record being performed, when the block's
// decoding gave it one.
member_cache* callee_cache(const action_context& cx)
{
	const decoded_block* decoded = cx.decoded;
	if (!decoded || cx.pc >= decoded->m_records.size())
		return nullptr;
	const int index = decoded->m_records[cx.pc].first_item;
	return index >= 0 ? &decoded->m_callees[index] : nullptr;
}

void call_function_action(action_context& cx)
{
	need(cx.env, 2);
	as_environment* env = cx.env;
	// a name is looked up; any other value is called as it is
	const bool by_name = env->top(0).is_string();
	// the name's text is copied before anything can run a script and move the
	// stack; reading a count that is a number runs none, and then the copy
	// waits for a lookup that may
	vq_stringi name;
	bool name_copied = by_name && env->top(1).get_type() != as_value::NUMBER;
	if (name_copied)
		name = env->top(0).string_text();
	// what is called is held from its lookup to the call, which holds it then
	as_value held;
	if (!by_name)
		held = env->top(0);
	const int nargs = clamp_count(env, operand_number(env, 1), 2);
	need(env, 2 + nargs);
	as_function* f = nullptr;
	if (!by_name)
		f = held.to_function();
	else
	{
		member_cache* cache = callee_cache(cx);
		const as_value* cached =
		    cache ? env->cached_plain_variable(*cache, name_copied ? name : env->top(0).string_text(), *cx.with_stack)
		          : nullptr;
		// a cached member is held by its table, and nothing runs before the call
		if (cached)
			f = function_of(*cached);
		else
		{
			if (!name_copied)
				name = env->top(0).string_text();
			name_copied = true;
			held = env->find_variable(name, *cx.with_stack);
			f = function_of(held);
			if (cache)
				env->fill_member_cache(*cache, name);
		}
	}
	as_value result;
	if (f)
	{
		const as_value this_value(false);
		fn_call fn(&result, nullptr, &this_value, env, nargs, env->get_stack_size() - 3);
		call_function(f, fn);
	}
	else if (by_name)
	{
		// a cached lookup ran no script: the name is still on the stack
		if (!name_copied)
			name = env->top(0).string_text();
		log_error("error in call_function: '%s' is not a function\n", name.c_str());
	}
	env->drop(2 + nargs);
	env->push(result);
}

void call_method_action(action_context& cx)
{
	need(cx.env, 3);
	as_environment* env = cx.env;
	const as_value name = operand(env, 0);
	const as_value object_value = operand(env, 1);
	const int nargs = clamp_count(env, operand_number(env, 2), 3);
	need(env, 3 + nargs);
	const int first_arg = env->get_stack_size() - 4;
	as_value result;
	as_value method;
	const vq_string method_name = name.to_vq_string();
	if (object_value.get_member(method_name, &method))
		result = call_method(method, env, object_value, nargs, first_arg);
	else if (method_name.size() == 0 || method_name == "undefined")
	{
		// the object itself is called, as its constructor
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
}

void new_object(action_context& cx)
{
	need(cx.env, 2);
	as_environment* env = cx.env;
	const as_value class_name = operand(env, 0);
	const int nargs = clamp_count(env, operand_number(env, 1), 2);
	env->drop(2);
	need(env, nargs);
	const as_value ctor = env->get_variable(class_name.to_vq_string(), *cx.with_stack);
	as_value new_value;
	as_function* f = ctor.to_function();
	if (cast_to<as_c_function>(f))
		new_value = construct_native(f, env, nargs);
	else if (cast_to<as_s_function>(f))
	{
		smart_ptr<as_object> object = construct(f, env, nargs);
		new_value.set_as_object(object.get_ptr());
		object->set_ctor(ctor);
	}
	else
	{
		array<as_value> params;
		for (int i = 0; i < nargs; ++i)
			params.push_back(env->top(i));
		as_object* object = action_buffer::load_as_plugin(cx.owner, class_name.to_vq_string(), params);
		if (object)
			new_value.set_as_object(object);
		else
			log_error("can't create object with unknown class '%s'\n", class_name.to_string());
	}
	if (as_object* object = new_value.to_object())
		if (cx.owner)
			cx.owner->set_alive(object);
	env->drop(nargs);
	env->push(new_value);
}

void new_method(action_context& cx)
{
	need(cx.env, 3);
	as_environment* env = cx.env;
	const as_value method_value = operand(env, 0);
	const as_value object_value = operand(env, 1);
	const int nargs = clamp_count(env, operand_number(env, 2), 3);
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
	if (cast_to<as_c_function>(f))
		new_value.set_as_object(construct_native(f, env, nargs).to_object());
	else if (cast_to<as_s_function>(f))
		new_value.set_as_object(construct(f, env, nargs).get_ptr());
	else
		new_value.set_null();
	if (as_object* object = new_value.to_object())
		if (cx.owner)
			cx.owner->set_alive(object);
	env->drop(nargs);
	env->push(new_value);
}

// DefineFunction and DefineFunction2: the function becomes a member of the
// target (or is pushed when it has no name) and the run skips its body.
void define_function(action_context& cx)
{
	const bool function2 = cx.code == ACTION_DEFINE_FUNCTION2;
	const unsigned char* p = cx.data;
	const unsigned char* const end = cx.data_end;
	const int name_length = string_in(p, end);
	bool ok = name_length >= 0;
	const char* name = reinterpret_cast<const char*>(p);
	p += name_length + 1;
	int nparams = 0;
	int register_count = 0;
	int flags = 0;
	if (ok && p + 2 <= end)
	{
		nparams = read_u16(p);
		p += 2;
	}
	else
		ok = false;
	if (ok && function2)
	{
		if (p + 3 <= end)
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
		if (function2)
		{
			if (p >= end)
			{
				ok = false;
				break;
			}
			param.m_register = *p++;
		}
		const int length = string_in(p, end);
		if (length < 0)
		{
			ok = false;
			break;
		}
		param.m_name = reinterpret_cast<const char*>(p);
		p += length + 1;
		params.push_back(param);
	}
	if (!ok || p + 2 > end)
	{
		log_error("error: function definition at %d is cut short\n", cx.pc);
		cx.next_pc = cx.stop_pc;
		return;
	}
	const int body_start = cx.next_pc;
	const int code_size = read_u16(p);
	cx.next_pc = body_start + code_size;

	as_environment* env = cx.env;
	as_value existing;
	// running the defining code again keeps the function already in place
	if (name[0] && env->get_member(vq_stringi(name), &existing))
	{
		as_s_function* f = cast_to<as_s_function>(existing.to_object());
		if (f && f->get_action_buffer().shares_code_with(*cx.block) && f->get_start_pc() == body_start)
			return;
	}
	smart_ptr<as_s_function> f =
	    new (swf::SMH_DEFAULT) as_s_function(cx.owner, cx.block, body_start, *cx.with_stack);
	f->set_target(env->get_target());
	for (int i = 0; i < params.size(); ++i)
		f->add_arg(params[i].m_register, params[i].m_name);
	f->set_length(code_size);
	if (function2)
	{
		f->set_is_function2(true);
		f->set_local_register_count(static_cast<uint8_t>(register_count));
		f->set_function2_flags(static_cast<uint16_t>(flags));
	}
	if (name[0])
		env->set_member(vq_stringi(name), as_value(f.get_ptr()));
	else
		env->push(as_value(f.get_ptr()));
}
} // namespace

void add_function_actions(action_handler* table)
{
	table[ACTION_DEFINE_FUNCTION] = define_function;
	table[ACTION_DEFINE_FUNCTION2] = define_function;
	table[ACTION_CALL_FUNCTION] = call_function_action;
	table[ACTION_CALL_METHOD] = call_method_action;
	table[ACTION_NEW_OBJECT] = new_object;
	table[ACTION_NEW_METHOD] = new_method;
}

} // namespace vqswf
