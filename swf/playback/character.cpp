#include "swf/playback/character.h"

#include "swf/movie/character_def.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/render/render_handler.h"

#include <atomic>
#include <cmath>

namespace vqswf
{

namespace
{
const float kRadiansToDegrees = 57.29577951308232f;

float y_scale(const matrix& m) { return std::sqrt(m.m_[1][1] * m.m_[1][1] + m.m_[1][0] * m.m_[1][0]); }

// the target path of an object: "/" for the root movie, "/a/b" below it
vq_string target_path(const character* ch)
{
	const character* parent = ch->get_parent();
	if (!parent)
		return vq_string("/");
	vq_string up = target_path(parent);
	if (up.length() > 1)
		up += "/";
	up += ch->get_name();
	return up;
}
} // namespace

namespace
{
// players live on the main thread, but nothing stops a program from running one
// elsewhere: the count must not tear
std::atomic<int> s_live_characters{0};
} // namespace

character::character(player* owner, character* parent, int id)
    : as_object(owner), m_id(id), m_parent(parent), m_root(parent ? parent->get_root() : nullptr)
{
	s_live_characters.fetch_add(1, std::memory_order_relaxed);
}

character::~character()
{
	delete m_custom;
	s_live_characters.fetch_sub(1, std::memory_order_relaxed);
}

int character::live_count() { return s_live_characters.load(std::memory_order_relaxed); }

character* character::get_parent() const
{
	character* parent = m_parent.get_ptr();
	if (!parent)
		m_parent = nullptr;
	return parent;
}

root* character::get_root() const { return m_root.get_ptr(); }

character* character::get_root_movie() const
{
	root* r = get_root();
	return r ? r->get_root_movie() : nullptr;
}

void character::set_matrix_ptr(const matrix* m)
{
	m_matrix = m ? m : &matrix::identity;
	m_matrix_changed = true;
}

void character::set_matrix(const matrix& m)
{
	custom* c = get_custom();
	c->m_matrix = m;
	m_matrix = &c->m_matrix;
	m_matrix_changed = true;
}

void character::set_cxform_ptr(const cxform* c)
{
	m_cxform = c ? c : &cxform::identity;
	m_cxform_changed = true;
}

void character::set_cxform(const cxform& c)
{
	custom* own = get_custom();
	own->m_cxform = c;
	m_cxform = &own->m_cxform;
	m_cxform_changed = true;
}

matrix character::get_world_matrix() const
{
	character* parent = get_parent();
	return parent ? concatenate(parent->get_world_matrix(), *m_matrix) : *m_matrix;
}

cxform character::get_world_cxform() const
{
	character* parent = get_parent();
	cxform world = parent ? parent->get_world_cxform() : cxform::identity;
	world.concatenate(*m_cxform);
	return world;
}

void character::update_world_matrix()
{
	if (!m_matrix_changed)
		return;
	m_world_matrix = get_world_matrix();
	m_matrix_changed = false;
}

void character::update_world_cxform()
{
	if (!m_cxform_changed)
		return;
	m_world_cxform = get_world_cxform();
	m_cxform_changed = false;
}

float character::get_pixel_scale() const
{
	const matrix m = get_world_matrix();
	const float scale = std::sqrt(std::fabs(m.m_[0][0] * m.m_[1][1] - m.m_[0][1] * m.m_[1][0]));
	// the screen area the movie is shown in scales it further
	const root* r = get_root();
	return scale * (r ? r->get_pixel_scale() : 1.0f) / 20.0f;
}

character::custom* character::get_custom()
{
	if (!m_custom)
		m_custom = new (swf::SMH_DEFAULT) custom();
	return m_custom;
}

void character::set_display_callback(display_callback callback, void* user_ptr)
{
	custom* c = get_custom();
	c->m_display_callback = callback;
	c->m_display_callback_user_ptr = user_ptr;
}

void character::do_display_callback()
{
	if (!m_custom || !m_custom->m_display_callback)
		return;
	// what the callback draws must come after what is queued
	if (s_render_handler)
		s_render_handler->flush();
	m_custom->m_display_callback(this, m_custom->m_display_callback_user_ptr);
}

void character::do_mouse_drag()
{
	root* r = get_root();
	if (!r)
		return;
	drag_state st;
	r->get_drag_state(&st);
	if (st.m_character != this)
		return;
	int x = 0;
	int y = 0;
	int buttons = 0;
	r->get_mouse_state(&x, &y, &buttons);
	point mouse(static_cast<float>(x) * 20.0f, static_cast<float>(y) * 20.0f);

	matrix parent_world;
	if (character* parent = get_parent())
		parent_world = parent->get_world_matrix();
	point local;
	parent_world.transform_by_inverse(&local, mouse);
	if (!st.m_lock_center)
		return;
	if (st.m_bound)
	{
		local.x = local.x < st.m_bound_rect.x_min ? st.m_bound_rect.x_min : local.x;
		local.x = local.x > st.m_bound_rect.x_max ? st.m_bound_rect.x_max : local.x;
		local.y = local.y < st.m_bound_rect.y_min ? st.m_bound_rect.y_min : local.y;
		local.y = local.y > st.m_bound_rect.y_max ? st.m_bound_rect.y_max : local.y;
	}

	matrix m = *m_matrix;
	m.m_[0][2] = finite_or_zero(local.x);
	m.m_[1][2] = finite_or_zero(local.y);
	set_matrix(m);
}

bool character::get_member(const vq_stringi& name, as_value* value)
{
	// other names skip the table lookup
	const int id = may_be_standard_name(name) ? get_standard_member(name) : -1;
	if (id >= 0 && id <= 21)
	{
		if (get_standard_property(id, value))
			return true;
	}
	else if (id >= 22 && id <= 31)
		return false;
	else if (id == 35)
	{
		*value = as_value(this);
		return true;
	}
	else if (id == 36)
	{
		character* parent = get_parent();
		if (!parent)
			return false;
		*value = as_value(parent);
		return true;
	}
	return as_object::get_member(name, value);
}

bool character::set_member(const vq_stringi& name, const as_value& value)
{
	const int id = get_standard_member(name);
	if (id >= 0 && id <= 21 && set_standard_property(id, value))
		return true;
	static const char* const kMouseHandlers[] = {"onPress",  "onRelease", "onDragOver",  "onDragOut",
	                                             "onReleaseOutside", "onRollout", "onRollover", "onKeyPress"};
	for (const char* handler : kMouseHandlers)
		if (name == vq_stringi(handler))
			m_mouse_handler = true;
	return as_object::set_member(name, value);
}

bool character::get_standard_property(int id, as_value* value)
{
	const matrix& m = get_matrix();
	switch (id)
	{
	case 0:
		*value = as_value(static_cast<double>(m.m_[0][2]) / 20.0);
		return true;
	case 1:
		*value = as_value(static_cast<double>(m.m_[1][2]) / 20.0);
		return true;
	case 2:
		*value = as_value(static_cast<double>(m.get_x_scale()) * 100.0);
		return true;
	case 3:
		*value = as_value(static_cast<double>(y_scale(m)) * 100.0);
		return true;
	case 4:
		*value = as_value(get_current_frame() + 1);
		return true;
	case 5:
	case 12:
		*value = as_value(get_frame_count());
		return true;
	case 6:
		*value = as_value(static_cast<double>(get_cxform().m_[3][0]) * 100.0);
		return true;
	case 7:
		*value = as_value(get_visible() ? 1 : 0);
		return true;
	case 8:
	case 9:
	{
		rect local;
		get_bound(&local);
		rect bound;
		bound.enclose_transformed_rect(m, local);
		const float size = id == 8 ? bound.x_max - bound.x_min : bound.y_max - bound.y_min;
		*value = as_value(static_cast<double>(size) / 20.0);
		return true;
	}
	case 10:
		*value = as_value(static_cast<double>(m.get_rotation()) * kRadiansToDegrees);
		return true;
	case 11:
		*value = as_value(target_path(this));
		return true;
	case 13:
		*value = as_value(m_name);
		return true;
	case 19:
	case 20:
	{
		root* r = get_root();
		int x = 0, y = 0, buttons = 0;
		if (r)
			r->get_mouse_state(&x, &y, &buttons);
		point local;
		get_world_matrix().transform_by_inverse(&local, point(x * 20.0f, y * 20.0f));
		*value = as_value(static_cast<double>(id == 19 ? local.x : local.y) / 20.0);
		return true;
	}
	case 21:
	{
		character* parent = get_parent();
		if (!parent)
			return false;
		*value = as_value(parent);
		return true;
	}
	}
	return false;
}

bool character::set_standard_property(int id, const as_value& value)
{
	if (value.get_type() != as_value::NUMBER && id != 13)
		return id <= 21;
	const float v = finite_or_zero(value.to_number());
	matrix m = get_matrix();
	switch (id)
	{
	case 0:
		m.m_[0][2] = v * 20.0f;
		set_matrix(m);
		return true;
	case 1:
		m.m_[1][2] = v * 20.0f;
		set_matrix(m);
		return true;
	case 2:
	case 3:
	case 10:
	{
		float sx = m.get_x_scale();
		float sy = y_scale(m);
		float angle = m.get_rotation();
		if (id == 2)
			sx = v / 100.0f;
		else if (id == 3)
			sy = v / 100.0f;
		else
			angle = v / kRadiansToDegrees;
		m.set_scale_rotation(sx, sy, angle);
		set_matrix(m);
		return true;
	}
	case 6:
	{
		cxform cx = get_cxform();
		cx.m_[3][0] = v / 100.0f;
		set_cxform(cx);
		return true;
	}
	case 7:
		set_visible(v != 0.0f);
		return true;
	case 8:
	case 9:
	{
		rect local;
		get_bound(&local);
		const float size = id == 8 ? local.x_max - local.x_min : local.y_max - local.y_min;
		if (!(size > 0.0f))
			return true;
		float sx = m.get_x_scale();
		float sy = y_scale(m);
		if (id == 8)
			sx = v * 20.0f / size;
		else
			sy = v * 20.0f / size;
		m.set_scale_rotation(sx, sy, m.get_rotation());
		set_matrix(m);
		return true;
	}
	case 13:
		set_name(value.get_string());
		return true;
	}
	// read-only properties are not stored as members
	return id <= 21;
}

void character::get_bound(rect* bound)
{
	*bound = rect();
	if (character_def* def = get_character_def())
		def->get_bound(bound);
}

bool character::hit_test(float x, float y, bool shape_flag)
{
	if (shape_flag)
	{
		point local;
		matrix parent_world;
		if (character* parent = get_parent())
			parent_world = parent->get_world_matrix();
		parent_world.transform_by_inverse(&local, point(x, y));
		return get_topmost_mouse_entity(local.x, local.y) != nullptr;
	}
	rect local;
	get_bound(&local);
	rect world;
	world.enclose_transformed_rect(get_world_matrix(), local);
	return x >= world.x_min && x <= world.x_max && y >= world.y_min && y <= world.y_max;
}

bool character::hit_test(character* other)
{
	if (!other)
		return false;
	rect a;
	get_bound(&a);
	rect b;
	other->get_bound(&b);
	rect wa;
	wa.enclose_transformed_rect(get_world_matrix(), a);
	rect wb;
	wb.enclose_transformed_rect(other->get_world_matrix(), b);
	return wa.x_min <= wb.x_max && wb.x_min <= wa.x_max && wa.y_min <= wb.y_max && wb.y_min <= wa.y_max;
}

bool character::can_hold(character_def* def) const
{
	if (live_count() >= kMaxLiveCharacters)
		return false;
	int depth = 0;
	for (const character* ch = this; ch; ch = ch->get_parent())
	{
		if (++depth >= kMaxNesting || const_cast<character*>(ch)->get_character_def() == def)
			return false;
	}
	return true;
}

character_def* character::find_exported_resource(const vq_string& name)
{
	for (character* ch = this; ch; ch = ch->get_parent())
	{
		character_def* def = ch->get_character_def();
		if (def && def->is(CLASS_MOVIE_DEFINITION_SUB))
			return static_cast<movie_definition_sub*>(def)->get_exported_resource(name);
	}
	return nullptr;
}

void character::set_background_color(const rgba& color)
{
	if (root* r = get_root())
		r->set_background_color(color);
}

float character::get_background_alpha()
{
	root* r = get_root();
	return r ? r->get_background_alpha() : 1.0f;
}

} // namespace vqswf
