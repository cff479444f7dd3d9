#ifndef VQSWF_SCRIPT_AS_FUNCTION_H_INCLUDED
#define VQSWF_SCRIPT_AS_FUNCTION_H_INCLUDED

#include "swf/base/array.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_object.h"

#include <cstdarg>

namespace vqswf
{

class character;

//! Anything a script can call.
class as_function : public as_object
{
public:
	explicit as_function(player* owner);

	bool is(int class_id) const override { return class_id == CLASS_AS_FUNCTION || as_object::is(class_id); }
	const char* to_string() override;
	const char* _typeof() override { return "function"; }
	virtual void operator()(const fn_call& fn) = 0;
};

//! A native routine of the player or of a built-in class.
class as_c_function : public as_function
{
public:
	as_c_function(player* owner, as_c_function_ptr func);

	bool is(int class_id) const override { return class_id == CLASS_AS_C_FUNCTION || as_function::is(class_id); }
	void operator()(const fn_call& fn) override;

	as_c_function_ptr m_func;
};

//! A function whose body is part of an action block.
class as_s_function : public as_function
{
public:
	struct arg_spec
	{
		int m_register = 0;
		vq_string m_name;
	};

	as_s_function(player* owner, const action_buffer* actions, int start, const array<with_stack_entry>& with_stack);
	~as_s_function() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_S_FUNCTION || as_function::is(class_id); }
	bool get_member(const vq_stringi& name, as_value* value) override;
	void operator()(const fn_call& fn) override;

	void set_length(int length) { m_length = length; }
	int get_length() const { return m_length; }
	int get_start_pc() const { return m_start_pc; }
	const action_buffer& get_action_buffer() const { return m_action_buffer; }
	//! The clip the function was defined on; only a character is ever set.
	void set_target(character* target);
	void add_arg(int reg, const vq_string& name);
	void set_is_function2(bool is_function2) { m_is_function2 = is_function2; }
	void set_local_register_count(uint8_t count) { m_local_register_count = count; }
	void set_function2_flags(uint16_t flags) { m_function2_flags = flags; }

protected:
	void held_objects(as_object* cut, array<as_object*>& found) override;

private:
	// a copy shares the block's bytes
	action_buffer m_action_buffer;
	array<with_stack_entry> m_with_stack;
	int m_start_pc;
	int m_length = 0;
	array<arg_spec> m_args;
	bool m_is_function2 = false;
	uint8_t m_local_register_count = 0;
	uint16_t m_function2_flags = 0;
	weak_ptr<as_object> m_target;
};

//! The native behind the "call" member of script functions.
void as_s_function_call(const fn_call& fn);

//! Calls a function with the arguments on env's stack; answers its result.
//! Calls nest at most kMaxCallDepth deep: a deeper one is refused (undefined).
as_value call_method(const as_value& func, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index);
const int kMaxCallDepth = 256;
//! Runs the function with the record, counted against the same nesting limit.
void call_function(as_function* func, const fn_call& fn);

//! Calls a variable or path by name with arguments described by a format
//! ("%d", "%f", "%s", "%ls"); the result's text, valid until the next call.
const char* call_method_parsed(as_environment* env, as_object* this_ptr, const char* method_name,
                               const char* method_arg_fmt, va_list args);
//! Calls a variable or path by name with the arguments given.
vq_string call_method(as_environment* env, as_object* this_ptr, const char* method_name, const as_value* args,
                      int nargs);

} // namespace vqswf

#endif
