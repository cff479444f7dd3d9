#ifndef VQSWF_BUILTINS_AS_BUILTINS_H_INCLUDED
#define VQSWF_BUILTINS_AS_BUILTINS_H_INCLUDED

#include <cstdint>

namespace vqswf
{

struct fn_call;
class as_object;

//! Parses the text with strtod; stores the number always, answers true only
//! when something was read and the text ended there.
bool string_to_number(double* result, const char* text);
//! The same with strtol in base 10, saturated to 32 bits.
bool string_to_number(int* result, const char* text);

//! A script number truncated toward zero; NaN gives 0 and values beyond the
//! 32-bit range saturate (a plain cast of them is undefined).
int32_t truncate_to_int(double value);

//! The object a method was called on when it is of that class, else null.
as_object* this_of_class(const fn_call& fn, int class_id);

//! Writes its one argument's text to the log with a newline.
void as_global_trace(const fn_call& fn);
void as_global_boolean_ctor(const fn_call& fn);
void as_global_number_ctor(const fn_call& fn);
void as_global_string_ctor(const fn_call& fn);

//! Fills the shared method tables of the built-in classes here.
void as_builtins_init();

} // namespace vqswf

#endif
