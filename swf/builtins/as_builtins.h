#ifndef VQSWF_BUILTINS_AS_BUILTINS_H_INCLUDED
#define VQSWF_BUILTINS_AS_BUILTINS_H_INCLUDED

namespace vqswf
{

struct fn_call;

//! Parses the text with strtod; stores the number always, answers true only
//! when something was read and the text ended there.
bool string_to_number(double* result, const char* text);

//! Writes its one argument's text to the log with a newline.
void as_global_trace(const fn_call& fn);
void as_global_boolean_ctor(const fn_call& fn);
void as_global_number_ctor(const fn_call& fn);
void as_global_string_ctor(const fn_call& fn);

//! Fills the shared method tables of the built-in classes here.
void as_builtins_init();

} // namespace vqswf

#endif
