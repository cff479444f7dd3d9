// A drawing context for the community UI's fuzz targets: it draws nothing,
// counts the regions it is asked for and stops the run on one that no sprite
// could have asked for.
#pragma once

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

} // namespace kvfuzz
