#include "swf/script/as_value.h"

#include "swf/script/as_function.h"

namespace vqswf
{

as_value::as_value() {}

as_value::as_value(int number)
    : m_type(NUMBER), m_number(number)
{
}

as_value::as_value(double number)
    : m_type(NUMBER), m_number(number)
{
}

as_value::as_value(const char* text)
    : m_type(STRING), m_string(text)
{
}

as_value::as_value(const vq_string& text)
    : m_type(STRING), m_string(text)
{
}

as_value::as_value(as_object* object)
{
	set_as_object(object);
}

as_value::as_value(const as_value& other)
    : m_type(other.m_type), m_number(other.m_number), m_string(other.m_string), m_object(other.m_object)
{
}

as_value::~as_value() {}

as_value& as_value::operator=(const as_value& other)
{
	m_type = other.m_type;
	m_number = other.m_number;
	m_string = other.m_string;
	m_object = other.m_object;
	return *this;
}

as_object* as_value::to_object() const { return m_type == OBJECT ? m_object.get_ptr() : nullptr; }

as_function* as_value::to_function() const { return dynamic_cast<as_function*>(to_object()); }

void as_value::set_as_object(as_object* object)
{
	m_type = object ? OBJECT : UNDEFINED;
	m_object = object;
}

void as_value::set_undefined()
{
	m_type = UNDEFINED;
	m_object = nullptr;
}

} // namespace vqswf
