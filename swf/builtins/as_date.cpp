#include "swf/builtins/as_date.h"

#include "swf/base/vq_timer.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/script/as_environment.h"

#include <ctime>

namespace vqswf
{

namespace
{
// the Date a getter was called on, broken down in local time; false for
// anything else, which gets no result
bool local_time(const fn_call& fn, std::tm* out)
{
	const as_date* date = static_cast<as_date*>(this_of_class(fn, CLASS_AS_DATE));
	if (!date)
		return false;
	const std::time_t t = static_cast<std::time_t>(date->get_time());
	return localtime_r(&t, out) != nullptr;
}

template <int std::tm::*Field, int Offset>
void field_getter(const fn_call& fn)
{
	std::tm tm;
	if (local_time(fn, &tm) && fn.result)
		fn.result->set_double(static_cast<double>(tm.*Field) + Offset);
}
} // namespace

as_date::as_date(const fn_call& fn)
    : as_object(fn.get_player()), m_time(vq_timer::get_systime())
{
	if (fn.nargs >= 1)
		log_error("Additional parameters are not supported yet\n");
	builtin_member("getDate", as_value(as_date_getdate));
	builtin_member("getDay", as_value(as_date_getday));
	builtin_member("getFullYear", as_value(as_date_getfullyear));
	builtin_member("getHours", as_value(as_date_gethours));
	builtin_member("getMilliseconds", as_value(as_date_getmilli));
	builtin_member("getMinutes", as_value(as_date_getminutes));
	builtin_member("getMonth", as_value(as_date_getmonth));
	builtin_member("getSeconds", as_value(as_date_getseconds));
	builtin_member("getTime", as_value(as_date_gettime));
	builtin_member("getYear", as_value(as_date_getyear));
}

void as_global_date_ctor(const fn_call& fn)
{
	smart_ptr<as_date> date = new (swf::SMH_DEFAULT) as_date(fn);
	if (fn.result)
		fn.result->set_as_object(date.get_ptr());
}

void as_date_getdate(const fn_call& fn) { field_getter<&std::tm::tm_mday, 0>(fn); }
void as_date_getday(const fn_call& fn) { field_getter<&std::tm::tm_wday, 0>(fn); }
void as_date_getfullyear(const fn_call& fn) { field_getter<&std::tm::tm_year, 1900>(fn); }
void as_date_gethours(const fn_call& fn) { field_getter<&std::tm::tm_hour, 0>(fn); }
void as_date_getminutes(const fn_call& fn) { field_getter<&std::tm::tm_min, 0>(fn); }
void as_date_getmonth(const fn_call& fn) { field_getter<&std::tm::tm_mon, 0>(fn); }
void as_date_getseconds(const fn_call& fn) { field_getter<&std::tm::tm_sec, 0>(fn); }
void as_date_getyear(const fn_call& fn) { field_getter<&std::tm::tm_year, 0>(fn); }

void as_date_getmilli(const fn_call& fn)
{
	if (this_of_class(fn, CLASS_AS_DATE) && fn.result)
		fn.result->set_double(0);
}

void as_date_gettime(const fn_call& fn)
{
	const as_date* date = static_cast<as_date*>(this_of_class(fn, CLASS_AS_DATE));
	if (date && fn.result)
		fn.result->set_double(static_cast<double>(date->get_time()) * 1000.0);
}

} // namespace vqswf
