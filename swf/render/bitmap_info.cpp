#include "swf/render/bitmap_info.h"

#include "engine/io/IReadFile.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "swf/base/vq_string.h"
#include "swf/image/image.h"
#include "swf/io/membuf.h"
#include "swf/render/render_handler.h"

#include <cstring>

namespace vqswf
{

namespace
{
template <class Image>
image_base* copy_image(const Image* source, Image* (*create)(int, int))
{
	if (!source || !source->m_data)
		return nullptr;
	Image* copy = create(source->m_width, source->m_height);
	if (copy)
		std::memcpy(copy->m_data, source->m_data,
		            static_cast<size_t>(source->m_pitch) * static_cast<size_t>(source->m_height));
	return copy;
}
} // namespace

bitmap_info::bitmap_info(int width, int height, image_base* image, membuf* native_data)
    : m_width(width), m_height(height), m_image(image), m_native_data(native_data)
{
}

bitmap_info::~bitmap_info()
{
	set_texture(nullptr);
	delete m_image;
	delete m_native_data;
}

void bitmap_info::set_texture(ruv::video::ITexture* texture)
{
	if (texture)
		texture->grab();
	if (m_texture)
		m_texture->drop();
	m_texture = texture;
}

void bitmap_info::layout(ruv::video::IVideoDriver* driver)
{
	if (!m_native_data || !driver)
		return;
	// every texture needs its own name in the driver's cache
	static unsigned s_count = 0;
	const vq_string name = string_printf("#swf_native_bitmap_%u", ++s_count);
	ruv::io::IReadFile* file =
	    ruv::io::createMemoryReadFile(m_native_data->data(), m_native_data->size(), name.c_str(), false);
	if (file)
	{
		set_texture(driver->getTexture(file));
		file->drop();
	}
	delete m_native_data;
	m_native_data = nullptr;
}

namespace render
{

bitmap_info* create_bitmap_info_empty()
{
	if (!s_render_handler)
		return new (swf::SMH_DEFAULT) bitmap_info(0, 0, nullptr, nullptr);
	image_alpha* image = create_alpha(2, 2);
	if (image)
		image->set_pixel(0, 0, 255);
	return new (swf::SMH_DEFAULT) bitmap_info(2, 2, image, nullptr);
}

bitmap_info* create_bitmap_info_rgb(image_rgb* image)
{
	const int w = image ? image->m_width : 0;
	const int h = image ? image->m_height : 0;
	return new (swf::SMH_DEFAULT) bitmap_info(w, h, copy_image(image, create_rgb), nullptr);
}

bitmap_info* create_bitmap_info_rgba(image_rgba* image)
{
	const int w = image ? image->m_width : 0;
	const int h = image ? image->m_height : 0;
	return new (swf::SMH_DEFAULT) bitmap_info(w, h, copy_image(image, create_rgba), nullptr);
}

bitmap_info* create_bitmap_info_native(int width, int height, membuf* data)
{
	return new (swf::SMH_DEFAULT) bitmap_info(width, height, nullptr, data);
}

} // namespace render
} // namespace vqswf
