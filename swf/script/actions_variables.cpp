// Actions on variables and members: reading and writing them, locals,
// deleting, object and array literals, inheritance, type tests and
// enumeration.

#include "swf/builtins/as_array.h"
#include "swf/script/action_buffer.h"
#include "swf/script/action_context.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "swf/script/script_limits.h"

namespace vqswf
{

namespace
{
// the names pushed are as many actions' work
void enumerate(as_environment* env, as_object* object)
{
	const int before = env->get_stack_size();
	action_buffer::enumerate(env, object);
	script_run::spend(env->get_stack_size() - before);
}

void get_variable(action_context& cx)
{
	need(cx.env, 1);
	const vq_string name = operand_text(cx.env, 0);
	set_operand(cx.env, 0, cx.env->get_variable(name, *cx.with_stack));
}

void set_variable(action_context& cx)
{
	need(cx.env, 2);
	const vq_string name = operand_text(cx.env, 1);
	const as_value value = operand(cx.env, 0);
	cx.env->set_variable(name, value, *cx.with_stack);
	cx.env->drop(2);
}

void define_local(action_context& cx)
{
	need(cx.env, 2);
	const vq_string name = operand_text(cx.env, 1);
	const as_value value = operand(cx.env, 0);
	cx.env->set_local(name, value);
	cx.env->drop(2);
}

void declare_local(action_context& cx)
{
	need(cx.env, 1);
	cx.env->declare_local(operand_text(cx.env, 0));
	cx.env->drop(1);
}

void delete_member(action_context& cx)
{
	need(cx.env, 2);
	const vq_stringi name(operand_name(cx.env, 0));
	const as_value object_value = operand(cx.env, 1);
	as_object* object = object_value.to_object();
	bool deleted = false;
	as_value present;
	if (object && object->get_member(name, &present))
	{
		object->set_member(name, as_value());
		deleted = true;
	}
	cx.env->drop(1);
	cx.env->top(0).set_bool(deleted);
}

void delete_variable(action_context& cx)
{
	need(cx.env, 1);
	as_environment* env = cx.env;
	const vq_string name = operand_text(env, 0);
	bool deleted = false;
	if (!env->get_variable_raw(name, *cx.with_stack).is_undefined())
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
}

// A text name's key: a copy of the text (carrying its cached hash along).
inline vq_stringi variables_text_name(const as_value& v)
{
	vq_stringi name(v.to_vq_stringi());
	// copying a long text is work of its own
	if (const int work = name.size() >> 8)
		script_run::spend(work);
	return name;
}

// A member name from the stack: operand_name, with a text's copy made here.
inline vq_stringi variables_member_name(as_environment* env, int k)
{
	const as_value& v = env->top(k);
	if (!v.is_string())
		return operand_name(env, k);
	return variables_text_name(v);
}

// Writes a member read over stack value k: a plain value straight, a property
// through set_operand, which reads it.
inline void variables_store_result(as_environment* env, int k, const as_value& result)
{
	if (result.is_property())
		set_operand(env, k, result);
	else
		env->top(k) = result;
}

// A member the object lacks: the result of its __resolve function, when it
// has one, called on this_value with the name (a text name made again from the
// key, with the operand's flags; any other name as it was pushed).
void resolve_missing_member(as_environment* env, as_object* object, const as_value& this_value,
                            const vq_stringi& name, bool text_name, uint8_t name_flags, const as_value& name_value,
                            as_value* result)
{
	as_value resolve;
	if (!object->get_member("__resolve", &resolve) || !resolve.is_function())
		return;
	if (text_name)
	{
		as_value argument(static_cast<const vq_string&>(name));
		argument.set_flags(name_flags);
		env->push(argument);
	}
	else
		env->push(name_value);
	*result = call_method(resolve, env, this_value, 1, env->get_stack_size() - 1);
	env->drop(1);
}

// GetMember on an object by a name that is no owned text: the name's value is
// kept for __resolve.
__attribute__((noinline)) void get_object_member_by_value(as_environment* env, as_object* object)
{
	const smart_ptr<as_object> hold(object);
	const uint8_t name_flags = env->top(0).get_flags();
	const as_value name_value = env->top(0);
	const vq_stringi name(variables_member_name(env, 0));
	as_value result;
	if (!object->get_member(name, &result))
		resolve_missing_member(env, object, as_value(object), name, false, name_flags, name_value, &result);
	variables_store_result(env, 1, result);
	env->drop(1);
}

// GetMember on an object: the object is held, not copied into a value, and
// the name is taken as it is.
void get_object_member(as_environment* env, as_object* object)
{
	const as_value& top = env->top(0);
	if (top.get_type() != as_value::STRING)
	{
		get_object_member_by_value(env, object);
		return;
	}
	const smart_ptr<as_object> hold(object);
	const uint8_t name_flags = top.get_flags();
	// a text name is copied only into the key: __resolve, seldom called, gets a value
	// made again from it
	const vq_stringi name(variables_text_name(top));
	as_value result;
	if (!object->get_member(name, &result))
		resolve_missing_member(env, object, as_value(object), name, true, name_flags, as_value(), &result);
	variables_store_result(env, 1, result);
	env->drop(1);
}

void get_member(action_context& cx)
{
	need(cx.env, 2);
	as_environment* env = cx.env;
	// a name that is an object converts through a script, before the subject is read
	const as_value& name_operand = env->top(0);
	if (!name_operand.is_object() && !name_operand.is_property())
		if (as_object* object = env->top(1).to_object())
		{
			get_object_member(env, object);
			return;
		}
	// a text name is copied only into the key: __resolve, seldom called, gets a value
	// made again from it
	const as_value& top = env->top(0);
	const bool text_name = top.get_type() == as_value::STRING;
	const uint8_t name_flags = top.get_flags();
	const as_value name_value = text_name ? as_value() : top;
	const vq_stringi name(operand_name(env, 0));
	const as_value subject = operand(env, 1);
	as_value result;
	if (as_object* object = subject.to_object())
	{
		if (!object->get_member(name, &result))
			resolve_missing_member(env, object, subject, name, text_name, name_flags, name_value, &result);
	}
	else if (subject.get_member(name, &result) && result.is_property())
	{
		as_value read;
		result.get_property(subject, &read);
		result = read;
	}
	variables_store_result(env, 1, result);
	env->drop(1);
}

void set_member(action_context& cx)
{
	need(cx.env, 3);
	if (as_object* object = cx.env->top(2).to_object())
	{
		// held, not copied: the setter or watch may move the stack
		const smart_ptr<as_object> hold(object);
		const as_value value = operand(cx.env, 0);
		object->set_member(variables_member_name(cx.env, 1), value);
	}
	cx.env->drop(3);
}

void init_object(action_context& cx)
{
	need(cx.env, 1);
	as_environment* env = cx.env;
	const int count = clamp_count(env, operand_number(env, 0));
	env->drop(1);
	script_run::spend(count);
	smart_ptr<as_object> object = new (swf::SMH_DEFAULT) as_object(cx.owner);
	for (int i = 0; i < count && env->get_stack_size() > 0; ++i)
	{
		need(env, 2);
		const as_value value = operand(env, 0);
		object->builtin_member(operand_name(env, 1), value);
		env->drop(2);
	}
	env->push(as_value(object.get_ptr()));
}

void init_array(action_context& cx)
{
	as_value result;
	const as_value this_value(false);
	// with these counts the constructor takes its elements off the stack
	const int before = cx.env->get_stack_size();
	fn_call fn(&result, nullptr, &this_value, cx.env, -1, -1);
	as_global_array_ctor(fn);
	script_run::spend(before - cx.env->get_stack_size());
	cx.env->push(result);
}

void extends(action_context& cx)
{
	need(cx.env, 2);
	const as_value super_value = operand(cx.env, 0);
	const as_value sub_value = operand(cx.env, 1);
	as_object* super_object = super_value.to_object();
	as_object* sub_object = sub_value.to_object();
	// without both objects there is nothing to link
	if (super_object && sub_object)
	{
		as_value prototype;
		super_object->get_member("prototype", &prototype);
		smart_ptr<as_object> proto = new (swf::SMH_DEFAULT) as_object(cx.owner);
		proto->set_proto(prototype.to_object());
		proto->set_ctor(super_value);
		sub_object->set_member("prototype", as_value(proto.get_ptr()));
	}
	cx.env->drop(2);
}

void instance_of(action_context& cx)
{
	need(cx.env, 2);
	const as_value t = operand(cx.env, 0);
	const as_value s = operand(cx.env, 1);
	const bool r = s.is_instance_of(t.to_function());
	cx.env->top(1).set_bool(r);
	cx.env->drop(1);
}

void cast_op(action_context& cx)
{
	need(cx.env, 2);
	const as_value t = operand(cx.env, 0);
	const as_value s = operand(cx.env, 1);
	as_object* object = t.to_object();
	if (object && object->is_instance_of(s.to_function()))
		cx.env->top(1) = t;
	else
		cx.env->top(1).set_null();
	cx.env->drop(1);
}

void enumerate_variable(action_context& cx)
{
	need(cx.env, 1);
	const vq_string name = operand_text(cx.env, 0);
	cx.env->drop(1);
	const as_value variable = cx.env->get_variable(name, *cx.with_stack);
	enumerate(cx.env, variable.to_object());
}

void enumerate_object(action_context& cx)
{
	need(cx.env, 1);
	const as_value object = cx.env->pop();
	enumerate(cx.env, object.to_object());
}
} // namespace

void add_variable_actions(action_handler* table)
{
	table[ACTION_GET_VARIABLE] = get_variable;
	table[ACTION_SET_VARIABLE] = set_variable;
	table[ACTION_DEFINE_LOCAL] = define_local;
	table[ACTION_DEFINE_LOCAL2] = declare_local;
	table[ACTION_DELETE] = delete_member;
	table[ACTION_DELETE2] = delete_variable;
	table[ACTION_GET_MEMBER] = get_member;
	table[ACTION_SET_MEMBER] = set_member;
	table[ACTION_INIT_OBJECT] = init_object;
	table[ACTION_INIT_ARRAY] = init_array;
	table[ACTION_EXTENDS] = extends;
	table[ACTION_INSTANCE_OF] = instance_of;
	table[ACTION_CAST_OP] = cast_op;
	table[ACTION_ENUMERATE] = enumerate_variable;
	table[ACTION_ENUMERATE2] = enumerate_object;
}

} // namespace vqswf
