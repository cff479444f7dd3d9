#include "swf/builtins/as_math.h"

#include "swf/base/vq_random.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_object.h"

#include <cmath>

namespace vqswf
{

namespace
{
// arguments not passed read as undefined, whose number is NaN
double x_of(const fn_call& fn) { return fn.arg(0).to_number(); }
double y_of(const fn_call& fn) { return fn.arg(1).to_number(); }

void set_result(const fn_call& fn, double value)
{
	if (fn.result)
		fn.result->set_double(value);
}

template <double (*F)(double)>
void unary(const fn_call& fn)
{
	set_result(fn, F(x_of(fn)));
}
} // namespace

void math_fabs(const fn_call& fn) { set_result(fn, std::fabs(x_of(fn))); }
void math_acos(const fn_call& fn) { unary<std::acos>(fn); }
void math_asin(const fn_call& fn) { unary<std::asin>(fn); }
void math_atan(const fn_call& fn) { unary<std::atan>(fn); }
void math_ceil(const fn_call& fn) { unary<std::ceil>(fn); }
void math_cos(const fn_call& fn) { unary<std::cos>(fn); }
void math_exp(const fn_call& fn) { unary<std::exp>(fn); }
void math_floor(const fn_call& fn) { unary<std::floor>(fn); }
void math_log(const fn_call& fn) { unary<std::log>(fn); }
void math_sin(const fn_call& fn) { unary<std::sin>(fn); }
void math_sqrt(const fn_call& fn) { unary<std::sqrt>(fn); }
void math_tan(const fn_call& fn) { unary<std::tan>(fn); }

void math_random(const fn_call& fn) { set_result(fn, vq_random::next_random() / 4294967295.0); }

void math_round(const fn_call& fn) { set_result(fn, std::floor(x_of(fn) + 0.5)); }

void math_atan2(const fn_call& fn) { set_result(fn, std::atan2(x_of(fn), y_of(fn))); }

void math_max(const fn_call& fn)
{
	const double x = x_of(fn);
	const double y = y_of(fn);
	set_result(fn, x > y ? x : y);
}

void math_min(const fn_call& fn)
{
	const double x = x_of(fn);
	const double y = y_of(fn);
	set_result(fn, x < y ? x : y);
}

void math_pow(const fn_call& fn) { set_result(fn, std::pow(x_of(fn), y_of(fn))); }

as_object* math_init(player* p)
{
	as_object* math = new (swf::SMH_DEFAULT) as_object(p);
	struct Constant
	{
		const char* name;
		double value;
	};
	static const Constant kConstants[] = {
	    {"e", M_E},         {"ln2", M_LN2}, {"log2e", M_LOG2E},      {"ln10", M_LN10},
	    {"log10e", M_LOG10E}, {"pi", M_PI},   {"sqrt1_2", M_SQRT1_2}, {"sqrt2", M_SQRT2}};
	struct Function
	{
		const char* name;
		as_c_function_ptr func;
	};
	static const Function kFunctions[] = {
	    {"abs", math_fabs},   {"acos", math_acos},     {"asin", math_asin}, {"atan", math_atan}, {"ceil", math_ceil},
	    {"cos", math_cos},    {"exp", math_exp},       {"floor", math_floor}, {"log", math_log}, {"random", math_random},
	    {"round", math_round}, {"sin", math_sin},      {"sqrt", math_sqrt}, {"tan", math_tan},   {"atan2", math_atan2},
	    {"max", math_max},    {"min", math_min},       {"pow", math_pow}};
	for (const Constant& c : kConstants)
		math->builtin_member(c.name, as_value(c.value));
	for (const Function& f : kFunctions)
		math->builtin_member(f.name, as_value(f.func));
	return math;
}

} // namespace vqswf
