#include "swf/builtins/as_selection.h"

#include "swf/builtins/as_builtins.h"
#include "swf/playback/character.h"
#include "swf/script/as_environment.h"
#include "swf/script/swf_event.h"

namespace vqswf
{

void as_selection_setfocus(const fn_call& fn)
{
	bool focused = false;
	if (this_of_class(fn, CLASS_AS_SELECTION) && fn.nargs >= 1 && fn.env)
	{
		if (character* target = cast_to<character>(fn.env->find_target(fn.arg(0))))
		{
			smart_ptr<as_object> hold(target);
			target->on_event(event_id(event_id::SETFOCUS));
			focused = true;
		}
	}
	if (fn.result)
		fn.result->set_bool(focused);
}

as_object* selection_init(player* p)
{
	as_selection* selection = new (swf::SMH_DEFAULT) as_selection(p);
	selection->builtin_member("setFocus", as_value(as_selection_setfocus));
	return selection;
}

} // namespace vqswf
