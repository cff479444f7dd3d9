// Screen orientation transforms and 2D clipping of the null driver.
#include "engine/video/CNullDriver.h"

#include "engine/core/ruvMath.h"

#include <cmath>

namespace ruv
{
namespace video
{

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION o)
{
	if (o != EOO_90 && o != EOO_270)
		return;
	// recompute the vertical field of view so the former horizontal extent becomes the vertical one
	const f32 a = m[0];
	const f32 b = m[5];
	const f32 fov = 2.f * std::atan(1.f / b);
	const f32 t = std::tan(fov * 0.5f) * a / b;
	const f32 fov2 = 2.f * std::atan(t);
	m[5] = (f32)(1.0 / std::tan((f64)(fov2 * 0.5f)));
	m[0] = m[5] / (b / a);
}

void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION o)
{
	if (o == EOO_90 || o == EOO_270)
	{
		for (u32 r = 0; r < 16; r += 4)
		{
			const f32 t = m[r];
			m[r] = m[r + 1];
			m[r + 1] = t;
		}
	}
	if (o == EOO_180 || o == EOO_270)
		for (u32 r = 1; r < 16; r += 4)
			m[r] = -m[r];
	if (o == EOO_90 || o == EOO_180)
		for (u32 r = 0; r < 16; r += 4)
			m[r] = -m[r];
}

// Positions come from events and projections clamped to the edges of s32:
// the mirrored coordinates are formed in 64 bits and clamped again.

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
	const s64 w = ViewPort.getWidth();
	const s64 h = ViewPort.getHeight();
	const s32 ox = x;
	const s32 oy = y;
	switch (getOrientation3D())
	{
	case EOO_90:
		x = oy;
		y = core::clampToS32(h - ox);
		break;
	case EOO_180:
		x = core::clampToS32(w - ox);
		y = core::clampToS32(h - oy);
		break;
	case EOO_270:
		x = core::clampToS32(w - oy);
		y = ox;
		break;
	default:
		break;
	}
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
	const s64 w = ViewPort.getWidth();
	const s64 h = ViewPort.getHeight();
	const s32 ox = x;
	const s32 oy = y;
	switch (getOrientation3D())
	{
	case EOO_90:
		x = core::clampToS32(h - oy);
		y = ox;
		break;
	case EOO_180:
		x = core::clampToS32(w - ox);
		y = core::clampToS32(h - oy);
		break;
	case EOO_270:
		x = oy;
		y = core::clampToS32(w - ox);
		break;
	default:
		break;
	}
}

bool CNullDriver::clip(core::rect<s32>& dest, core::rect<f32>& source, const core::rect<s32>& clipRect, SColor* colors)
{
	core::position2d<s32>& dl = dest.topLeft;
	core::position2d<s32>& dr = dest.bottomRight;
	const core::position2d<s32>& cl = clipRect.topLeft;
	const core::position2d<s32>& cr = clipRect.bottomRight;
	core::position2d<f32>& sl = source.topLeft;
	core::position2d<f32>& sr = source.bottomRight;

	if (dl.X > cr.X || dl.Y > cr.Y || dr.X < cl.X || dr.Y < cl.Y)
		return false;

	// corners may lie anywhere in s32: their differences are taken in 64 bits
	if (cr.X < dr.X)
	{
		const f32 f = (f32)(s64(dr.X) - cr.X) / (f32)(s64(dr.X) - dl.X);
		sr.X += f * (sl.X - sr.X);
		if (colors)
		{
			colors[3] = colors[0].getInterpolated(colors[3], f);
			colors[2] = colors[1].getInterpolated(colors[2], f);
		}
		dr.X = cr.X;
	}
	if (cr.Y < dr.Y)
	{
		const f32 f = (f32)(s64(dr.Y) - cr.Y) / (f32)(s64(dr.Y) - dl.Y);
		sr.Y += f * (sl.Y - sr.Y);
		if (colors)
		{
			colors[1] = colors[0].getInterpolated(colors[1], f);
			colors[2] = colors[3].getInterpolated(colors[2], f);
		}
		dr.Y = cr.Y;
	}
	if (cl.X > dl.X)
	{
		const f32 f = (f32)(s64(cl.X) - dl.X) / (f32)(s64(dr.X) - dl.X);
		sl.X += f * (sr.X - sl.X);
		if (colors)
		{
			colors[0] = colors[3].getInterpolated(colors[0], f);
			colors[1] = colors[2].getInterpolated(colors[1], f);
		}
		dl.X = cl.X;
	}
	if (cl.Y > dl.Y)
	{
		const f32 f = (f32)(s64(cl.Y) - dl.Y) / (f32)(s64(dr.Y) - dl.Y);
		sl.Y += f * (sr.Y - sl.Y);
		if (colors)
		{
			colors[0] = colors[1].getInterpolated(colors[0], f);
			colors[3] = colors[2].getInterpolated(colors[3], f);
		}
		dl.Y = cl.Y;
	}
	return true;
}

} // namespace video
} // namespace ruv
