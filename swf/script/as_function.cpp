#include "swf/script/as_function.h"

namespace vqswf
{

as_function::as_function(player* owner)
    : as_object(owner)
{
}

as_s_function::as_s_function(player* owner, const action_buffer* actions, int start,
                             const array<with_stack_entry>& with_stack)
    : as_function(owner), m_start_pc(start), m_with_stack(with_stack)
{
	if (actions)
		m_actions = *actions;
}

as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                     int first_arg_bottom_index)
{
	// the interpreter runs nothing yet
	return as_value();
}

} // namespace vqswf
