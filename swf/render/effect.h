#ifndef VQSWF_RENDER_EFFECT_H_INCLUDED
#define VQSWF_RENDER_EFFECT_H_INCLUDED

#include "swf/base/array.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class stream;

//! One bitmap filter of a placed object, as a PlaceObject3 tag gives it.
struct filter
{
	enum filter_id
	{
		DROP_SHADOW = 0,
		BLUR = 1,
		GLOW = 2,
		BEVEL = 3,
		GRADIENT_GLOW = 4,
		CONVOLUTION = 5,
		COLOR_MATRIX = 6,
		GRADIENT_BEVEL = 7
	};

	uint8_t m_id = BLUR;
	rgba m_color;
	rgba m_highlight_color;
	float m_blur_x = 0;
	float m_blur_y = 0;
	float m_angle = 0;
	float m_distance = 0;
	float m_strength = 0;
	bool m_inner = false;
	bool m_knockout = false;
	bool m_composite_source = false;
	bool m_on_top = false;
	int m_passes = 0;
	// gradient filters
	array<rgba> m_gradient_colors;
	array<uint8_t> m_gradient_ratios;
	// convolution
	int m_matrix_x = 0;
	int m_matrix_y = 0;
	float m_divisor = 0;
	float m_bias = 0;
	bool m_clamp = false;
	bool m_preserve_alpha = false;
	// convolution kernel, or the 20 values of a color matrix
	array<float> m_matrix;
};

//! A blend mode and the filters of a placed object.
struct effect
{
	int m_blend_mode = 0;
	array<filter> m_filters;
};

//! Reads a PlaceObject3 filter list into the effect. A list that runs past
//! its tag, or a filter of unknown kind, ends it (with a log line).
void read_filter_list(stream* in, effect& e);

} // namespace vqswf

#endif
