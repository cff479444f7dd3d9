#ifndef VQSWF_SCRIPT_AS_VALUE_H_INCLUDED
#define VQSWF_SCRIPT_AS_VALUE_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

#include <cstdint>
#include <cstring>

namespace vqswf
{

class as_object;
class as_function;
class as_s_function;
class as_property;
struct fn_call;

typedef void (*as_c_function_ptr)(const fn_call& fn);

//! The one value type of the script machine: undefined, a boolean, a number,
//! text (owned or a dictionary constant), an object (null is an object value
//! without object) or a getter/setter property.
class as_value
{
public:
	enum type
	{
		UNDEFINED = 0,
		BOOLEAN,
		NUMBER,
		STRING,
		CONST_STRING,
		OBJECT,
		PROPERTY
	};

	// member attribute bits
	enum flag
	{
		DONT_ENUM = 1,
		DONT_DELETE = 2,
		READ_ONLY = 4
	};

	as_value()
	    : m_number(0.0)
	{
	}
	as_value(bool value)
	    : m_type(BOOLEAN), m_number(0.0)
	{
		m_bool = value;
	}
	as_value(int number)
	    : m_type(NUMBER), m_number(number)
	{
	}
	as_value(float number);
	as_value(double number)
	    : m_type(NUMBER), m_number(number)
	{
	}
	as_value(const char* text);
	//! The length bytes at text, as as_value(const char*) for a text of that length.
	as_value(const char* text, int length);
	as_value(const wchar_t* text);
	as_value(const vq_string& text);
	//! A constant string: the text is owned elsewhere and outlives the value.
	as_value(const vq_stringi* text);
	as_value(as_object* object);
	as_value(as_s_function* function);
	as_value(as_c_function_ptr function);
	//! A property with that getter and setter, bound to no object.
	as_value(const as_value& getter, const as_value& setter);
	as_value(const as_value& other)
	    : m_number(0.0)
	{
		*this = other;
	}
	~as_value()
	{
		if (m_type == OBJECT || m_type == PROPERTY)
			drop_refs();
	}
	as_value& operator=(const as_value& other)
	{
		// numbers and booleans over a value that holds no reference: the common case of the
		// interpreter's stack and registers
		if ((other.m_type == NUMBER || other.m_type == BOOLEAN) && m_type != OBJECT && m_type != PROPERTY)
		{
			m_flags = other.m_flags;
			m_type = other.m_type;
			m_number = other.m_number; // the whole payload, a boolean included
			return *this;
		}
		return assign(other);
	}

	//! Whether the value's text form lies on the heap: a long text it holds or
	//! was last converted to.
	bool text_on_heap() const
	{
		// the text's first byte is -1 exactly when the text lies on the heap
		int8_t head;
		std::memcpy(&head, &m_string, 1);
		return head == -1;
	}
	//! Whether destroying the value would release nothing: it holds no
	//! reference and no text on the heap.
	bool holds_nothing_to_release() const
	{
		return static_cast<uint8_t>(m_type - OBJECT) > PROPERTY - OBJECT && !text_on_heap();
	}
	//! Makes the value anew, as its constructors of no argument, a number or a
	//! boolean would, over a value that holds nothing to release. Only the
	//! fields those read are written: the text form is made when asked for.
	void remake()
	{
		m_flags = 0;
		m_type = UNDEFINED;
		m_number = 0.0;
	}
	void remake(double number)
	{
		m_flags = 0;
		m_type = NUMBER;
		m_number = number;
	}
	void remake(bool value)
	{
		m_flags = 0;
		m_type = BOOLEAN;
		m_number = 0.0;
		m_bool = value;
	}
	//! A text, as as_value(text) makes it, over a value that holds nothing to
	//! release; the text's hash travels with it.
	void remake(const vq_string& text)
	{
		m_flags = 0;
		m_type = STRING;
		m_number = 0.0;
		static_cast<vq_string&>(m_string) = text;
	}
	//! A copy of other over a value that holds nothing to release (other no property).
	void remake(const as_value& other)
	{
		if (other.m_type == NUMBER || other.m_type == BOOLEAN)
		{
			m_flags = other.m_flags;
			m_type = other.m_type;
			m_number = other.m_number; // the whole payload, a boolean included
			return;
		}
		assign(other);
	}

	type get_type() const { return static_cast<type>(m_type); }
	bool is_undefined() const { return m_type == UNDEFINED; }
	bool is_string() const { return m_type == STRING || m_type == CONST_STRING; }
	bool is_object() const { return m_type == OBJECT; }
	bool is_null() const { return m_type == OBJECT && !m_object; }
	bool is_property() const { return m_type == PROPERTY; }
	bool is_number() const;
	bool is_function() const { return to_function() != nullptr; }
	uint8_t get_flags() const { return m_flags; }
	void set_flags(uint8_t flags) { m_flags = flags; }

	// conversions; they may leave the text form in the value's buffer
	bool to_bool() const { return m_type == BOOLEAN ? m_bool : to_bool_other(); }
	double to_number() const { return m_type == NUMBER ? m_number : to_number_other(); }
	const vq_string& to_vq_string() const;
	const vq_stringi& to_vq_stringi() const;
	const char* to_string() const { return to_vq_string().c_str(); }
	//! Objects as their address, other values as to_string.
	const char* to_xstring() const;
	//! The texts "undefined", "boolean" ...; null for an unknown type code.
	const char* _typeof() const;
	//! The owned text (empty unless the value is or was converted to text).
	const vq_string& get_string() const { return to_vq_string(); }
	//! A text value's text (is_string()), read without a conversion.
	const vq_stringi& string_text() const { return m_type == CONST_STRING ? *m_string_ptr : m_string; }

	as_object* to_object() const { return m_type == OBJECT ? m_object : nullptr; }
	as_function* to_function() const;
	as_property* to_property() const { return m_type == PROPERTY ? m_property : nullptr; }
	as_object* get_property_target() const { return m_type == PROPERTY ? m_object : nullptr; }
	bool is_instance_of(const as_function* ctor) const;

	void set_bool(bool value)
	{
		if (m_type == OBJECT || m_type == PROPERTY)
			drop_refs();
		m_type = BOOLEAN;
		m_bool = value;
	}
	void set_double(double number)
	{
		if (m_type == OBJECT || m_type == PROPERTY)
			drop_refs();
		m_type = NUMBER;
		m_number = number;
	}
	void set_int(int number) { set_double(number); }
	void set_string(const char* text);
	void set_vq_string(const vq_string& text);
	void set_vq_string_ptr(const vq_stringi* text);
	//! A STRING value's text followed by tail (which must not be its own text).
	void append_text(const vq_string& tail) { m_string += tail; }
	void set_as_object(as_object* object);
	void set_as_c_function(as_c_function_ptr function);
	void set_undefined();
	void set_null() { set_as_object(nullptr); }
	void set_property_target(as_object* target);

	// properties
	void get_property(as_value* result) const;
	void get_property(const as_value& this_value, as_value* result) const;
	void set_property(const as_value& value);

	//! Members of primitive values (the built-in methods), of objects their own.
	bool get_member(const vq_string& name, as_value* result) const;

	bool operator==(const as_value& other) const;
	bool operator!=(const as_value& other) const { return !(*this == other); }

private:
	as_value& assign(const as_value& other);
	bool to_bool_other() const;
	double to_number_other() const;
	void drop_refs();
	void copy_text(const vq_string& text);
	//! The getter's current result, undefined when the property has none.
	as_value property_value() const;

	uint8_t m_flags = 0;
	int8_t m_type = UNDEFINED;
	mutable vq_stringi m_string;
	union
	{
		bool m_bool;
		double m_number;
		const vq_stringi* m_string_ptr;
	};
	as_object* m_object = nullptr;
	as_property* m_property = nullptr;
};

//! A getter and setter pair, shared by the property values made from it.
class as_property : public ref_counted
{
public:
	as_property(const as_value& getter, const as_value& setter);
	~as_property() override;

	//! Runs the getter with the target as this; nothing without a getter.
	void get(as_object* target, as_value* result) const;
	void get(const as_value& this_value, as_value* result) const;
	//! Runs the setter with the target as this and the value as its argument.
	void set(as_object* target, const as_value& value);
	//! The collector's walk: adds the getter and setter to found, or drops
	//! the one that is cut.
	void held_functions(as_object* cut, array<as_object*>& found);

private:
	smart_ptr<as_function> m_getter;
	smart_ptr<as_function> m_setter;
};

} // namespace vqswf

#endif
