#ifndef KV_TESTS_COMMUNITY_RECORDINGGRAPHICS_H_INCLUDED
#define KV_TESTS_COMMUNITY_RECORDINGGRAPHICS_H_INCLUDED

// A drawing context that records the regions and rectangles it is asked to
// draw, as given (before clipping), with the colour and blending in force.

#include "community/graphics/CVidoGraphics.h"

#include <vector>

namespace kvtest
{

struct DrawnRegion
{
	vido::CVidoImage* image;
	int sx, sy, w, h, transform, x, y;
	unsigned colour;
	bool operator==(const DrawnRegion& o) const
	{
		return image == o.image && sx == o.sx && sy == o.sy && w == o.w && h == o.h && transform == o.transform &&
			x == o.x && y == o.y;
	}
};

class RecordingGraphics : public vido::CVidoGraphics
{
public:
	int ToNativeColor(unsigned) override { return 0; }
	int ToRGB24Color(unsigned) override { return 0; }
	void SetPixel(int, int, unsigned) override {}
	void DrawRegion(vido::CVidoImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
		unsigned) override
	{
		Regions.push_back({image, sx, sy, w, h, transform, x, y, GetColor()});
	}
	void DrawRegion_NoClip_NoTranslat(vido::CVidoImage*, int, int, int, int, int, int, int, unsigned) override {}
	void FillRect(int x, int y, int w, int h) override { Rects.push_back({x, y, w, h}); }
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, vido::CVidoImage*, void*, int, int, unsigned) override {}

	struct Rect
	{
		int x, y, w, h;
	};
	std::vector<DrawnRegion> Regions;
	std::vector<Rect> Rects;
};

} // namespace kvtest

#endif
