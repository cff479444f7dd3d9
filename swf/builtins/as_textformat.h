#ifndef VQSWF_BUILTINS_AS_TEXTFORMAT_H_INCLUDED
#define VQSWF_BUILTINS_AS_TEXTFORMAT_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

struct fn_call;

//! A TextFormat object: its format members are ordinary members.
class as_textformat : public as_object
{
public:
	explicit as_textformat(player* owner)
	    : as_object(owner)
	{
	}
	bool is(int class_id) const override { return class_id == CLASS_AS_TEXTFORMAT || as_object::is(class_id); }
};

//! Makes a TextFormat with its members from the call's arguments, in the
//! order font, size, color, bold, italic, underline, url, target, align,
//! leftMargin, rightMargin, indent, leading.
void as_global_textformat_ctor(const fn_call& fn);

//! The text fields' method table.
void as_text_builtins_init();

} // namespace vqswf

#endif
