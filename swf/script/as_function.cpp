#include "swf/script/as_function.h"

#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_array.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/script_limits.h"

#include <cstdio>
#include <cstring>

namespace vqswf
{

namespace
{
int s_call_depth = 0;
bool s_call_depth_logged = false;
} // namespace

as_function::as_function(player* owner)
    : as_object(owner)
{
}

const char* as_function::to_string()
{
	static char s_buffer[50];
	std::snprintf(s_buffer, sizeof(s_buffer), "<function 0x%p>", static_cast<void*>(this));
	return s_buffer;
}

as_c_function::as_c_function(player* owner, as_c_function_ptr func)
    : as_function(owner), m_func(func)
{
	builtin_member("prototype", as_value(new (swf::SMH_DEFAULT) as_object(owner)));
}

void as_c_function::operator()(const fn_call& fn)
{
	if (m_func)
		m_func(fn);
}

as_s_function::as_s_function(player* owner, const action_buffer* actions, int start,
                             const array<with_stack_entry>& with_stack)
    : as_function(owner), m_with_stack(with_stack), m_start_pc(start)
{
	if (actions)
		m_action_buffer = *actions;
	m_instance = this;
	if (owner)
		builtin_member("prototype", owner->get_function_prototype());
}

as_s_function::~as_s_function()
{
	// functions defined inside With blocks over each other can link a long list
	array<as_value> held;
	for (int i = 0; i < m_with_stack.size(); ++i)
		held.push_back(as_value(m_with_stack[i].m_object.get_ptr()));
	m_with_stack.resize(0);
	release_values(held.data(), held.size());
}

void as_s_function::held_objects(as_object* cut, array<as_object*>& found)
{
	as_object::held_objects(cut, found);
	// the With scopes it was defined in
	for (int i = 0; i < m_with_stack.size(); ++i)
		if (as_object* object = m_with_stack[i].m_object.get_ptr())
		{
			if (object == cut)
				m_with_stack[i].m_object = nullptr;
			else
				found.push_back(object);
		}
}

void as_s_function::set_target(character* target) { m_target = target; }

void as_s_function::add_arg(int reg, const vq_string& name)
{
	arg_spec arg;
	arg.m_register = reg;
	arg.m_name = name;
	m_args.push_back(arg);
}

bool as_s_function::get_member(const vq_stringi& name, as_value* value)
{
	if (get_builtin(5, name, value))
		return true;
	return as_object::get_member(name, value);
}

void as_s_function::operator()(const fn_call& fn)
{
	// call_function, the one caller, holds the function for the call
	as_object* target = m_target.get_ptr();

	as_environment* env = fn.env;
	if (fn.this_ptr)
		if (as_environment* own = fn.this_ptr->get_environment())
			env = own;

	const uint16_t flags = m_is_function2 ? m_function2_flags : 0;
	// a DefineFunction2 body that neither preloads "this" nor names it never sees it
	const bool wants_this = !m_is_function2 || (flags & 0x0001) || !(flags & 0x0002);
	as_object* this_ptr = fn.this_ptr;
	if (!wants_this)
		this_ptr = nullptr;
	else if (!this_ptr)
		this_ptr = env ? env->get_target() : nullptr;
	else if (as_object* instance = this_ptr->get_instance())
		this_ptr = instance;
	smart_ptr<as_object> hold_this(this_ptr);

	// a run in the target's environment holds the target, which owns it; the
	// target is only ever set from a character (set_target), so no type test
	smart_ptr<as_object> hold_target;
	if (target && static_cast<character*>(target)->get_depth() != 0)
		if (as_environment* own = target->get_environment())
		{
			env = own;
			hold_target = target;
		}
	if (!env)
		return;

	const int local_count = env->get_local_frame_count();
	// the arguments are copied into locals, registers and "arguments"
	const int nargs = fn.nargs > 0 ? fn.nargs : 0;
	if (nargs > 0)
		script_run::spend(nargs);
	env->add_barrier();

	const int nparams = m_args.size();
	const int passed = nargs < nparams ? nargs : nparams;
	int previous_window = 0;
	const int window = m_local_register_count + 1;
	if (!m_is_function2)
	{
		for (int k = 0; k < passed; ++k)
			env->add_local(m_args[k].m_name, fn.arg(k));
		env->set_local("this", as_value(this_ptr));
		if (fn.this_ptr)
			env->add_local("super", as_value(fn.this_ptr->get_proto()));
	}
	else
	{
		previous_window = env->open_register_window(window);
		for (int k = 0; k < passed; ++k)
		{
			const int r = m_args[k].m_register;
			if (r == 0)
				env->add_local(m_args[k].m_name, fn.arg(k));
			else if (as_value* slot = env->register_slot(r))
				*slot = fn.arg(k);
			else
				env->set_register(r, fn.arg(k)); // logs the register outside the window
		}
		int r = 1;
		if (flags & 0x0001)
		{
			env->set_register(1, as_value(this_ptr));
			r = 2;
		}
		if (!(flags & 0x0002))
			env->add_local("this", as_value(this_ptr));
		smart_ptr<as_array> arguments;
		if ((flags & 0x000C) != 0x0008)
		{
			arguments = new (swf::SMH_DEFAULT) as_array(env->get_player());
			for (int k = 0; k < nargs; ++k)
				arguments->push(fn.arg(k));
		}
		if (flags & 0x0004)
			env->set_register(r++, as_value(arguments.get_ptr()));
		if (!(flags & 0x0008))
			env->add_local("arguments", as_value(arguments.get_ptr()));
		// without a this object "super" is null; made only when the body asks for it
		if ((flags & 0x0010) || !(flags & 0x0020))
		{
			const as_value super_value(fn.this_ptr ? fn.this_ptr->get_proto() : nullptr);
			if (flags & 0x0010)
				env->set_register(r++, super_value);
			if (!(flags & 0x0020))
				env->add_local("super", super_value);
		}
		if (flags & 0x01C0)
		{
			if (flags & 0x0040)
			{
				root* rt = env->get_root();
				env->set_register(r++, as_value(rt ? rt->get_root_movie() : nullptr));
			}
			if (flags & 0x0080)
				env->set_register(r++, env->get_variable("_parent", array<with_stack_entry>()));
			if (flags & 0x0100)
				env->set_register(r, as_value(get_global()));
		}
	}

	const int stack_size = env->get_stack_size();
	m_action_buffer.execute(env, m_start_pc, m_length, fn.result, m_with_stack, m_is_function2);
	if (env->get_stack_size() != stack_size)
		env->set_stack_size(stack_size);
	env->set_local_frame_count(local_count);
	if (m_is_function2)
		env->close_register_window(window, previous_window);
}

void as_s_function_call(const fn_call& fn)
{
	if (fn.nargs <= 0 || !fn.this_ptr)
		return;
	as_object* func = fn.this_ptr->get_instance();
	if (!func)
		return;
	smart_ptr<as_object> hold(func);
	as_environment env(fn.get_player());
	int count = 0;
	if (fn.nargs >= 2)
	{
		env.push(fn.arg(1));
		count = 1;
	}
	const as_value this_value(fn.arg(0).to_object());
	const as_value result = call_method(as_value(func), &env, this_value, count, env.get_stack_size() - 1);
	if (fn.result)
		*fn.result = result;
}

void call_function(as_function* func, const fn_call& fn)
{
	if (!func)
		return;
	// a getter reading itself or a recursion without end must not take the stack
	if (s_call_depth >= kMaxCallDepth)
	{
		if (!s_call_depth_logged)
		{
			log_error("error: script calls nest deeper than %d; call refused\n", kMaxCallDepth);
			s_call_depth_logged = true;
		}
		return;
	}
	smart_ptr<as_function> hold(func);
	++s_call_depth;
	(*func)(fn);
	if (--s_call_depth == 0)
		s_call_depth_logged = false;
}

as_value call_method(const as_value& func, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index)
{
	as_value result;
	as_function* f = func.to_function();
	if (!f)
		return result;
	fn_call fn(&result, this_value.to_object(), &this_value, env, nargs, first_arg_bottom_index);
	call_function(f, fn);
	return result;
}

const char* call_method_parsed(as_environment* env, as_object* this_ptr, const char* method_name,
                               const char* method_arg_fmt, va_list args)
{
	static vq_string s_result;
	if (!env || !method_name || !method_arg_fmt)
	{
		s_result = "undefined";
		return s_result.c_str();
	}
	const int start = env->get_stack_size();
	for (const char* p = method_arg_fmt; *p;)
	{
		const char c = *p;
		if (c == ' ' || c == '\t' || c == ',')
		{
			++p;
			continue;
		}
		if (c != '%')
		{
			log_error("call_method_parsed('%s','%s') -- invalid char '%c'\n", method_name, method_arg_fmt, c);
			++p;
			continue;
		}
		const char d = p[1];
		if (d == 'd')
		{
			env->push(as_value(va_arg(args, int)));
			p += 2;
		}
		else if (d == 'f')
		{
			env->push(as_value(va_arg(args, double)));
			p += 2;
		}
		else if (d == 's')
		{
			env->push(as_value(va_arg(args, const char*)));
			p += 2;
		}
		else if (d == 'l')
		{
			if (p[2] == 's')
			{
				env->push(as_value(va_arg(args, const wchar_t*)));
				p += 3;
			}
			else
			{
				log_error("call_method_parsed('%s','%s') -- invalid fmt '%%l%c'\n", method_name, method_arg_fmt, p[2]);
				p += p[2] ? 3 : 2;
			}
		}
		else
		{
			log_error("call_method_parsed('%s','%s') -- invalid fmt '%%%c'\n", method_name, method_arg_fmt, d);
			p += d ? 2 : 1;
		}
	}
	const int n = env->get_stack_size() - start;
	const as_value method = env->get_variable(method_name, array<with_stack_entry>());
	for (int i = 0, j = n - 1; i < j; ++i, --j)
	{
		as_value t = env->bottom(start + i);
		env->bottom(start + i) = env->bottom(start + j);
		env->bottom(start + j) = t;
	}
	const as_value result = call_method(method, env, as_value(this_ptr), n, env->get_stack_size() - 1);
	env->set_stack_size(start);
	s_result = result.to_vq_string();
	return s_result.c_str();
}

vq_string call_method(as_environment* env, as_object* this_ptr, const char* method_name, const as_value* args,
                      int nargs)
{
	if (!env || !method_name)
		return vq_string("undefined");
	const int start = env->get_stack_size();
	for (int i = nargs - 1; i >= 0; --i)
		env->push(args[i]);
	const as_value method = env->get_variable(method_name, array<with_stack_entry>());
	const as_value result =
	    call_method(method, env, as_value(this_ptr), nargs > 0 ? nargs : 0, env->get_stack_size() - 1);
	env->set_stack_size(start);
	return result.to_vq_string();
}

} // namespace vqswf
