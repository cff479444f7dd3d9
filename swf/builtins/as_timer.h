#ifndef VQSWF_BUILTINS_AS_TIMER_H_INCLUDED
#define VQSWF_BUILTINS_AS_TIMER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/script/as_object.h"

namespace vqswf
{

//! What setInterval makes: listed (weakly) in its root's per-frame list; it
//! never calls its function.
class as_timer : public as_object
{
public:
	as_timer(const as_value& function, double interval_ms, const fn_call& fn);
	~as_timer() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_TIMER || as_object::is(class_id); }
	void advance(float) override {}
	//! Leaves the per-frame list of its root.
	void clear();

	float get_interval() const { return m_interval; }
	const as_value& get_function() const { return m_function; }
	const array<as_value>& get_arguments() const { return m_arguments; }

protected:
	void held_objects(as_object* cut, array<as_object*>& found) override;

private:
	float m_interval;
	as_value m_function;
	float m_elapsed = 0.0f;
	array<as_value> m_arguments;
};

} // namespace vqswf

#endif
