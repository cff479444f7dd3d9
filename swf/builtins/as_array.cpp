#include "swf/builtins/as_array.h"

#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/script_limits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vqswf
{

namespace
{
vq_stringi index_name(int index)
{
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%d", index);
	return vq_stringi(buffer);
}

as_array* this_array(const fn_call& fn) { return static_cast<as_array*>(this_of_class(fn, CLASS_AS_ARRAY)); }

// at most the array's element cap, with one log line when more were asked
int capped_count(double wanted, int available)
{
	int n = truncate_to_int(wanted);
	if (n > as_array::kMaxElements)
	{
		log_error("Array: %d elements asked, %d made\n", n, as_array::kMaxElements);
		n = as_array::kMaxElements;
	}
	return n < available ? n : available;
}

// arrays inside arrays converted at once: a script can nest them without end
int s_conversion_depth = 0;
const int kMaxConversionDepth = 256;
// elements met by the outermost conversion in progress, nested ones included
int64_t s_converted_elements = 0;
const int64_t kMaxConvertedElements = 1 << 20;
} // namespace

as_array::as_array(player* owner)
    : as_object(owner)
{
	m_ctor.set_as_c_function(as_global_array_ctor);
}

int as_array::size() const
{
	int count = 0;
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		if (!(it->second.get_flags() & as_value::DONT_ENUM))
			++count;
	// counting is a pass over the elements: a script pushing in a loop pays for it
	script_run::spend(m_members.size() >> 4);
	return count;
}

const char* as_array::to_string()
{
	if (m_converting || s_conversion_depth >= kMaxConversionDepth)
		return "";
	// An array held many times over inside others is converted each time it is
	// met, so a few nested arrays can ask for more conversions than there are
	// atoms: a run pays for each nested conversion, and one outermost conversion,
	// in a run or not, converts a bounded number of elements; the rest read as empty.
	if (s_conversion_depth == 0)
		s_converted_elements = 0;
	else if (!script_run::spend(1))
		return "";
	if (s_converted_elements >= kMaxConvertedElements)
		return "";
	smart_ptr<as_object> hold(this);
	m_converting = true;
	++s_conversion_depth;
	// like counting, converting is a pass over the elements (and a sort): a
	// script doing arithmetic on a long array in a loop pays for it
	script_run::spend(m_members.size() >> 4);
	// copies: a getter read below may change the table
	std::vector<vq_stringi> names;
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		if (!(it->second.get_flags() & as_value::DONT_ENUM))
			names.push_back(it->first);
	s_converted_elements += 1 + static_cast<int64_t>(names.size());
	// the names are distinct, so any sort gives the exchange sort's order
	std::sort(names.begin(), names.end(), [](const vq_stringi& a, const vq_stringi& b) {
		return vq_string::stricmp(a.c_str(), b.c_str()) < 0;
	});
	std::vector<as_value> values;
	values.reserve(names.size());
	for (const vq_stringi& name : names)
	{
		as_value value;
		as_object::get_member(name, &value);
		values.push_back(value);
	}
	// joined in one growing buffer: the player's string grows by copying
	std::string text;
	for (size_t i = 0; i < values.size(); ++i)
	{
		const vq_string& element = values[i].to_vq_string();
		// one element many times over can make a text far past the cap
		if (!script_text_fits(static_cast<int64_t>(text.size()) + 1 + element.size()))
			break;
		if (i > 0)
			text += ',';
		text += element.c_str();
	}
	m_text = vq_string(text.data(), static_cast<int>(text.size()));
	m_converting = false;
	--s_conversion_depth;
	return m_text.c_str();
}

bool as_array::get_member(const vq_stringi& name, as_value* value)
{
	if (get_builtin(7, name, value))
	{
		if (value->is_property())
			value->set_property_target(this);
		return true;
	}
	return as_object::get_member(name, value);
}

bool as_array::set_member(const vq_stringi& name, const as_value& value)
{
	// "length" is a property without setter: assigning it changes nothing
	as_value builtin;
	if (get_builtin(7, name, &builtin) && builtin.is_property())
		return true;
	return as_object::set_member(name, value);
}

void as_array::push(const as_value& value) { set_member(index_name(size()), value); }

bool as_array::pop(as_value* value)
{
	const vq_stringi name = index_name(size() - 1);
	as_value found;
	if (!get_member(name, &found))
		return false;
	*value = found;
	erase(name);
	return true;
}

void as_array::erase(const vq_stringi& name) { m_members.erase(name); }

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
			const int count = capped_count(wanted, fn.env->get_stack_size());
			for (int i = 0; i < count; ++i)
				a->set_member(index_name(i), fn.env->pop());
		}
	}
	else if (fn.nargs == 1)
	{
		const int count = capped_count(fn.arg(0).to_number(), as_array::kMaxElements);
		for (int i = 0; i < count; ++i)
			a->set_member(index_name(i), as_value());
	}
	else
	{
		for (int i = 0; i < fn.nargs; ++i)
			a->set_member(index_name(i), fn.arg(i));
	}
	if (fn.result)
		fn.result->set_as_object(a.get_ptr());
}

void as_array_tostring(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (a && fn.result)
		fn.result->set_string(a->to_string());
}

void as_array_push(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (!a)
		return;
	if (fn.nargs >= 1)
		a->push(fn.arg(0));
	if (fn.result)
		fn.result->set_int(a->size());
}

void as_array_pop(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (!a)
		return;
	as_value last;
	a->pop(&last);
	if (fn.result)
		*fn.result = last;
}

void as_array_length(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (a && fn.result)
		fn.result->set_int(a->size());
}

void as_array_init_builtins()
{
	add_builtin(7, "toString", as_value(as_array_tostring));
	add_builtin(7, "push", as_value(as_array_push));
	add_builtin(7, "pop", as_value(as_array_pop));
	add_builtin(7, "length", as_value(as_value(as_array_length), as_value()));
}

} // namespace vqswf
