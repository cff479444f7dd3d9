#ifndef RUV_TESTS_VIDEO_TEST_TEXTURE_H_INCLUDED
#define RUV_TESTS_VIDEO_TEST_TEXTURE_H_INCLUDED

#include "engine/video/ITexture.h"

namespace ruvtest
{

// A texture without pixels, for materials and drivers that only pass textures around.
class TestTexture : public ruv::video::ITexture
{
public:
	explicit TestTexture(const char* name = "t", ruv::s32 w = 64, ruv::s32 h = 32) : ITexture(name), Size(w, h) {}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const ruv::core::dimension2d<ruv::s32>& getOriginalSize() const override { return Size; }
	const ruv::core::dimension2d<ruv::s32>& getSize() const override { return Size; }
	ruv::video::E_DRIVER_TYPE getDriverType() const override { return ruv::video::EDT_NULL; }
	ruv::video::ECOLOR_FORMAT getColorFormat() const override { return ruv::video::ECF_A8R8G8B8; }
	ruv::u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	ruv::core::dimension2d<ruv::s32> Size;
};

} // namespace ruvtest

#endif
