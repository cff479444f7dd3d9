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
	unlayout();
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
	m_u_scale = m_v_scale = 1.0f;
	update_uv_scale();
}

void bitmap_info::layout(ruv::video::IVideoDriver* driver)
{
	if (!driver || m_texture)
		return;
	if (m_image && m_image->m_data)
	{
		static unsigned s_image_count = 0;
		const vq_string name = string_printf("#swf_bitmap_%u", ++s_image_count);
		ruv::video::ITexture* texture = driver->addTexture(
		    ruv::core::dimension2d<ruv::s32>(m_image->m_width, m_image->m_height), name.c_str(),
		    ruv::video::ECF_A8R8G8B8);
		if (!texture)
			return;
		set_texture(texture);
		m_driver = driver;
		m_driver->grab();
		upload();
		return;
	}
	if (!m_native_data)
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
		update_uv_scale();
	}
	delete m_native_data;
	m_native_data = nullptr;
}

void bitmap_info::update_uv_scale()
{
	if (!m_texture)
		return;
	const ruv::core::dimension2d<ruv::s32>& size = m_texture->getSize();
	const ruv::core::dimension2d<ruv::s32>& original = m_texture->getOriginalSize();
	m_u_scale = size.width > 0 ? static_cast<float>(original.width) / static_cast<float>(size.width) : 1.0f;
	m_v_scale = size.height > 0 ? static_cast<float>(original.height) / static_cast<float>(size.height) : 1.0f;
}

void bitmap_info::unlayout()
{
	// only textures made from the bitmap's own pixels can be made again
	if (!m_driver)
		return;
	ruv::video::ITexture* texture = m_texture;
	if (texture)
		texture->grab();
	set_texture(nullptr);
	if (texture)
	{
		m_driver->removeTexture(texture);
		texture->drop();
	}
	m_driver->drop();
	m_driver = nullptr;
}

void bitmap_info::upload()
{
	if (!m_texture || !m_image || !m_image->m_data)
		return;
	update_uv_scale();
	const ruv::core::dimension2d<ruv::s32>& size = m_texture->getSize();
	uint8_t* texels = static_cast<uint8_t*>(m_texture->lock());
	if (!texels)
		return;
	const int pitch = static_cast<int>(m_texture->getPitch());
	const int w = m_image->m_width < size.width ? m_image->m_width : size.width;
	const int h = m_image->m_height < size.height ? m_image->m_height : size.height;
	if (m_texture->getColorFormat() == ruv::video::ECF_A8R8G8B8 && pitch >= w * 4)
	{
		for (int y = 0; y < h; ++y)
		{
			const uint8_t* src = scanline(m_image, y);
			uint32_t* dst = reinterpret_cast<uint32_t*>(texels + static_cast<size_t>(y) * pitch);
			for (int x = 0; x < w; ++x)
			{
				uint32_t r = 255, g = 255, b = 255, a = 255;
				switch (m_image->m_type)
				{
				case image_base::RGB:
					r = src[x * 3];
					g = src[x * 3 + 1];
					b = src[x * 3 + 2];
					break;
				case image_base::RGBA:
					r = src[x * 4];
					g = src[x * 4 + 1];
					b = src[x * 4 + 2];
					a = src[x * 4 + 3];
					break;
				case image_base::ALPHA:
					a = src[x];
					break;
				}
				dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
			}
		}
	}
	m_texture->unlock();
}

void* bitmap_info::lock()
{
	if (m_image && m_image->m_data)
		return m_image->m_data;
	if (!m_texture)
		return nullptr;
	m_locked_texture = true;
	return m_texture->lock();
}

void bitmap_info::unlock()
{
	if (m_locked_texture)
	{
		m_locked_texture = false;
		if (m_texture)
			m_texture->unlock();
		return;
	}
	upload();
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

bitmap_info* create_bitmap_info_alpha(int width, int height, const uint8_t* data)
{
	image_alpha* image = create_alpha(width, height);
	if (image && data)
		for (int y = 0; y < height; ++y)
			std::memcpy(scanline(image, y), data + static_cast<size_t>(y) * static_cast<size_t>(width),
			            static_cast<size_t>(width));
	const int w = image ? width : 0;
	const int h = image ? height : 0;
	return new (swf::SMH_DEFAULT) bitmap_info(w, h, image, nullptr);
}

bitmap_info* create_bitmap_info_texture(ruv::video::ITexture* texture)
{
	const int w = texture ? texture->getOriginalSize().width : 0;
	const int h = texture ? texture->getOriginalSize().height : 0;
	bitmap_info* bi = new (swf::SMH_DEFAULT) bitmap_info(w, h, nullptr, nullptr);
	bi->set_texture(texture);
	return bi;
}

} // namespace render
} // namespace vqswf
