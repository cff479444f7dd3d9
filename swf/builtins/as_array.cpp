#include "swf/builtins/as_array.h"

#include "swf/playback/player.h"
#include "swf/script/as_environment.h"

#include <cstdio>
#include <cstdlib>

namespace vqswf
{

namespace
{
// an index from a script beyond this is an ordinary member: a length of
// billions would make toString run for ever
const int kMaxIndexedLength = 1 << 20;

// the index a member name stands for, or -1
int index_of(const char* name)
{
	if (!name[0] || (name[0] == '0' && name[1]))
		return -1;
	long value = 0;
	for (const char* p = name; *p; ++p)
	{
		if (*p < '0' || *p > '9')
			return -1;
		value = value * 10 + (*p - '0');
		if (value >= kMaxIndexedLength)
			return -1;
	}
	return static_cast<int>(value);
}

vq_stringi index_name(int index)
{
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%d", index);
	return vq_stringi(buffer);
}

as_array* this_array(const fn_call& fn)
{
	return fn.this_ptr && fn.this_ptr->is(15) ? static_cast<as_array*>(fn.this_ptr) : nullptr;
}

void as_array_push(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (!a)
		return;
	for (int i = 0; i < fn.nargs; ++i)
		a->push(fn.arg(i));
	if (fn.result)
		fn.result->set_int(a->size());
}

void as_array_pop(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (!a)
		return;
	as_value last = a->pop();
	if (fn.result)
		*fn.result = last;
}

void as_array_tostring(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (a && fn.result)
		fn.result->set_string(a->to_string());
}
} // namespace

as_array::as_array(player* owner)
    : as_object(owner)
{
}

const char* as_array::to_string()
{
	m_text = "";
	for (int i = 0; i < m_size; ++i)
	{
		if (i > 0)
			m_text += ",";
		as_value element = get(i);
		if (!element.is_undefined())
			m_text += element.to_string();
	}
	return m_text.c_str();
}

bool as_array::get_member(const vq_stringi& name, as_value* value)
{
	if (name == "length")
	{
		value->set_int(m_size);
		return true;
	}
	if (get_builtin(7, name, value))
		return true;
	return as_object::get_member(name, value);
}

bool as_array::set_member(const vq_stringi& name, const as_value& value)
{
	if (name == "length")
	{
		const double n = value.to_number();
		if (n >= 0 && n < kMaxIndexedLength)
		{
			const int size = static_cast<int>(n);
			for (int i = size; i < m_size; ++i)
				m_members.erase(index_name(i));
			m_size = size;
		}
		return true;
	}
	const int index = index_of(name.c_str());
	if (index >= m_size)
		m_size = index + 1;
	return as_object::set_member(name, value);
}

void as_array::push(const as_value& value)
{
	if (m_size < kMaxIndexedLength)
		set_member(index_name(m_size), value);
}

as_value as_array::pop()
{
	if (m_size == 0)
		return as_value();
	as_value last = get(m_size - 1);
	m_members.erase(index_name(m_size - 1));
	--m_size;
	return last;
}

as_value as_array::get(int index)
{
	as_value element;
	m_members.get(index_name(index), &element);
	return element;
}

void as_global_array_ctor(const fn_call& fn)
{
	player* p = fn.get_player();
	smart_ptr<as_array> a = new (swf::SMH_DEFAULT) as_array(p);
	if (fn.nargs == -1 && fn.first_arg_bottom_index == -1)
	{
		if (fn.env)
		{
			// the count comes from the byte code: no more than the stack holds
			const double wanted = fn.env->pop().to_number();
			const int available = fn.env->get_stack_size();
			int count = wanted > 0 ? (wanted < available ? static_cast<int>(wanted) : available) : 0;
			for (int i = 0; i < count; ++i)
				a->push(fn.env->pop());
		}
	}
	else if (fn.nargs == 1 && fn.arg(0).is_number())
	{
		const double n = fn.arg(0).to_number();
		a->set_member("length", as_value(n));
	}
	else
	{
		for (int i = 0; i < fn.nargs; ++i)
			a->push(fn.arg(i));
	}
	if (fn.result)
		fn.result->set_as_object(a.get_ptr());
}

void as_array_init_builtins()
{
	add_builtin(7, "push", as_value(as_array_push));
	add_builtin(7, "pop", as_value(as_array_pop));
	add_builtin(7, "toString", as_value(as_array_tostring));
}

} // namespace vqswf
