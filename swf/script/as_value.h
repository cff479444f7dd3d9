#ifndef VQSWF_SCRIPT_AS_VALUE_H_INCLUDED
#define VQSWF_SCRIPT_AS_VALUE_H_INCLUDED

#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

namespace vqswf
{

class as_object;
class as_function;

//! A script value: undefined, a number, a text or an object (held by a counted
//! reference).
class as_value
{
public:
	enum type
	{
		UNDEFINED,
		NUMBER,
		STRING,
		OBJECT
	};

	as_value();
	as_value(int number);
	as_value(double number);
	as_value(const char* text);
	as_value(const vq_string& text);
	as_value(as_object* object);
	as_value(const as_value& other);
	~as_value();
	as_value& operator=(const as_value& other);

	type get_type() const { return m_type; }
	bool is_undefined() const { return m_type == UNDEFINED; }
	//! The number; 0 for anything that holds none.
	double to_number() const { return m_type == NUMBER ? m_number : 0.0; }
	//! The text; empty for anything that holds none.
	const vq_string& get_string() const { return m_string; }
	as_object* to_object() const;
	//! The function the value holds, or null.
	as_function* to_function() const;

	void set_as_object(as_object* object);
	void set_undefined();

private:
	type m_type = UNDEFINED;
	double m_number = 0.0;
	vq_string m_string;
	smart_ptr<as_object> m_object;
};

} // namespace vqswf

#endif
