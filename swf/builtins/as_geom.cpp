#include "swf/builtins/as_geom.h"

#include "swf/base/SwfMemory.h"
#include "swf/builtins/as_builtins.h"
#include "swf/builtins/as_color.h"
#include "swf/script/as_environment.h"

#include <cmath>

namespace vqswf
{

namespace
{
as_point* point_arg(const fn_call& fn)
{
	as_object* object = fn.arg(0).to_object();
	return object && object->is(CLASS_AS_POINT) ? static_cast<as_point*>(object) : nullptr;
}

void give_point(const fn_call& fn, float x, float y)
{
	if (!fn.result)
		return;
	smart_ptr<as_point> made = new (swf::SMH_DEFAULT) as_point(fn.get_player(), x, y);
	fn.result->set_as_object(made.get_ptr());
}

as_matrix* matrix_this(const fn_call& fn) { return static_cast<as_matrix*>(this_of_class(fn, CLASS_AS_MATRIX)); }
} // namespace

as_point::as_point(player* owner, float x, float y)
    : as_object(owner), m_point(x, y)
{
	builtin_member("add", as_value(as_point_add));
	builtin_member("subtract", as_value(as_point_subtract));
	builtin_member("normalize", as_value(as_point_normalize));
}

bool as_point::get_member(const vq_stringi& name, as_value* value)
{
	if (name == vq_stringi("x"))
		value->set_double(m_point.x);
	else if (name == vq_stringi("y"))
		value->set_double(m_point.y);
	else if (name == vq_stringi("length"))
		value->set_double(m_point.get_length());
	else
		return as_object::get_member(name, value);
	return true;
}

bool as_point::set_member(const vq_stringi& name, const as_value& value)
{
	if (name == vq_stringi("x"))
		m_point.x = static_cast<float>(value.to_number());
	else if (name == vq_stringi("y"))
		m_point.y = static_cast<float>(value.to_number());
	else
		return as_object::set_member(name, value);
	return true;
}

void as_global_point_ctor(const fn_call& fn)
{
	if (fn.nargs == 2)
		give_point(fn, static_cast<float>(fn.arg(0).to_number()), static_cast<float>(fn.arg(1).to_number()));
	else
		give_point(fn, 0.0f, 0.0f);
}

void as_point_add(const fn_call& fn)
{
	as_object* self = this_of_class(fn, CLASS_AS_POINT);
	as_point* other = fn.nargs >= 1 ? point_arg(fn) : nullptr;
	if (!self || !other)
		return;
	const point& p = static_cast<as_point*>(self)->m_point;
	give_point(fn, p.x + other->m_point.x, p.y + other->m_point.y);
}

void as_point_subtract(const fn_call& fn)
{
	as_object* self = this_of_class(fn, CLASS_AS_POINT);
	as_point* other = fn.nargs >= 1 ? point_arg(fn) : nullptr;
	if (!self || !other)
		return;
	const point& p = static_cast<as_point*>(self)->m_point;
	give_point(fn, p.x - other->m_point.x, p.y - other->m_point.y);
}

void as_point_normalize(const fn_call& fn)
{
	as_object* self = this_of_class(fn, CLASS_AS_POINT);
	if (!self || fn.nargs < 1)
		return;
	const float n = static_cast<float>(fn.arg(0).to_number());
	if (n == 0.0f)
		return;
	point& p = static_cast<as_point*>(self)->m_point;
	const float scale = n / p.get_length();
	p.x *= scale;
	p.y *= scale;
}

as_matrix::as_matrix(player* owner)
    : as_object(owner)
{
	m_matrix.set_identity();
	builtin_member("translate", as_value(as_matrix_translate));
	builtin_member("rotate", as_value(as_matrix_rotate));
	builtin_member("scale", as_value(as_matrix_scale));
	builtin_member("concat", as_value(as_matrix_concat));
	builtin_member("clone", as_value(as_matrix_clone));
	builtin_member("invert", as_value(as_matrix_invert));
	builtin_member("transformPoint", as_value(as_matrix_transformPoint));
}

void as_matrix::concatenate_after(const matrix& m)
{
	m_matrix = concatenate(m, m_matrix);
}

void as_global_matrix_ctor(const fn_call& fn)
{
	if (!fn.result)
		return;
	smart_ptr<as_matrix> made = new (swf::SMH_DEFAULT) as_matrix(fn.get_player());
	// a, b, c, d, tx, ty
	static const int kRow[6] = {0, 0, 1, 1, 0, 1};
	static const int kCol[6] = {0, 1, 0, 1, 2, 2};
	for (int i = 0; i < fn.nargs && i < 6; ++i)
		made->m_matrix.m_[kRow[i]][kCol[i]] = finite_or_zero(fn.arg(i).to_number());
	fn.result->set_as_object(made.get_ptr());
}

void as_matrix_translate(const fn_call& fn)
{
	as_matrix* self = matrix_this(fn);
	if (!self || fn.nargs < 2)
		return;
	matrix m;
	m.set_identity();
	m.m_[0][2] = static_cast<float>(fn.arg(0).to_number());
	m.m_[1][2] = static_cast<float>(fn.arg(1).to_number());
	self->concatenate_after(m);
}

void as_matrix_rotate(const fn_call& fn)
{
	as_matrix* self = matrix_this(fn);
	if (!self || fn.nargs < 1)
		return;
	matrix m;
	m.set_identity();
	m.set_scale_rotation(1.0f, 1.0f, static_cast<float>(fn.arg(0).to_number()));
	self->concatenate_after(m);
}

void as_matrix_scale(const fn_call& fn)
{
	as_matrix* self = matrix_this(fn);
	if (!self || fn.nargs < 2)
		return;
	matrix m;
	m.set_identity();
	m.set_scale_rotation(static_cast<float>(fn.arg(0).to_number()), static_cast<float>(fn.arg(1).to_number()),
	                     0.0f);
	self->concatenate_after(m);
}

void as_matrix_concat(const fn_call& fn)
{
	as_matrix* self = matrix_this(fn);
	if (!self || fn.nargs < 1)
		return;
	as_object* other = fn.arg(0).to_object();
	if (!other || !other->is(CLASS_AS_MATRIX))
		return;
	// a copy: the argument may be this matrix
	const matrix m = static_cast<as_matrix*>(other)->m_matrix;
	self->concatenate_after(m);
}

void as_matrix_clone(const fn_call& fn)
{
	as_matrix* self = matrix_this(fn);
	if (!self || !fn.result)
		return;
	smart_ptr<as_matrix> made = new (swf::SMH_DEFAULT) as_matrix(fn.get_player());
	made->m_matrix = self->m_matrix;
	fn.result->set_as_object(made.get_ptr());
}

void as_matrix_invert(const fn_call& fn)
{
	if (as_matrix* self = matrix_this(fn))
		self->m_matrix.set_inverse(self->m_matrix);
}

void as_matrix_transformPoint(const fn_call& fn)
{
	as_matrix* self = matrix_this(fn);
	as_point* p = self && fn.nargs >= 1 ? point_arg(fn) : nullptr;
	if (!p)
		return;
	const matrix& m = self->m_matrix;
	const point& in = p->m_point;
	give_point(fn, m.m_[0][0] * in.x + m.m_[0][1] * in.y + m.m_[0][2],
	           m.m_[1][0] * in.x + m.m_[1][1] * in.y + m.m_[1][2]);
}

as_object* mouse_event_init(player* p)
{
	as_object* made = new (swf::SMH_DEFAULT) as_mouse_event(p);
	made->builtin_member("CLICK", as_value("click"));
	return made;
}

as_object* event_init(player* p)
{
	as_object* made = new (swf::SMH_DEFAULT) as_event(p);
	made->builtin_member("MouseEvent", as_value(mouse_event_init(p)));
	return made;
}

as_object* geom_init(player* p)
{
	as_object* made = new (swf::SMH_DEFAULT) as_object(p);
	made->builtin_member("Point", as_value(as_global_point_ctor));
	made->builtin_member("Matrix", as_value(as_global_matrix_ctor));
	made->builtin_member("Transform", as_value(as_global_transform_ctor));
	made->builtin_member("ColorTransform", as_value(as_global_color_transform_ctor));
	return made;
}

as_object* flash_init(player* p)
{
	as_object* made = new (swf::SMH_DEFAULT) as_object(p);
	made->builtin_member("geom", as_value(geom_init(p)));
	made->builtin_member("Events", as_value(event_init(p)));
	return made;
}

} // namespace vqswf
