#ifndef VQSWF_RENDER_BITMAP_INFO_H_INCLUDED
#define VQSWF_RENDER_BITMAP_INFO_H_INCLUDED

#include "swf/base/ref_counted.h"

namespace ruv
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace ruv

namespace vqswf
{

class image_base;
class image_rgb;
class image_rgba;
class membuf;

//! A bitmap that the render handler draws: pixels of its own, or the bytes of
//! an image file that become an engine texture when it is first laid out.
class bitmap_info : public ref_counted
{
public:
	//! Takes the image and the native image file, either of which may be null.
	bitmap_info(int width, int height, image_base* image, membuf* native_data);
	~bitmap_info() override;

	//! Pixels.
	int get_width() const { return m_width; }
	int get_height() const { return m_height; }

	//! The texture the bitmap draws with (one reference held); null drops it.
	void set_texture(ruv::video::ITexture* texture);
	ruv::video::ITexture* get_texture() const { return m_texture; }

	//! Prepares the bitmap for drawing on the driver; a native bitmap makes its
	//! texture through the engine's texture loader and frees its bytes.
	virtual void layout(ruv::video::IVideoDriver* driver);

	//! The bitmap's own pixels, or null (placeholders without a render
	//! handler, native bitmaps).
	const image_base* get_image() const { return m_image; }
	//! The image file of a native bitmap until its layout, else null.
	const membuf* get_native_data() const { return m_native_data; }

protected:
	int m_width;
	int m_height;
	ruv::video::ITexture* m_texture = nullptr;
	image_base* m_image = nullptr;
	membuf* m_native_data = nullptr;
};

namespace render
{
//! A placeholder: with a render handler, a 2 by 2 alpha bitmap whose first
//! texel is 255; without one, an inert bitmap.
bitmap_info* create_bitmap_info_empty();
//! Copies the image; the caller keeps and frees it.
bitmap_info* create_bitmap_info_rgb(image_rgb* image);
bitmap_info* create_bitmap_info_rgba(image_rgba* image);
//! Takes the buffer, which holds an image file.
bitmap_info* create_bitmap_info_native(int width, int height, membuf* data);
} // namespace render

} // namespace vqswf

#endif
