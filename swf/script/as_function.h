#ifndef VQSWF_SCRIPT_AS_FUNCTION_H_INCLUDED
#define VQSWF_SCRIPT_AS_FUNCTION_H_INCLUDED

#include "swf/base/array.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_object.h"

namespace vqswf
{

class as_environment;

//! Anything a script can call.
class as_function : public as_object
{
public:
	explicit as_function(player* owner);
};

//! An entry of the with-stack that a script function is made with.
struct with_stack_entry
{
	smart_ptr<as_object> m_object;
	int m_block_end_pc = 0;
};

//! A function whose body is part of an action block.
class as_s_function : public as_function
{
public:
	as_s_function(player* owner, const action_buffer* actions, int start, const array<with_stack_entry>& with_stack);

	void set_length(int length) { m_length = length; }
	int get_length() const { return m_length; }
	int get_start_pc() const { return m_start_pc; }
	const action_buffer& get_action_buffer() const { return m_actions; }

private:
	// a copy shares the block's bytes
	action_buffer m_actions;
	int m_start_pc;
	int m_length = 0;
	array<with_stack_entry> m_with_stack;
};

//! Calls a function; answers its result.
as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index);

} // namespace vqswf

#endif
