#ifndef KV_TESTS_ENGINE_SOFTWARETEXTUREDRIVER_H_INCLUDED
#define KV_TESTS_ENGINE_SOFTWARETEXTUREDRIVER_H_INCLUDED

// A null driver whose textures keep their pixels in memory, so that texture
// loads, colour keys and marker scans run without a GL context. Shared by
// tests and fuzz targets.

#include "engine/core/ruvMemory.h"
#include "engine/image/CImage.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ITexture.h"

namespace kvtest
{

//! A texture over a copy of an image's pixels, which lock hands out.
class ImageTexture : public ruv::video::ITexture
{
public:
	ImageTexture(const char* name, ruv::video::IImage* image)
		: ITexture(name), Image(new (ruv::EMH_DEFAULT) ruv::video::CImage(image->getColorFormat(), image))
	{
	}
	~ImageTexture() override { Image->drop(); }
	void* lock(bool) override { return Image->lock(); }
	void unlock() override { Image->unlock(); }
	const ruv::core::dimension2d<ruv::s32>& getOriginalSize() const override { return Image->getDimension(); }
	const ruv::core::dimension2d<ruv::s32>& getSize() const override { return Image->getDimension(); }
	ruv::video::E_DRIVER_TYPE getDriverType() const override { return ruv::video::EDT_NULL; }
	ruv::video::ECOLOR_FORMAT getColorFormat() const override { return Image->getColorFormat(); }
	ruv::u32 getPitch() const override { return Image->getPitch(); }
	void regenerateMipMapLevels() override {}

	ruv::video::IImage* Image;
};

class SoftwareTextureDriver : public ruv::video::CNullDriver
{
public:
	SoftwareTextureDriver(ruv::io::IFileSystem* fs, ruv::s32 w, ruv::s32 h)
		: CNullDriver(fs, ruv::core::dimension2d<ruv::s32>(w, h))
	{
	}
	ruv::video::ITexture* createDeviceDependentTexture(ruv::video::IImage* image, const ruv::c8* name) override
	{
		return new (ruv::EMH_DEFAULT) ImageTexture(name, image);
	}
};

} // namespace kvtest

#endif
