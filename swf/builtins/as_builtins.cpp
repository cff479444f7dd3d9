#include "swf/builtins/as_builtins.h"

#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_array.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

#include <cstdlib>

namespace vqswf
{

bool string_to_number(double* result, const char* text)
{
	char* end = nullptr;
	*result = std::strtod(text, &end);
	return end != text && *end == 0;
}

void as_global_trace(const fn_call& fn)
{
	if (fn.nargs < 1)
		return;
	log_msg("%s\n", fn.arg(0).to_string());
}

void as_global_boolean_ctor(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_bool(fn.nargs > 0 ? fn.arg(0).to_bool() : false);
}

void as_global_number_ctor(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_double(fn.nargs > 0 ? fn.arg(0).to_number() : 0.0);
}

void as_global_string_ctor(const fn_call& fn)
{
	if (!fn.result)
		return;
	if (fn.nargs > 0)
		fn.result->set_vq_string(fn.arg(0).to_vq_string());
	else
		fn.result->set_string("");
}

void as_builtins_init()
{
	as_object_init_builtins();
	as_array_init_builtins();
	add_builtin(5, "call", as_value(as_s_function_call));
}

} // namespace vqswf
