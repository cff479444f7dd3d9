// The input as a sprite data block, in the order it comes (big-endian, or
// already in the machine's order): taken, every animation and frame painted
// through the null driver, pixels queried on a grid, taken again (the
// converted block). Checks that a refused block answers no records and that
// every index the sprite answers lies inside its tables.
#include "fuzz/TouchFuzzCommon.h"
#include "game/sprites/ASprite.h"
#include "game/sprites/AnimObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
void paintAll(const ASprite& s)
{
	if (!s.IsValid() && (s.GetNumberOfAnims() || s.GetNumberOfFrames() || s.GetNumberOfModules()))
		std::abort();
	if (s.GetNumberOfAnims() > ASprite::MaxAnims || s.GetNumberOfFrames() > ASprite::MaxFrames
		|| s.GetNumberOfModules() > ASprite::MaxModules)
		std::abort();
	for (int a = -1; a <= s.GetNumberOfAnims(); ++a)
	{
		s.GetAnimDuration(a);
		s.GetAnim(a);
		for (int i = -1; i <= s.GetNumberOfAFrames(a); ++i)
		{
			const int f = s.GetFrameFromAFrame(a, i);
			if (f != -1 && (f < 0 || f >= s.GetNumberOfFrames()))
				std::abort();
			s.PaintAFrame(a, i, 10, 10, 0x30);
		}
	}
	for (int f = -1; f <= s.GetNumberOfFrames(); ++f)
	{
		s.PaintFrame(f, 200, 100, f & 0x30);
		s.GetFrameRect(f, 0);
		for (int y = -40; y <= 40; y += 8)
			for (int x = -40; x <= 40; x += 8)
			{
				int fm = -1, colour = -1;
				if (s.GetPixelInfoInFrame(f, x, y, fm, colour) && (colour & ~0xFFFFFF))
					std::abort();
			}
	}
	for (int m = -1; m <= s.GetNumberOfModules(); ++m)
		s.PaintModule(m, 5, 5, 0x10);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::TouchContent& content = kvfuzz::TouchContent::get();
	// in a block of its own size, so that a read past it is seen
	std::vector<uint8_t> block(data, data + size);
	{
		ASprite first(block.empty() ? nullptr : block.data(), (int)block.size());
		paintAll(first);
		// a block whose tables overlap converts into one that may be refused
		ASprite again(first);
		paintAll(again);
	}
	// through the resource manager, with its texture found by name
	content.write("data/fz.sprite", data, size);
	content.reset();
	AnimObject a(2);
	for (int anim = 0; anim < a.GetNumAnims(); ++anim)
	{
		a.SetAnim(anim);
		a.SetClip(ruv::core::rect<int>(0, 0, 100, 100));
		for (int step = 0; step < 4; ++step)
		{
			a.Update(step * 40 - 20);
			a.Draw(50.5f, 60.25f);
			a.IsAnimOver();
		}
	}
	paintAll(a.Sprite);
	return 0;
}
