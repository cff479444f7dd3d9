// ".bsprite" bytes parsed into a sprite, then every frame, frame module,
// animation and query painted into a recording context: no read outside the
// tables, and every region drawn is a module of the description.
#include "community/graphics/CVidoASprite.h"
#include "fuzz/VidoFuzzCommon.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// a copy of exactly the input's size: a read past it is caught
	std::vector<char> bytes(data, data + size);
	CVidoASprite s(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), 0);
	kvfuzz::VidoCountingGraphics g;
	long fmodules = 0;
	const int frames = s.GetFrameCount();
	for (int f = -1; f <= frames; ++f)
	{
		fmodules += s.GetFModules(f);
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
	// each frame module draws at most one region for each of the three flag sets
	if (g.regions > 3 * fmodules)
		__builtin_trap();
	for (int m = -1; m <= s.GetModuleCount() && m < 2000; ++m)
	{
		s.PaintModule(&g, m, 0, 0, m & 7);
		int r[4];
		s.GetModuleRect(r, m, 0, 0);
	}
	for (int a = -1; a <= s.GetAnimationCount(); ++a)
	{
		for (int i = -1; i <= s.GetAFrames(a); ++i)
		{
			s.PaintAFrame(&g, a, i, 0, 0, 0x21, 1, 1);
			int r[4];
			s.GetAFrameRect(r, a, i, 0, 0, 0x23, 0, 0);
			s.GetAFrameTime(a, i);
		}
		s.SetCurrentAnimation(a % 12, a, a & 1);
		for (int n = 0; n < 8; ++n)
		{
			const int frame = s.PaintAndUpdateCurrentAnimation(&g, a % 12, 0, 0, 0, 0, 0);
			if (frame < 0 || (s.GetAFrames(a) > 0 && frame >= s.GetAFrames(a)))
				__builtin_trap();
		}
		s.IsAnimationDone(a % 12);
	}
	return 0;
}
