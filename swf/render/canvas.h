#ifndef VQSWF_RENDER_CANVAS_H_INCLUDED
#define VQSWF_RENDER_CANVAS_H_INCLUDED

#include "swf/render/shape_character_def.h"

#include <cstdint>

namespace vqswf
{

//! The shape that a clip's drawing methods build: paths added one call at a
//! time, with the fill and line style current when each path starts.
class canvas : public shape_character_def
{
public:
	explicit canvas(player* owner);
	~canvas() override;

	bool is(int type) const override { return type == CLASS_CANVAS || shape_character_def::is(type); }

	//! Starts a new path at the pen with the current styles (fill flag: with
	//! the current fill, else none).
	void add_path(bool fill);
	//! Starts a solid fill (a new path).
	void begin_fill(const rgba& color);
	//! Closes the open path back to its start and ends the fill.
	void end_fill();
	//! Twips: a new path starts at the point.
	void move_to(float x, float y);
	void line_to(float x, float y);
	void curve_to(float cx, float cy, float ax, float ay);
	//! Width in twips; applies to the edges that follow.
	void set_line_style(uint16_t width, const rgba& color);

	//! The current line style (1-based; 0 draws no line).
	int m_current_line = 0;
	//! The current fill style (1-based; 0 fills nothing).
	int m_current_fill = 0;

private:
	void add_point(float x, float y);
	// what the paths hold counts against the bound on script memory: a
	// script that draws in a loop grows them
	void count(int64_t bytes);

	float m_pen_x = 0;
	float m_pen_y = 0;
	bool m_has_points = false;
	int64_t m_counted = 0;
};

} // namespace vqswf

#endif
