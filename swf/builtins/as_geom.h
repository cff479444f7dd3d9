#ifndef VQSWF_BUILTINS_AS_GEOM_H_INCLUDED
#define VQSWF_BUILTINS_AS_GEOM_H_INCLUDED

#include "swf/script/as_object.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

struct fn_call;

//! A Point: x and y as members, and a computed "length".
class as_point : public as_object
{
public:
	as_point(player* owner, float x, float y);

	bool is(int class_id) const override { return class_id == CLASS_AS_POINT || as_object::is(class_id); }
	bool get_member(const vq_stringi& name, as_value* value) override;
	bool set_member(const vq_stringi& name, const as_value& value) override;

	point m_point;
};

//! A Matrix: six numbers that scripts change only through its methods.
class as_matrix : public as_object
{
public:
	explicit as_matrix(player* owner);

	bool is(int class_id) const override { return class_id == CLASS_AS_MATRIX || as_object::is(class_id); }
	//! This matrix becomes the one that maps first by itself, then by m;
	//! elements that are not finite become 0.
	void concatenate_after(const matrix& m);

	matrix m_matrix;
};

//! flash.Events: holds the MouseEvent object.
class as_event : public as_object
{
public:
	explicit as_event(player* owner)
	    : as_object(owner)
	{
	}
	bool is(int class_id) const override { return class_id == CLASS_AS_EVENT || as_object::is(class_id); }
};

//! flash.Events.MouseEvent: the event-name constant "CLICK".
class as_mouse_event : public as_event
{
public:
	explicit as_mouse_event(player* owner)
	    : as_event(owner)
	{
	}
	// not an Event itself
	bool is(int class_id) const override { return class_id == CLASS_AS_MOUSE_EVENT || as_object::is(class_id); }
};

//! The package object "flash" with its "geom" and "Events" members.
as_object* flash_init(player* p);
as_object* geom_init(player* p);
as_object* event_init(player* p);
as_object* mouse_event_init(player* p);

void as_global_point_ctor(const fn_call& fn);
void as_point_add(const fn_call& fn);
void as_point_subtract(const fn_call& fn);
void as_point_normalize(const fn_call& fn);
void as_global_matrix_ctor(const fn_call& fn);
void as_matrix_translate(const fn_call& fn);
void as_matrix_rotate(const fn_call& fn);
void as_matrix_scale(const fn_call& fn);
void as_matrix_concat(const fn_call& fn);
void as_matrix_clone(const fn_call& fn);
void as_matrix_invert(const fn_call& fn);
void as_matrix_transformPoint(const fn_call& fn);

} // namespace vqswf

#endif
