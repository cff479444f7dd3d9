#ifndef VQSWF_BUILTINS_AS_SELECTION_H_INCLUDED
#define VQSWF_BUILTINS_AS_SELECTION_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

//! The object through which scripts hand a display object the focus.
class as_selection : public as_object
{
public:
	explicit as_selection(player* owner)
	    : as_object(owner)
	{
	}

	bool is(int class_id) const override { return class_id == CLASS_AS_SELECTION || as_object::is(class_id); }
};

as_object* selection_init(player* p);
void as_selection_setfocus(const fn_call& fn);

} // namespace vqswf

#endif
