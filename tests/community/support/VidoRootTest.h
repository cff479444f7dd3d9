#ifndef KV_TESTS_COMMUNITY_VIDOROOTTEST_H_INCLUDED
#define KV_TESTS_COMMUNITY_VIDOROOTTEST_H_INCLUDED

// The community UI's root on a fresh headless GL context, in a temporary
// working folder that holds the three packs of the writers (and whatever the
// test adds), with the UI language 0. Touches are a finger's: a tap stays down
// for some frames.

#include "community/CVido.h"
#include "online/port/QuillonPort.h"
#include "tests/community/support/VidoGLTest.h"
#include "tests/community/support/VidoTestFiles.h"
#include "tools/writers/VidoResourceWriter.h"

#include <memory>

namespace kvtest
{

class VidoRootTest : public VidoGLTest
{
protected:
	void SetUp() override
	{
		VidoGLTest::SetUp();
		if (!Context)
			return;
		Dir.reset(new ScopedWorkDir());
		for (const auto& pack : vidoCommunityPacks(nullptr, VidoSlotTexts(), MenuSheet))
			Dir->write(pack.first, pack.second);
		R.reset(MakeRoot());
	}
	//! Moves the community UI's clock on by ms, as if that much time had passed;
	//! undone at the end of the test.
	void Age(unsigned ms)
	{
		Aged += ms;
		vido::QL_API_SET_TIME_OFFSET(Aged);
	}
	//! Stops the community UI's clock until the end of the test, for a test whose
	//! replies are long to read on a busy machine and that is not about time-outs.
	void FreezeClock() { vido::QL_API_FREEZE_TIME(true); }
	//! The root under test; a fixture may give a root of its own kind.
	virtual CVido* MakeRoot() { return new CVido(nullptr, nullptr, nullptr, Language, nullptr, false); }
	void TearDown() override
	{
		vido::QL_API_FREEZE_TIME(false);
		vido::QL_API_SET_TIME_OFFSET(0);
		R.reset();
		Dir.reset();
		VidoGLTest::TearDown();
	}
	//! A finger at the UI point (x, y) of the landscape page (the panel is
	//! portrait), down or lifted; the next frame reads it.
	void finger(int x, int y, bool down) { R->handleTouch(static_cast<float>(320 - y), static_cast<float>(x), down); }
	//! A finger's tap at (x, y): down for TapFrames frames, as a finger stays,
	//! then lifted there, a frame each. A menu item's click may come some frames later.
	void fingerTap(int x, int y)
	{
		for (int i = 0; i < TapFrames; ++i)
		{
			finger(x, y, true);
			R->Update();
		}
		finger(x, y, false);
		R->Update();
	}
	//! The frames a finger's tap stays down: the press and the holds after it.
	static constexpr int TapFrames = 4;

	//! The framebuffer colour of an 0xAARRGGBB colour drawn opaque.
	static RGBA colour(uint32_t argb)
	{
		return RGBA{static_cast<uint8_t>((argb >> 16) & 0xFF), static_cast<uint8_t>((argb >> 8) & 0xFF),
			static_cast<uint8_t>(argb & 0xFF), 255};
	}

	//! Whether the button of the rectangle (x, y, w, h) shows the picture of
	//! that sprite frame over all of its edge and, inside, something written on it.
	::testing::AssertionResult captionedButton(int x, int y, int w, int h, int frame) const
	{
		const RGBA block = colour(vidoMenuColour(frame));
		int edge = 0, covered = 0, inked = 0;
		for (int py = y; py < y + h; ++py)
			for (int px = x; px < x + w; ++px)
			{
				const bool onEdge = px < x + 2 || px >= x + w - 2 || py < y + 2 || py >= y + h - 2;
				const bool same = ui(px, py) == block;
				edge += onEdge;
				covered += onEdge && same;
				inked += !onEdge && !same;
			}
		if (covered != edge)
			return ::testing::AssertionFailure() << "the picture covers " << covered << " of " << edge << " edge pixels";
		if (inked == 0)
			return ::testing::AssertionFailure() << "nothing is written on it";
		return ::testing::AssertionSuccess();
	}

	int Language = 2;
	//! The sprite "menu" of the packs, when a fixture gives one before SetUp:
	//! pictures of its own in place of the test sheet's coloured blocks.
	const VidoSheetWriter* MenuSheet = nullptr;
	unsigned Aged = 0;
	std::unique_ptr<ScopedWorkDir> Dir;
	std::unique_ptr<CVido> R;
};

} // namespace kvtest

#endif
