#ifndef VQSWF_RENDER_BITMAP_INFO_H_INCLUDED
#define VQSWF_RENDER_BITMAP_INFO_H_INCLUDED

#include "swf/base/ref_counted.h"

#include <cstdint>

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

	//! Prepares the bitmap for drawing on the driver when not done yet: a
	//! native bitmap makes its texture through the engine's texture loader and
	//! frees its bytes; one with pixels of its own uploads them.
	virtual void layout(ruv::video::IVideoDriver* driver);
	//! Releases the texture made by layout; layout can make it again.
	virtual void unlayout();
	//! The pixels to change: the bitmap's own (rows of width times bytes per
	//! pixel, pitch aligned), else the texture's; null when there are none.
	void* lock();
	//! Uploads changed pixels to a laid-out texture.
	void unlock();

	//! Texture coordinates of the bitmap's far corner: below 1 when the
	//! driver padded the texture.
	float get_u_scale() const { return m_u_scale; }
	float get_v_scale() const { return m_v_scale; }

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
	// held while the texture it made lives
	ruv::video::IVideoDriver* m_driver = nullptr;
	bool m_locked_texture = false;
	float m_u_scale = 1.0f;
	float m_v_scale = 1.0f;

private:
	void upload();
	void update_uv_scale();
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
//! An alpha bitmap of width times height coverage bytes (copied).
bitmap_info* create_bitmap_info_alpha(int width, int height, const uint8_t* data);
//! A bitmap drawing an engine texture (one reference held).
bitmap_info* create_bitmap_info_texture(ruv::video::ITexture* texture);
} // namespace render

} // namespace vqswf

#endif
