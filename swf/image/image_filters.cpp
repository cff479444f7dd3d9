#include "swf/image/image_filters.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/array.h"
#include "swf/image/image.h"

#include <cmath>
#include <cstring>

namespace vqswf
{

float box_filter(float t) { return (t > -0.5f && t <= 0.5f) ? 1.0f : 0.0f; }

float triangle_filter(float t)
{
	t = std::fabs(t);
	return t < 1.0f ? 1.0f - t : 0.0f;
}

float bell_filter(float t)
{
	t = std::fabs(t);
	if (t < 0.5f)
		return 0.75f - t * t;
	if (t < 1.5f)
	{
		t -= 1.5f;
		return 0.5f * t * t;
	}
	return 0.0f;
}

float B_spline_filter(float t)
{
	t = std::fabs(t);
	if (t < 1.0f)
	{
		const float tt = t * t;
		return 0.5f * tt * t - tt + 2.0f / 3.0f;
	}
	if (t < 2.0f)
	{
		t = 2.0f - t;
		return t * t * t * 0.16666667f;
	}
	return 0.0f;
}

float cubic_filter(float t)
{
	t = std::fabs(t);
	return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

float sinc(float x)
{
	x *= 3.1415927f;
	return x != 0.0f ? std::sin(x) / x : 1.0f;
}

float Lanczos3_filter(float t)
{
	t = std::fabs(t);
	return t < 3.0f ? sinc(t) * sinc(t / 3.0f) : 0.0f;
}

float Mitchell_filter(float t)
{
	const float tt = t * t;
	t = std::fabs(t);
	if (t < 1.0f)
		return (7.0f * t * tt - 12.0f * tt + 5.3333335f) / 6.0f;
	if (t < 2.0f)
		return (-2.3333333f * t * tt + 12.0f * tt - 20.0f * t + 10.666667f) / 6.0f;
	return 0.0f;
}

const filter_table_entry filter_table[7] = {
    {box_filter, 0.5f},     {triangle_filter, 1.0f}, {bell_filter, 1.5f},    {B_spline_filter, 2.0f},
    {cubic_filter, 1.0f},   {Lanczos3_filter, 3.0f}, {Mitchell_filter, 2.0f},
};

int default_type = 1;

namespace
{
inline int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline uint8_t to_byte(float v)
{
	const float t = v + 0.5f;
	if (t >= 255.0f)
		return 255;
	if (!(t > 0.0f))
		return 0;
	return static_cast<uint8_t>(static_cast<int>(t));
}

template <int Channels, class Image>
void get_row_of(unsigned char* row, Image* image, int x0, int xsize, int y)
{
	const int w = image->m_width;
	const uint8_t* src = scanline(image, clampi(y, 0, image->m_height - 1));
	// every column is clamped, on the left as on the right
	for (int i = 0; i < xsize; ++i)
		std::memcpy(row + i * Channels, src + clampi(x0 + i, 0, w - 1) * Channels, Channels);
}

template <int Channels, class Image>
void get_column_of(unsigned char* column, Image* image, int x)
{
	x = clampi(x, 0, image->m_width - 1);
	for (int y = 0; y < image->m_height; ++y)
		std::memcpy(column + y * Channels, scanline(image, y) + x * Channels, Channels);
}

template <int Channels, class Image>
void put_pixel_of(Image* image, int x, int y, const float* v)
{
	// The row start is computed on every call: a remembered row could belong
	// to a freed image whose block a later one took over.
	if (x < 0 || y < 0 || x >= image->m_width || y >= image->m_height)
		return;
	uint8_t* p = scanline(image, y) + x * Channels;
	for (int c = 0; c < Channels; ++c)
		p[c] = to_byte(v[c]);
}

// The taps of every target pixel of one pass.
void make_contributions(array<array<CONTRIB> >* contrib, int targets, float scale, int window,
                        const filter_table_entry& filter)
{
	contrib->resize(targets);
	const float s = filter.support;
	for (int i = 0; i < targets; ++i)
	{
		array<CONTRIB>& taps = (*contrib)[i];
		const float center = static_cast<float>(i) / scale;
		if (scale < 1.0f)
		{
			const float width = s / scale;
			const float fscale = 1.0f / scale;
			const int left = static_cast<int>(std::ceil(center - width));
			const int right = static_cast<int>(std::floor(center + width));
			for (int j = left; j <= right; ++j)
			{
				CONTRIB c;
				c.pixel = clampi(j, 0, window - 1);
				c.weight = filter.function((center - static_cast<float>(j)) / fscale) / fscale;
				taps.push_back(c);
			}
		}
		else
		{
			const int left = static_cast<int>(std::ceil(center - s));
			const int right = static_cast<int>(std::floor(center + s));
			for (int j = left; j <= right; ++j)
			{
				CONTRIB c;
				c.pixel = clampi(j, 0, window - 1);
				c.weight = filter.function(center - static_cast<float>(j));
				taps.push_back(c);
			}
		}
	}
}

template <int Channels, class Image>
inline void weigh(const array<CONTRIB>& taps, const unsigned char* line, float* sums)
{
	for (int c = 0; c < Channels; ++c)
		sums[c] = 0.0f;
	for (int t = 0; t < taps.size(); ++t)
	{
		const unsigned char* p = line + taps[t].pixel * Channels;
		const float w = taps[t].weight;
		for (int c = 0; c < Channels; ++c)
			sums[c] += w * static_cast<float>(p[c]);
	}
}

template <int Channels, class Image>
void resample_of(Image* out, int out_x0, int out_y0, int out_x1, int out_y1, Image* in, float in_x0, float in_y0,
                 float in_x1, float in_y1, Image* (*create)(int, int))
{
	if (!out->m_data || !in->m_data)
		return;
	const filter_table_entry& filter = filter_table[clampi(default_type, 0, 6)];
	const int x0 = static_cast<int>(std::floor(in_x0));
	const int y0 = static_cast<int>(std::floor(in_y0));
	const int window_w = static_cast<int>(std::ceil(in_x1)) - x0 + 1;
	const int window_h = static_cast<int>(std::ceil(in_y1)) - y0 + 1;
	const int target_w = out_x1 - out_x0 + 1;
	const int target_h = out_y1 - out_y0 + 1;
	float xscale = static_cast<float>(out_x1 - out_x0) / (in_x1 - in_x0);
	float yscale = static_cast<float>(out_y1 - out_y0) / (in_y1 - in_y0);
	if (xscale == 0.0f)
		xscale = 1.0f;
	if (yscale == 0.0f)
		yscale = 1.0f;

	Image* tmp = create(target_w, window_h);
	if (!tmp)
		return;
	float sums[Channels];

	array<array<CONTRIB> > contrib;
	make_contributions(&contrib, target_w, xscale, window_w, filter);
	unsigned char* line = new (swf::SMH_DEFAULT) unsigned char[static_cast<size_t>(window_w) * Channels];
	for (int k = 0; k < window_h; ++k)
	{
		get_row(line, in, x0, window_w, y0 + k);
		for (int i = 0; i < target_w; ++i)
		{
			weigh<Channels, Image>(contrib[i], line, sums);
			put_pixel_of<Channels>(tmp, i, k, sums);
		}
	}
	delete[] line;
	contrib.release_buffer();

	make_contributions(&contrib, target_h, yscale, window_h, filter);
	unsigned char* column = new (swf::SMH_DEFAULT) unsigned char[static_cast<size_t>(window_h) * Channels];
	for (int k = 0; k < target_w; ++k)
	{
		get_column(column, tmp, k);
		for (int i = 0; i < target_h; ++i)
		{
			weigh<Channels, Image>(contrib[i], column, sums);
			put_pixel_of<Channels>(out, out_x0 + k, out_y0 + i, sums);
		}
	}
	delete[] column;
	delete tmp;
}
} // namespace

void get_row(unsigned char* row, image_rgb* image, int x0, int xsize, int y) { get_row_of<3>(row, image, x0, xsize, y); }
void get_row(unsigned char* row, image_rgba* image, int x0, int xsize, int y) { get_row_of<4>(row, image, x0, xsize, y); }
void get_column(unsigned char* column, image_rgb* image, int x) { get_column_of<3>(column, image, x); }
void get_column(unsigned char* column, image_rgba* image, int x) { get_column_of<4>(column, image, x); }

void put_pixel(image_rgb* image, int x, int y, float r, float g, float b)
{
	const float v[3] = {r, g, b};
	put_pixel_of<3>(image, x, y, v);
}

void put_pixel(image_rgba* image, int x, int y, float r, float g, float b, float a)
{
	const float v[4] = {r, g, b, a};
	put_pixel_of<4>(image, x, y, v);
}

void resample(image_rgba* out, int out_x0, int out_y0, int out_x1, int out_y1, image_rgba* in, float in_x0,
              float in_y0, float in_x1, float in_y1)
{
	resample_of<4>(out, out_x0, out_y0, out_x1, out_y1, in, in_x0, in_y0, in_x1, in_y1, create_rgba);
}

void resample(image_rgb* out, int out_x0, int out_y0, int out_x1, int out_y1, image_rgb* in, float in_x0,
              float in_y0, float in_x1, float in_y1)
{
	resample_of<3>(out, out_x0, out_y0, out_x1, out_y1, in, in_x0, in_y0, in_x1, in_y1, create_rgb);
}

void zoom(image_base* src, image_base* dst)
{
	const int sw = src->m_width;
	const int sh = src->m_height;
	const int dw = dst->m_width;
	const int dh = dst->m_height;
	if (!src->m_data || !dst->m_data || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
		return;
	const int sx = static_cast<int>((sw - 1) * 65536.0 / dw);
	const int sy = static_cast<int>((sh - 1) * 65536.0 / dh);
	int* sax = new (swf::SMH_DEFAULT) int[static_cast<size_t>(dw) + 1];
	int* say = new (swf::SMH_DEFAULT) int[static_cast<size_t>(dh) + 1];
	sax[0] = 0;
	for (int n = 1; n <= dw; ++n)
		sax[n] = sx + (sax[n - 1] & 0xFFFF);
	say[0] = 0;
	for (int n = 1; n <= dh; ++n)
		say[n] = sy + (say[n - 1] & 0xFFFF);

	// A source one pixel wide or high has no neighbour to the right or below:
	// its edge pixel stands in.
	const int right = sw > 1 ? 4 : 0;
	const int down = sh > 1 ? src->m_pitch : 0;
	const uint8_t* src_row = src->m_data;
	for (int y = 0; y < dh; ++y)
	{
		const int ey = say[y] & 0xFFFF;
		const uint8_t* sp = src_row;
		uint8_t* dp = scanline(dst, y);
		for (int x = 0; x < dw; ++x)
		{
			const int ex = sax[x] & 0xFFFF;
			const uint8_t* c00 = sp;
			const uint8_t* c01 = sp + right;
			const uint8_t* c10 = sp + down;
			const uint8_t* c11 = c10 + right;
			for (int c = 0; c < 4; ++c)
			{
				const int top = (c00[c] + (((c01[c] - c00[c]) * ex) >> 16)) & 0xFF;
				const int bottom = (c10[c] + (((c11[c] - c10[c]) * ex) >> 16)) & 0xFF;
				dp[c] = static_cast<uint8_t>((top + (((bottom - top) * ey) >> 16)) & 0xFF);
			}
			dp += 4;
			if (x + 1 < dw)
				sp += (sax[x + 1] >> 16) * 4;
		}
		if (y + 1 < dh)
			src_row += (say[y + 1] >> 16) * src->m_pitch;
	}
	delete[] sax;
	delete[] say;
}

} // namespace vqswf
