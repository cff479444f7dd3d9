#include "swf/script/as_value.h"

#include "swf/builtins/as_builtins.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace vqswf
{

namespace
{
const char* const kTypeNames[] = {"undefined", "boolean", "number", "string", "string", "object", "property"};
} // namespace

as_value::as_value(float number)
    : m_type(NUMBER), m_number(number)
{
}

as_value::as_value(const char* text)
    : m_type(STRING), m_number(0.0)
{
	m_string = text;
}

as_value::as_value(const char* text, int length)
    : m_type(STRING), m_string(text, length), m_number(0.0)
{
}

as_value::as_value(const wchar_t* text)
    : m_type(STRING), m_number(0.0)
{
	static_assert(sizeof(wchar_t) == 4, "wide text is 32 bits here");
	if (text)
		vq_string::encode_utf8_from_wchar(&m_string, reinterpret_cast<const uint32_t*>(text));
	m_string.invalidate_hashes();
}

as_value::as_value(const vq_string& text)
    : m_type(STRING), m_number(0.0)
{
	copy_text(text);
}

as_value::as_value(const vq_stringi* text)
    : m_type(CONST_STRING), m_number(0.0)
{
	m_string_ptr = text;
}

as_value::as_value(as_object* object)
    : m_type(OBJECT), m_number(0.0), m_object(object)
{
	if (m_object)
		m_object->add_ref();
}

as_value::as_value(as_s_function* function)
    : as_value(static_cast<as_object*>(function))
{
}

as_value::as_value(as_c_function_ptr function)
    : m_number(0.0)
{
	set_as_c_function(function);
}

as_value::as_value(const as_value& getter, const as_value& setter)
    : m_type(PROPERTY), m_number(0.0)
{
	m_property = new (swf::SMH_DEFAULT) as_property(getter, setter);
	m_property->add_ref();
}


void as_value::drop_refs()
{
	// clear the fields first: dropping may destroy objects that look at this value
	if (m_type == OBJECT)
	{
		as_object* object = m_object;
		m_object = nullptr;
		if (object)
			object->drop_ref();
	}
	else if (m_type == PROPERTY)
	{
		as_property* property = m_property;
		as_object* target = m_object;
		m_property = nullptr;
		m_object = nullptr;
		if (property)
			property->drop_ref();
		if (target)
			target->drop_ref();
	}
}

void as_value::copy_text(const vq_string& text)
{
	// the hash, when the source has one, travels with the text
	if (&text != &m_string)
		static_cast<vq_string&>(m_string) = text;
}

as_value& as_value::assign(const as_value& v)
{
	if (this == &v)
		return *this;
	m_flags = v.m_flags;
	switch (v.m_type)
	{
	case UNDEFINED:
		m_flags = 0;
		drop_refs();
		m_type = UNDEFINED;
		break;
	case BOOLEAN:
	case NUMBER:
	case CONST_STRING:
		drop_refs();
		m_type = v.m_type;
		m_number = v.m_number; // copies the whole payload
		if (v.m_type == CONST_STRING)
			m_string_ptr = v.m_string_ptr;
		else if (v.m_type == BOOLEAN)
			m_bool = v.m_bool;
		break;
	case STRING:
		drop_refs();
		m_type = STRING;
		copy_text(v.m_string);
		break;
	case OBJECT:
		if (m_type == OBJECT && m_object == v.m_object)
			break;
		{
			// hold the new object before the old one goes: it may hold the new one
			as_object* object = v.m_object;
			if (object)
				object->add_ref();
			drop_refs();
			m_type = OBJECT;
			m_object = object;
		}
		break;
	case PROPERTY:
		if (v.m_object)
		{
			as_value current = v.property_value();
			const uint8_t flags = m_flags;
			*this = current;
			m_flags = flags;
		}
		else
		{
			as_property* property = v.m_property;
			if (property)
				property->add_ref();
			drop_refs();
			m_type = PROPERTY;
			m_property = property;
			m_object = nullptr;
		}
		break;
	default:
		drop_refs();
		m_type = v.m_type;
		break;
	}
	return *this;
}

bool as_value::is_number() const { return m_type == NUMBER && !std::isnan(m_number); }

as_function* as_value::to_function() const
{
	if (m_type == OBJECT && m_object && m_object->is(CLASS_AS_FUNCTION))
		return static_cast<as_function*>(m_object);
	return nullptr;
}

as_value as_value::property_value() const
{
	as_value result;
	// an unbound property reads as undefined
	if (m_type == PROPERTY && m_property && m_object)
		m_property->get(m_object, &result);
	return result;
}

bool as_value::to_bool_other() const
{
	switch (m_type)
	{
	case BOOLEAN:
		return m_bool;
	case NUMBER:
		return m_number != 0.0 || std::isnan(m_number);
	case STRING:
		return m_string.size() > 0;
	case CONST_STRING:
		return m_string_ptr->size() > 0;
	case OBJECT:
		return m_object ? m_object->to_bool() : false;
	case PROPERTY:
		return property_value().to_bool();
	default:
		return false;
	}
}

double as_value::to_number_other() const
{
	switch (m_type)
	{
	case UNDEFINED:
		return std::numeric_limits<double>::quiet_NaN();
	case BOOLEAN:
		return m_bool ? 1.0 : 0.0;
	case NUMBER:
		return m_number;
	case STRING:
	case CONST_STRING:
	{
		double number = 0;
		return string_to_number(&number, m_type == STRING ? m_string.c_str() : m_string_ptr->c_str()) ? number : 0;
	}
	case OBJECT:
		return m_object ? m_object->to_number() : 0.0;
	case PROPERTY:
		return property_value().to_number();
	default:
		return 0.0;
	}
}

const vq_string& as_value::to_vq_string() const { return to_vq_stringi(); }

const vq_stringi& as_value::to_vq_stringi() const
{
	switch (m_type)
	{
	case UNDEFINED:
		m_string = "undefined";
		break;
	case BOOLEAN:
		m_string = m_bool ? "true" : "false";
		break;
	case NUMBER:
		if (std::isnan(m_number))
			m_string = "NaN";
		else
		{
			char buffer[50];
			std::snprintf(buffer, sizeof(buffer), "%.14g", m_number);
			m_string = buffer;
		}
		break;
	case CONST_STRING:
		return *m_string_ptr;
	case OBJECT:
		if (!m_object)
			m_string = "null";
		else if (const char* text = m_object->to_string())
			m_string = text;
		break;
	case PROPERTY:
	{
		as_value current = property_value();
		static_cast<vq_string&>(m_string) = current.to_vq_string();
		break;
	}
	default:
		break;
	}
	return m_string;
}

const char* as_value::to_xstring() const
{
	if (m_type != OBJECT)
		return to_string();
	// "0x" and 16 hex digits of a 64-bit address, with room to spare
	static char s_buffer[40];
	std::snprintf(s_buffer, sizeof(s_buffer), "0x%p", static_cast<void*>(m_object));
	return s_buffer;
}

const char* as_value::_typeof() const
{
	switch (m_type)
	{
	case OBJECT:
		return m_object ? m_object->_typeof() : "null";
	case PROPERTY:
		return property_value()._typeof();
	default:
		return m_type >= 0 && m_type <= PROPERTY ? kTypeNames[m_type] : nullptr;
	}
}

bool as_value::is_instance_of(const as_function* ctor) const
{
	switch (m_type)
	{
	case BOOLEAN:
	case NUMBER:
	case STRING:
	case CONST_STRING:
	{
		const as_c_function* native = cast_to<as_c_function>(ctor);
		if (!native)
			return false;
		const as_c_function_ptr f = native->m_func;
		if (f == as_global_object_ctor)
			return true;
		if (m_type == BOOLEAN)
			return f == as_global_boolean_ctor;
		if (m_type == NUMBER)
			return f == as_global_number_ctor;
		return f == as_global_string_ctor;
	}
	case OBJECT:
		return m_object ? m_object->is_instance_of(ctor) : false;
	default:
		return false;
	}
}

void as_value::set_string(const char* text)
{
	drop_refs();
	m_type = STRING;
	if (text)
		m_string = text;
}

void as_value::set_vq_string(const vq_string& text)
{
	const bool own = &text == &m_string;
	if (!own && m_type != OBJECT && m_type != PROPERTY)
	{
		// holding no reference, dropping frees nothing the text may live in
		m_type = STRING;
		static_cast<vq_string&>(m_string) = text;
		return;
	}
	// the text may live in an object this value holds
	vq_string copy;
	if (!own)
		copy = text;
	drop_refs();
	m_type = STRING;
	if (!own)
		static_cast<vq_string&>(m_string) = copy;
}

void as_value::set_vq_string_ptr(const vq_stringi* text)
{
	drop_refs();
	m_type = CONST_STRING;
	m_string_ptr = text;
}

void as_value::set_as_object(as_object* object)
{
	if (m_type == OBJECT && m_object == object)
		return;
	if (object)
		object->add_ref();
	drop_refs();
	m_type = OBJECT;
	m_object = object;
}

void as_value::set_as_c_function(as_c_function_ptr function)
{
	set_as_object(new (swf::SMH_DEFAULT) as_c_function(nullptr, function));
}

void as_value::set_undefined()
{
	drop_refs();
	m_type = UNDEFINED;
}

void as_value::set_property_target(as_object* target)
{
	if (m_type != PROPERTY || m_object == target)
		return;
	if (target)
		target->add_ref();
	as_object* old = m_object;
	m_object = target;
	if (old)
		old->drop_ref();
}

void as_value::get_property(as_value* result) const
{
	if (m_type == PROPERTY && m_property && m_object)
		m_property->get(m_object, result);
}

void as_value::get_property(const as_value& this_value, as_value* result) const
{
	if (m_type == PROPERTY && m_property)
		m_property->get(this_value, result);
}

void as_value::set_property(const as_value& value)
{
	if (m_type == PROPERTY && m_property && m_object)
		m_property->set(m_object, value);
}

bool as_value::get_member(const vq_string& name, as_value* result) const
{
	int kind = -1;
	switch (m_type)
	{
	case BOOLEAN:
		kind = 3;
		break;
	case NUMBER:
		kind = 2;
		break;
	case STRING:
	case CONST_STRING:
		kind = 4;
		break;
	case OBJECT:
		return m_object ? m_object->get_member(vq_stringi(name), result) : false;
	default:
		return false;
	}
	name.get_hashi();
	return get_builtin(kind, vq_stringi(name), result);
}

bool as_value::operator==(const as_value& other) const
{
	const bool this_plain = !is_string() && m_type != PROPERTY;
	const bool other_plain = !other.is_string() && other.m_type != PROPERTY;
	if (this_plain && other_plain && m_type != other.m_type)
		return false;
	switch (m_type)
	{
	case UNDEFINED:
		return other.m_type == UNDEFINED;
	case BOOLEAN:
		return m_bool == other.to_bool();
	case NUMBER:
		return m_number == other.to_number();
	case STRING:
	case CONST_STRING:
	{
		const vq_string& mine = m_type == STRING ? static_cast<const vq_string&>(m_string) : *m_string_ptr;
		const vq_string& theirs = other.to_vq_string();
		return mine.size() == theirs.size() && std::memcmp(mine.c_str(), theirs.c_str(), mine.size()) == 0;
	}
	case OBJECT:
		return m_object == (other.m_type == OBJECT ? other.m_object : nullptr);
	case PROPERTY:
		return property_value() == other;
	default:
		return false;
	}
}

as_property::as_property(const as_value& getter, const as_value& setter)
    : m_getter(getter.to_function()), m_setter(setter.to_function())
{
}

as_property::~as_property()
{
	m_setter = nullptr;
	m_getter = nullptr;
}

void as_property::get(as_object* target, as_value* result) const
{
	if (!target || !m_getter)
		return;
	as_environment env(target->get_player());
	smart_ptr<as_object> hold(target);
	as_value this_value(target);
	as_value value = call_method(as_value(m_getter.get_ptr()), &env, this_value, 0, 0);
	*result = value;
}

void as_property::get(const as_value& this_value, as_value* result) const
{
	if (!m_getter)
		return;
	fn_call fn(result, this_value.to_object(), &this_value, nullptr, 0, 0);
	call_function(m_getter.get_ptr(), fn);
}

void as_property::set(as_object* target, const as_value& value)
{
	if (!target)
		return;
	as_environment env(target->get_player());
	env.push(value);
	if (!m_setter)
		return;
	smart_ptr<as_object> hold(target);
	as_value this_value(target);
	smart_ptr<as_function> setter = m_setter;
	// a setter's call has no result slot
	fn_call fn(nullptr, target, &this_value, &env, 1, env.get_stack_size() - 1);
	call_function(setter.get_ptr(), fn);
}

} // namespace vqswf
