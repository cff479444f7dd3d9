#include "swf/render/canvas.h"

#include "swf/base/storage_meter.h"

namespace vqswf
{

canvas::canvas(player* owner)
    : shape_character_def(owner)
{
}

canvas::~canvas() { storage_changed(-m_counted); }

void canvas::count(int64_t bytes)
{
	storage_changed(bytes);
	m_counted += bytes;
}

void canvas::add_point(float x, float y)
{
	if (!m_has_points)
	{
		m_bound.x_min = m_bound.x_max = x;
		m_bound.y_min = m_bound.y_max = y;
		m_has_points = true;
		return;
	}
	m_bound.x_min = x < m_bound.x_min ? x : m_bound.x_min;
	m_bound.x_max = x > m_bound.x_max ? x : m_bound.x_max;
	m_bound.y_min = y < m_bound.y_min ? y : m_bound.y_min;
	m_bound.y_max = y > m_bound.y_max ? y : m_bound.y_max;
}

void canvas::add_path(bool fill)
{
	path p;
	p.m_fill0 = fill ? m_current_fill : 0;
	p.m_line = m_current_line;
	p.m_ax = m_pen_x;
	p.m_ay = m_pen_y;
	m_paths.push_back(p);
	count(sizeof(path));
	clear_meshes();
}

void canvas::begin_fill(const rgba& color)
{
	fill_style f;
	f.set_color(color);
	m_fill_styles.push_back(f);
	m_current_fill = m_fill_styles.size();
	add_path(true);
}

void canvas::end_fill()
{
	if (!m_paths.empty() && m_paths.back().m_fill0 != 0)
	{
		path& p = m_paths.back();
		if (!p.m_edges.empty() && (m_pen_x != p.m_ax || m_pen_y != p.m_ay))
			line_to(p.m_ax, p.m_ay);
	}
	m_current_fill = 0;
	add_path(false);
}

void canvas::move_to(float x, float y)
{
	m_pen_x = x;
	m_pen_y = y;
	add_point(x, y);
	add_path(m_current_fill != 0);
}

void canvas::line_to(float x, float y)
{
	if (m_paths.empty())
		add_path(m_current_fill != 0);
	add_point(m_pen_x, m_pen_y);
	add_point(x, y);
	m_paths.back().m_edges.push_back(edge(x, y, x, y));
	count(sizeof(edge));
	m_pen_x = x;
	m_pen_y = y;
	clear_meshes();
}

void canvas::curve_to(float cx, float cy, float ax, float ay)
{
	if (m_paths.empty())
		add_path(m_current_fill != 0);
	add_point(m_pen_x, m_pen_y);
	add_point(cx, cy);
	add_point(ax, ay);
	m_paths.back().m_edges.push_back(edge(cx, cy, ax, ay));
	count(sizeof(edge));
	m_pen_x = ax;
	m_pen_y = ay;
	clear_meshes();
}

void canvas::set_line_style(uint16_t width, const rgba& color)
{
	line_style l;
	l.m_width = width;
	l.m_color = color;
	m_line_styles.push_back(l);
	m_current_line = m_line_styles.size();
	add_path(m_current_fill != 0);
}

} // namespace vqswf
