#ifndef VQSWF_BUILTINS_AS_MATH_H_INCLUDED
#define VQSWF_BUILTINS_AS_MATH_H_INCLUDED

namespace vqswf
{

class as_object;
class player;
struct fn_call;

//! The player's Math object: the constants and functions, none enumerable.
as_object* math_init(player* p);

void math_fabs(const fn_call& fn);
void math_acos(const fn_call& fn);
void math_asin(const fn_call& fn);
void math_atan(const fn_call& fn);
void math_ceil(const fn_call& fn);
void math_cos(const fn_call& fn);
void math_exp(const fn_call& fn);
void math_floor(const fn_call& fn);
void math_log(const fn_call& fn);
void math_random(const fn_call& fn);
void math_round(const fn_call& fn);
void math_sin(const fn_call& fn);
void math_sqrt(const fn_call& fn);
void math_tan(const fn_call& fn);
void math_atan2(const fn_call& fn);
void math_max(const fn_call& fn);
void math_min(const fn_call& fn);
void math_pow(const fn_call& fn);

} // namespace vqswf

#endif
