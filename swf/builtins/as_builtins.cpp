#include "swf/builtins/as_builtins.h"

#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_array.h"
#include "swf/builtins/as_sprite.h"
#include "swf/builtins/as_string.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace vqswf
{

bool string_to_number(double* result, const char* text)
{
	char* end = nullptr;
	*result = std::strtod(text, &end);
	return end != text && *end == 0;
}

bool string_to_number(int* result, const char* text)
{
	char* end = nullptr;
	const long value = std::strtol(text, &end, 10);
	// long is 64 bits here; the reading is that of a 32-bit strtol
	*result = value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int>(value));
	return end != text && *end == 0;
}

int32_t truncate_to_int(double value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0)
		return INT32_MAX;
	if (value <= -2147483648.0)
		return INT32_MIN;
	return static_cast<int32_t>(value);
}

as_object* this_of_class(const fn_call& fn, int class_id)
{
	return fn.this_ptr && fn.this_ptr->is(class_id) ? fn.this_ptr : nullptr;
}

void as_global_trace(const fn_call& fn)
{
	// a missing argument reads as undefined
	log_msg("%s\n", fn.arg_text(0).c_str());
}

void as_global_boolean_ctor(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_bool(fn.nargs == 1 ? fn.arg(0).to_bool() : false);
}

void as_global_number_ctor(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_double(fn.nargs == 1 ? fn.arg(0).to_number() : 0.0);
}

void as_global_string_ctor(const fn_call& fn)
{
	if (!fn.result)
		return;
	if (fn.nargs == 1)
		fn.result->set_vq_string(fn.arg_text(0));
	else
		fn.result->set_string("");
}

void as_builtins_init()
{
	as_object_init_builtins();
	as_array_init_builtins();
	as_string_init_builtins();
	sprite_builtins_init();
	add_builtin(5, "call", as_value(as_s_function_call));
}

} // namespace vqswf
