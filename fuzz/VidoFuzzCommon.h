// A drawing context for the community UI's fuzz targets: it draws nothing,
// counts the regions it is asked for and stops the run on one that no sprite
// could have asked for.
#pragma once

#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoGraphics.h"

namespace kvfuzz
{

class VidoCountingGraphics : public vido::CVidoGraphics
{
public:
	int ToNativeColor(unsigned) override { return 0; }
	int ToRGB24Color(unsigned) override { return 0; }
	void SetPixel(int, int, unsigned) override {}
	void DrawRegion(vido::CVidoImage*, int, int, int w, int h, int transform, int, int, unsigned) override
	{
		if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFF || transform < 0 || transform > 7)
			__builtin_trap();
		++regions;
	}
	void DrawRegion_NoClip_NoTranslat(vido::CVidoImage*, int, int, int, int, int, int, int, unsigned) override {}
	void FillRect(int, int, int, int) override {}
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, vido::CVidoImage*, void*, int, int, unsigned) override {}
	long regions = 0;
};

//! What a walk of a sprite did: the frame modules it visited (its work), the
//! frame modules of the frames it painted, and whether it reached the end.
struct SpriteWalk
{
	long visits = 0;
	long fmodules = 0;
	//! The regions the frames drew (before the modules and animations).
	long frameRegions = 0;
	bool whole = true;
};

//! Paints and queries every frame, frame module, module and animation of a
//! sprite, as far as a budget of frame-module visits goes. A description's
//! frames and animations may share their records, so that a few megabytes can
//! ask for 255 x 255 visits a record: the walk stops when its next step would
//! pass the budget. Traps on an animation frame outside its animation.
inline SpriteWalk WalkSprite(CVidoASprite& s, VidoCountingGraphics& g, long budget)
{
	SpriteWalk w;
	auto spend = [&](long n) {
		if (w.visits + n > budget)
			w.whole = false;
		else
			w.visits += n;
		return w.whole;
	};
	const int frames = s.GetFrameCount();
	const long before = g.regions;
	for (int f = -1; f <= frames && spend(4L * s.GetFModules(f) + 1); ++f)
	{
		w.fmodules += s.GetFModules(f);
		for (int flags = 0; flags < 8; flags += 3)
			s.PaintFrame(&g, f, 10, 20, flags);
		int r[4];
		s.GetFrameRect(r, f, 0, 0, 1, 0, 0);
		s.GetFrameCollisionLeft(f);
		for (int i = -1; i <= s.GetFModules(f); ++i)
		{
			s.GetFrameModuleX(f, i);
			s.GetFrameModuleHeight(f, i);
			s.GetFModuleRect(r, f, i, 0, 0, 0, 0, 0);
		}
	}
	w.frameRegions = g.regions - before;
	for (int m = -1; m <= s.GetModuleCount() && m < 2000 && spend(1); ++m)
	{
		s.PaintModule(&g, m, 0, 0, m & 7);
		int r[4];
		s.GetModuleRect(r, m, 0, 0);
	}
	for (int a = -1; a <= s.GetAnimationCount() && w.whole; ++a)
	{
		for (int i = -1; i <= s.GetAFrames(a) && spend(2L * s.GetFModules(s.GetAnimFrame(a, i)) + 1); ++i)
		{
			s.PaintAFrame(&g, a, i, 0, 0, 0x21, 1, 1);
			int r[4];
			s.GetAFrameRect(r, a, i, 0, 0, 0x23, 0, 0);
			s.GetAFrameTime(a, i);
		}
		s.SetCurrentAnimation(a % 12, a, a & 1);
		for (int n = 0; n < 8 && spend(255L + 1); ++n)
		{
			const int frame = s.PaintAndUpdateCurrentAnimation(&g, a % 12, 0, 0, 0, 0, 0);
			if (frame < 0 || (s.GetAFrames(a) > 0 && frame >= s.GetAFrames(a)))
				__builtin_trap();
		}
		s.IsAnimationDone(a % 12);
	}
	return w;
}

} // namespace kvfuzz
