#include "swf/builtins/as_timer.h"

#include "swf/playback/root.h"
#include "swf/script/as_environment.h"

namespace vqswf
{

as_timer::as_timer(const as_value& function, double interval_ms, const fn_call& fn)
    : as_object(fn.get_player()), m_interval(static_cast<float>(interval_ms) / 1000.0f), m_function(function)
{
	for (int i = 3; i < fn.nargs; ++i)
		m_arguments.push_back(fn.arg(i));
	// without a movie there is no list to enter
	if (root* r = fn.get_root())
		r->get_listener().add(this);
}

as_timer::~as_timer()
{
	// timers holding each other as arguments can link a long list
	release_values(&m_function, 1);
	release_values(m_arguments.data(), m_arguments.size());
}

void as_timer::held_objects(as_object* cut, array<as_object*>& found)
{
	as_object::held_objects(cut, found);
	held_value(m_function, cut, found);
	for (int i = 0; i < m_arguments.size(); ++i)
		held_value(m_arguments[i], cut, found);
}

void as_timer::clear()
{
	if (root* r = get_root())
		r->get_listener().remove(this);
}

} // namespace vqswf
