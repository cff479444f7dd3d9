#include "swf/builtins/as_textformat.h"

#include "swf/base/SwfMemory.h"
#include "swf/script/as_environment.h"
#include "swf/text/edit_text_character.h"

namespace vqswf
{

void as_global_textformat_ctor(const fn_call& fn)
{
	static const char* const kParameters[] = {"font",  "size",       "color",       "bold",   "italic",
	                                          "underline", "url",    "target",      "align",  "leftMargin",
	                                          "rightMargin", "indent", "leading"};
	const int count = static_cast<int>(sizeof(kParameters) / sizeof(kParameters[0]));
	smart_ptr<as_textformat> format = new (swf::SMH_DEFAULT) as_textformat(fn.get_player());
	for (int i = 0; i < fn.nargs && i < count; ++i)
		format->set_member(kParameters[i], fn.arg(i));
	if (fn.result)
		fn.result->set_as_object(format.get_ptr());
}

void as_text_builtins_init() { edit_text_init_builtins(); }

} // namespace vqswf
