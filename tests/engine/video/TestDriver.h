#ifndef RUV_TESTS_VIDEO_TEST_DRIVER_H_INCLUDED
#define RUV_TESTS_VIDEO_TEST_DRIVER_H_INCLUDED

#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRenderer.h"

#include <vector>

namespace ruvtest
{

// A null driver that keeps transforms, records the lines it is asked to draw, reports a
// settable 3D orientation and makes hardware-buffer links as a real driver would.
class TestDriver : public ruv::video::CNullDriver
{
public:
	struct Line2D
	{
		ruv::s32 x0, y0, x1, y1;
	};

	explicit TestDriver(ruv::io::IFileSystem* fs = 0, ruv::s32 w = 480, ruv::s32 h = 320)
		: CNullDriver(fs, ruv::core::dimension2d<ruv::s32>(w, h)), Orientation(ruv::video::EOO_0), Lines3D(0)
	{
	}

	void setTransform(ruv::video::E_TRANSFORMATION_STATE state, const ruv::core::CMatrix4<ruv::f32>& m) override
	{
		Matrices[state] = m;
	}
	const ruv::core::CMatrix4<ruv::f32>& getTransform(ruv::video::E_TRANSFORMATION_STATE state) const override
	{
		return Matrices[state];
	}
	ruv::video::E_ORTHO_ORIENTATION getOrientation3D() override { return Orientation; }
	void draw2DLine(const ruv::core::position2d<ruv::s32>& a, const ruv::core::position2d<ruv::s32>& b,
	                ruv::video::SColor) override
	{
		Lines2D.push_back(Line2D{a.X, a.Y, b.X, b.Y});
	}
	void draw3DLine(const ruv::core::vector3d<ruv::f32>&, const ruv::core::vector3d<ruv::f32>&,
	                ruv::video::SColor) override
	{
		++Lines3D;
	}
	void draw2DImage(const ruv::video::ITexture* t, const ruv::core::position2d<ruv::s32>& pos,
	                 const ruv::core::rect<ruv::s32>& src, const ruv::core::rect<ruv::s32>* clip,
	                 ruv::video::SColor c, bool alpha) override
	{
		Images.push_back(Line2D{pos.X, pos.Y, src.getWidth(), src.getHeight()});
	}
	using CNullDriver::draw2DImage;

	SHWBufferLink* createHardwareBuffer(const ruv::scene::IMeshBuffer* mb) override
	{
		SHWBufferLink* link = new SHWBufferLink(mb);
		registerHardwareBufferLink(link);
		return link;
	}
	void drawHardwareBuffer(SHWBufferLink* link) override
	{
		link->FramesUnused = 0;
		++HardwareDraws;
	}

	ruv::core::CMatrix4<ruv::f32> Matrices[ruv::video::ETS_COUNT];
	ruv::video::E_ORTHO_ORIENTATION Orientation;
	std::vector<Line2D> Lines2D;
	std::vector<Line2D> Images;
	int Lines3D;
	int HardwareDraws = 0;
};

// A renderer that asks for a fixed set of vertex components.
class MaskRenderer : public ruv::video::IMaterialRenderer
{
public:
	explicit MaskRenderer(ruv::u32 mask) : Mask(mask) {}
	ruv::u32 getVertexAttributeMask() const override { return Mask; }
	ruv::u32 Mask;
};

} // namespace ruvtest

#endif
