#ifndef KV_TESTS_GL_DRIVER_FIXTURE_H_INCLUDED
#define KV_TESTS_GL_DRIVER_FIXTURE_H_INCLUDED

// A GL ES driver on a fresh headless context, a small texture that uploads real
// GL pixels, and the check that the driver's state shadow matches what GL reports.

#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/gl/CCommonGLTexture.h"
#include "engine/video/gl/COpenGLESDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "tests/support/GLTest.h"

#include <vector>

namespace kvtest
{

//! The two triangles of a quad whose corners go round.
const ruv::u16 QuadIdx[6] = {0, 1, 2, 0, 2, 3};

//! A texture of the GL ES driver over plain pixels; unlock uploads them.
class CTestTexture : public ruv::video::CCommonGLTexture
{
public:
	CTestTexture(ruv::video::CCommonGLDriver* driver, ruv::s32 w, ruv::s32 h,
		ruv::video::ECOLOR_FORMAT format = ruv::video::ECF_A8R8G8B8, ruv::u32 pitch = 0);
	~CTestTexture() override;

	void* lock(bool readOnly = false) override;
	void unlock() override;
	const ruv::core::dimension2d<ruv::s32>& getOriginalSize() const override { return Size; }
	const ruv::core::dimension2d<ruv::s32>& getSize() const override { return Size; }
	ruv::video::E_DRIVER_TYPE getDriverType() const override { return DriverType; }
	ruv::video::ECOLOR_FORMAT getColorFormat() const override { return Format; }
	ruv::u32 getPitch() const override { return Pitch; }
	void regenerateMipMapLevels() override { ++MipMapRebuilds; }

	//! Every texel set to one A8R8G8B8 (or A1R5G5B5) word, then uploaded.
	void fill(ruv::u32 word);
	void setTexel(ruv::u32 x, ruv::u32 y, ruv::u32 word);
	ruv::u32 texel(ruv::u32 x, ruv::u32 y) const;
	void upload();

	ruv::video::E_DRIVER_TYPE DriverType = ruv::video::EDT_OPENGLES;
	int MipMapRebuilds = 0;

private:
	ruv::core::dimension2d<ruv::s32> Size;
	ruv::video::ECOLOR_FORMAT Format;
	ruv::u32 Pitch;
	std::vector<ruv::u8> Pixels;
};

class GLDriverTest : public GLTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Compares the state shadow (texture environments of units 0 and 1, material colours,
	//! colour material, depth mask, bound buffers, active units, client arrays) with GL.
	void expectShadowMatchesGL();

	//! A quad of two triangles in the plane z, as standard vertices.
	static void quad(ruv::video::S3DVertex* v, ruv::f32 x1, ruv::f32 y1, ruv::f32 x2, ruv::f32 y2, ruv::f32 z,
		ruv::video::SColor color);
	//! An orthographic projection mapping x, y in [0, w] x [0, h] to the viewport (y up) and z in [-1, 1].
	void setPixelProjection();
	//! An unlit material of no depth test with the given type.
	static ruv::video::SMaterial flatMaterial(ruv::video::E_MATERIAL_TYPE type = ruv::video::EMT_SOLID);

	//! The pixel at (x, y) counted from the top left, as the engine counts.
	RGBA topPixel(int x, int y) const { return pixel(x, surfaceHeight() - 1 - y); }

	ruv::video::COpenGLESDriver* Driver = nullptr;
};

} // namespace kvtest

#endif
