#include "swf/render/effect.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"

namespace vqswf
{

namespace
{
float read_fixed8(stream* in) { return static_cast<float>(in->read_s16()) / 256.0f; }

// The fields that the shadow, glow, bevel and gradient filters share, from
// the blur on; bevels carry an on-top flag and four bits of passes.
void read_blur_tail(stream* in, filter* f, bool with_angle, bool bevel)
{
	f->m_blur_x = in->read_fixed();
	f->m_blur_y = in->read_fixed();
	if (with_angle)
	{
		f->m_angle = in->read_fixed();
		f->m_distance = in->read_fixed();
	}
	f->m_strength = read_fixed8(in);
	f->m_inner = in->read_bool();
	f->m_knockout = in->read_bool();
	f->m_composite_source = in->read_bool();
	if (bevel)
		f->m_on_top = in->read_bool();
	f->m_passes = static_cast<int>(in->read_uint(bevel ? 4 : 5));
}

bool read_gradient(stream* in, filter* f)
{
	const int count = in->read_u8();
	// five bytes a colour stop, then 19 more bytes
	if (count * 5 + 19 > in->bytes_left())
		return false;
	f->m_gradient_colors.resize(count);
	f->m_gradient_ratios.resize(count);
	for (int i = 0; i < count; ++i)
		f->m_gradient_colors[i].read_rgba(in);
	for (int i = 0; i < count; ++i)
		f->m_gradient_ratios[i] = in->read_u8();
	read_blur_tail(in, f, true, true);
	return true;
}

bool read_filter(stream* in, filter* f)
{
	switch (f->m_id)
	{
	case filter::DROP_SHADOW:
		f->m_color.read_rgba(in);
		read_blur_tail(in, f, true, false);
		return true;
	case filter::BLUR:
		f->m_blur_x = in->read_fixed();
		f->m_blur_y = in->read_fixed();
		f->m_passes = static_cast<int>(in->read_uint(5));
		in->read_uint(3);
		return true;
	case filter::GLOW:
		f->m_color.read_rgba(in);
		read_blur_tail(in, f, false, false);
		return true;
	case filter::BEVEL:
		f->m_color.read_rgba(in);
		f->m_highlight_color.read_rgba(in);
		read_blur_tail(in, f, true, true);
		return true;
	case filter::GRADIENT_GLOW:
	case filter::GRADIENT_BEVEL:
		return read_gradient(in, f);
	case filter::CONVOLUTION:
	{
		f->m_matrix_x = in->read_u8();
		f->m_matrix_y = in->read_u8();
		f->m_divisor = in->read_float();
		f->m_bias = in->read_float();
		const int values = f->m_matrix_x * f->m_matrix_y;
		// the kernel's size comes from the file: it must fit in the tag
		if (values * 4 + 5 > in->bytes_left())
			return false;
		f->m_matrix.resize(values);
		for (int i = 0; i < values; ++i)
			f->m_matrix[i] = in->read_float();
		f->m_color.read_rgba(in);
		in->read_uint(6);
		f->m_clamp = in->read_bool();
		f->m_preserve_alpha = in->read_bool();
		return true;
	}
	case filter::COLOR_MATRIX:
		f->m_matrix.resize(20);
		for (int i = 0; i < 20; ++i)
			f->m_matrix[i] = in->read_float();
		return true;
	}
	return false;
}
} // namespace

void read_filter_list(stream* in, effect& e)
{
	const int count = in->read_u8();
	for (int i = 0; i < count; ++i)
	{
		if (in->get_position() >= in->get_tag_end_position() || in->at_end())
		{
			log_error("read_filter_list: the list runs past its tag\n");
			return;
		}
		filter f;
		f.m_id = in->read_u8();
		if (f.m_id > filter::GRADIENT_BEVEL)
		{
			log_error("read_filter_list: unknown filter %d\n", f.m_id);
			return;
		}
		if (!read_filter(in, &f) || in->past_tag())
		{
			log_error("read_filter_list: the list runs past its tag\n");
			return;
		}
		e.m_filters.push_back(f);
	}
}

} // namespace vqswf
