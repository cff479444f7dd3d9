#ifndef VQSWF_IMAGE_IMAGE_FILTERS_H_INCLUDED
#define VQSWF_IMAGE_IMAGE_FILTERS_H_INCLUDED

namespace vqswf
{

class image_base;
class image_rgb;
class image_rgba;

//! A filter kernel: the weight at a signed distance in source pixels.
typedef float (*filter_function)(float t);

struct filter_table_entry
{
	filter_function function;
	float support;
};

//! Box, triangle, bell, B-spline, cubic, Lanczos3, Mitchell, in this order.
extern const filter_table_entry filter_table[7];
//! The kernel resample uses: an index into filter_table, 1 (triangle) at start.
extern int default_type;

//! One filter tap: a pixel of the line being filtered and its weight.
struct CONTRIB
{
	int pixel;
	float weight;
};

float box_filter(float t);
float triangle_filter(float t);
float bell_filter(float t);
float B_spline_filter(float t);
float cubic_filter(float t);
float Lanczos3_filter(float t);
float Mitchell_filter(float t);
float sinc(float x);

//! xsize pixels of row y from column x0; rows and columns outside the image
//! repeat its nearest edge pixel.
void get_row(unsigned char* row, image_rgb* image, int x0, int xsize, int y);
void get_row(unsigned char* row, image_rgba* image, int x0, int xsize, int y);
//! Every row's pixel of column x (clamped to the image).
void get_column(unsigned char* column, image_rgb* image, int x);
void get_column(unsigned char* column, image_rgba* image, int x);
//! Rounds and clamps each channel to 0..255; positions outside the image are skipped.
void put_pixel(image_rgb* image, int x, int y, float r, float g, float b);
void put_pixel(image_rgba* image, int x, int y, float r, float g, float b, float a);

//! Fills out's window (both ends included) from in's window, filtering
//! separably with the default kernel.
void resample(image_rgba* out, int out_x0, int out_y0, int out_x1, int out_y1, image_rgba* in, float in_x0,
              float in_y0, float in_x1, float in_y1);
void resample(image_rgb* out, int out_x0, int out_y0, int out_x1, int out_y1, image_rgb* in, float in_x0,
              float in_y0, float in_x1, float in_y1);

//! Bilinear rescaling of all of src into all of dst, 4 bytes a pixel, in fixed point.
void zoom(image_base* src, image_base* dst);

} // namespace vqswf

#endif
