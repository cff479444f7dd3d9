#ifndef VQSWF_BUILTINS_AS_DATE_H_INCLUDED
#define VQSWF_BUILTINS_AS_DATE_H_INCLUDED

#include "swf/script/as_object.h"

#include <cstdint>

namespace vqswf
{

//! The calendar time at which it was made, read in local time.
class as_date : public as_object
{
public:
	explicit as_date(const fn_call& fn);

	bool is(int class_id) const override { return class_id == CLASS_AS_DATE || as_object::is(class_id); }
	int64_t get_time() const { return m_time; }

private:
	int64_t m_time;
};

void as_global_date_ctor(const fn_call& fn);
void as_date_getdate(const fn_call& fn);
void as_date_getday(const fn_call& fn);
void as_date_getfullyear(const fn_call& fn);
void as_date_gethours(const fn_call& fn);
void as_date_getmilli(const fn_call& fn);
void as_date_getminutes(const fn_call& fn);
void as_date_getmonth(const fn_call& fn);
void as_date_getseconds(const fn_call& fn);
void as_date_gettime(const fn_call& fn);
void as_date_getyear(const fn_call& fn);

} // namespace vqswf

#endif
