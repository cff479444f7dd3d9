#ifndef VQSWF_BUILTINS_AS_STRING_H_INCLUDED
#define VQSWF_BUILTINS_AS_STRING_H_INCLUDED

namespace vqswf
{

struct fn_call;

// The methods of text, number and boolean values: they read the value they
// were called on from the call's this value.
void string_to_string(const fn_call& fn);
void string_from_char_code(const fn_call& fn);
void string_char_code_at(const fn_call& fn);
void string_concat(const fn_call& fn);
void string_index_of(const fn_call& fn);
void string_last_index_of(const fn_call& fn);
void string_slice(const fn_call& fn);
void string_split(const fn_call& fn);
void string_substring(const fn_call& fn);
void string_substr(const fn_call& fn);
void string_to_lowercase(const fn_call& fn);
void string_to_uppercase(const fn_call& fn);
void string_char_at(const fn_call& fn);
void string_length(const fn_call& fn);

void as_number_to_string(const fn_call& fn);
void as_number_valueof(const fn_call& fn);
void as_boolean_to_string(const fn_call& fn);
void as_boolean_valueof(const fn_call& fn);

//! Fills the method tables of strings, numbers and booleans.
void as_string_init_builtins();

} // namespace vqswf

#endif
