#ifndef VQSWF_BUILTINS_AS_GLOBAL_H_INCLUDED
#define VQSWF_BUILTINS_AS_GLOBAL_H_INCLUDED

namespace vqswf
{

class player;
class as_object;
struct fn_call;

//! Stores the built-in classes, objects and functions in the player's
//! global object, none of them enumerable.
void as_global_init(player* p, as_object* global);

void as_global_setinterval(const fn_call& fn);
void as_global_clearinterval(const fn_call& fn);
void as_global_assetpropflags(const fn_call& fn);
void as_global_get_version(const fn_call& fn);
void as_global_parse_int(const fn_call& fn);
void as_global_parse_float(const fn_call& fn);
void as_global_isnan(const fn_call& fn);

} // namespace vqswf

#endif
