#include "swf/playback/character.h"

#include "swf/playback/root.h"

#include <cmath>

namespace vqswf
{

namespace
{
// outer applied after inner
matrix concatenate(const matrix& outer, const matrix& inner)
{
	matrix r;
	for (int row = 0; row < 2; ++row)
	{
		r.m_[row][0] = outer.m_[row][0] * inner.m_[0][0] + outer.m_[row][1] * inner.m_[1][0];
		r.m_[row][1] = outer.m_[row][0] * inner.m_[0][1] + outer.m_[row][1] * inner.m_[1][1];
		r.m_[row][2] = outer.m_[row][0] * inner.m_[0][2] + outer.m_[row][1] * inner.m_[1][2] + outer.m_[row][2];
	}
	return r;
}

float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }
} // namespace

character::character(player* owner, character* parent, int id)
    : as_object(owner), m_id(id), m_parent(parent), m_root(parent ? parent->get_root() : nullptr)
{
}

character::~character() { delete m_custom; }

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
	if (m_custom && m_custom->m_display_callback)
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
	const point mouse(static_cast<float>(x) * 20.0f, static_cast<float>(y) * 20.0f);
	if (!st.m_lock_center)
		return;

	matrix parent_world;
	if (character* parent = get_parent())
		parent_world = parent->get_world_matrix();
	point local;
	parent_world.transform_by_inverse(&local, mouse);

	matrix m = *m_matrix;
	m.m_[0][2] = finite_or_zero(local.x);
	m.m_[1][2] = finite_or_zero(local.y);
	set_matrix(m);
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
