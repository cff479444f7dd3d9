// A control tree on a real MenuEngine drawn through the GL ES driver and read
// back: pictures at their anchors, mirrored frame modules, gauges, alpha and
// blinking, digits and the reticle's arrows.
#include "game/hud/MenuEngine.h"
#include "game/objects/Weapon.h"
#include "game/sprites/AnimObject.h"
#include "game/touch_controls/Digits.h"
#include "game/touch_controls/Thumbstick.h"
#include "tests/game/support/TouchContent.h"
#include "tools/writers/ControlTreeWriter.h"

#include <array>
#include <cmath>

namespace
{

using kvtest::ControlRecord;
using kvtest::RGBA;
using kvtest::SpriteWriter;

// Neighbouring cells differ widely, so that a blend at a piece's edge is
// neither colour.
RGBA cellColour(int i) { return RGBA{(uint8_t)(i * 21), (uint8_t)(i % 3 * 120), (uint8_t)((i + 1) % 4 * 80), 255}; }

ControlRecord picture(const std::string& name, int x, int y, int sprite = 1, int anim = 0)
{
	ControlRecord c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.spriteId = sprite;
	c.defaultAnim = anim;
	return c;
}

class ControlsGL : public kvtest::TouchContent
{
protected:
	// "hud_sprite": 12 cells of 8 pixels (animation i shows cell i centred),
	// and animation 12 a 16 by 8 piece of cells 0 and 1 mirrored by its frame
	// module, animation 13 the same piece unmirrored.
	bool startHud(const ControlRecord& root)
	{
		SpriteWriter w = SpriteWriter::cells(12, 8);
		SpriteWriter::Module wide;
		wide.width = 16;
		wide.height = 8;
		w.modules.push_back(wide);
		for (uint8_t flags : {1, 0})
		{
			SpriteWriter::Frame f;
			f.fmodules = {{12, -8, -4, flags}};
			w.frames.push_back(f);
			w.anims.push_back(SpriteWriter::Anim{{{(uint16_t)(w.frames.size() - 1), 1}}, "wide"});
		}
		std::vector<std::array<uint8_t, 3>> colours;
		for (int i = 0; i < 12; ++i)
			colours.push_back({cellColour(i).r, cellColour(i).g, cellColour(i).b});
		place(1, "data/hud/hud.sprite", w.build(true));
		place(2, "data/hud/hud.tga", SpriteWriter::cellAtlas(colours, 8));
		place(10, "data/touch/hud.bin", kvtest::controlTree(root));
		if (!start(true))
			return false;
		Engine.reset(new MenuEngine());
		Engine->Push(10, 0);
		return Engine->Size() == 1;
	}

	void draw()
	{
		beginDraw();
		Engine->Render(0, false);
		endDraw();
	}

	void TearDown() override
	{
		Engine.reset();
		TouchContent::TearDown();
	}

	std::unique_ptr<MenuEngine> Engine;
};

TEST_F(ControlsGL, PicturesStandAtTheirAnchorsMirroredAndCut)
{
	ControlRecord root;
	root.name = "screen";
	ControlRecord group = picture("group", 100, 50, -1);
	group.child(picture("cell3", 20, 10, 1, 3));
	root.child(group);
	root.child(picture("mirrored", 300, 100, 1, 12));
	root.child(picture("plain", 300, 150, 1, 13));
	root.child(picture("gauge", 300, 200, 1, 13));
	root.child(picture("bottom", 350, 200, 1, 13));
	ControlRecord faded = picture("faded", 50, 250, 1, 5);
	faded.alpha = 0;
	root.child(faded);
	ControlRecord blink = picture("blink", 80, 250, 1, 6);
	blink.blinkPeriod = 1000;
	root.child(blink);
	ControlRecord still = picture("still", 150, 250, 1, 7);
	still.blinkPeriod = 0;
	root.child(still);
	root.child(picture("nan", 200, 250, 1, 13));
	if (!startHud(root))
		GTEST_SKIP() << "no OpenGL ES";
	Engine->FindControlByName("gauge")->SetClip(2, 0.25f);
	Engine->FindControlByName("bottom")->SetClip(16, 0.25f);
	Engine->FindControlByName("nan")->SetClip(2, std::nanf(""));
	MenuControl* b = Engine->FindControlByName("blink");
	b->StartBlink(0);
	// a period of 0 would never be made up, nor halved into a pulse: no blink
	Engine->FindControlByName("still")->StartBlink(1);
	Engine->Update(600);
	draw();

	EXPECT_TRUE(piece(cellColour(3), 116, 56, 8, 8)) << "the child's anchor is its parent's plus its own";
	EXPECT_TRUE(piece(cellColour(1), 292, 96, 8, 8)) << "mirrored by its frame module: cell 1 on the left";
	EXPECT_TRUE(piece(cellColour(0), 300, 96, 8, 8));
	EXPECT_TRUE(piece(cellColour(0), 292, 146, 8, 8));
	EXPECT_TRUE(piece(cellColour(1), 300, 146, 8, 8));
	EXPECT_TRUE(piece(cellColour(0), 292, 196, 4, 8)) << "the gauge keeps its left quarter";
	EXPECT_EQ(count(cellColour(0), 296, 196, 300, 204) + count(cellColour(1), 300, 196, 308, 204), 0);
	EXPECT_TRUE(piece(cellColour(0), 342, 202, 8, 2)) << "kept from the bottom";
	EXPECT_EQ(count(cellColour(0), 342, 196, 350, 201), 0);
	EXPECT_EQ(count(cellColour(5), 40, 240, 60, 260), 0) << "alpha 0";
	EXPECT_EQ(count(cellColour(6), 70, 240, 90, 260), 0) << "blink mode 0 hides the second half of the period";
	EXPECT_TRUE(piece(cellColour(7), 146, 246, 8, 8)) << "a control without a blink period stays";
	EXPECT_EQ(count(cellColour(0), 190, 240, 210, 260) + count(cellColour(1), 190, 240, 210, 260), 0)
		<< "a fraction that is no number keeps nothing of the gauge";
	Engine->Update(500);
	draw();
	EXPECT_TRUE(piece(cellColour(6), 76, 246, 8, 8)) << "and shows the first (the countdown starts again)";
}

TEST_F(ControlsGL, DigitsStandRightAlignedAndTheReticleAtTheConeRadius)
{
	ControlRecord root;
	root.name = "screen";
	ControlRecord digits = ControlRecord::digits(10, 0, 3, 7);
	digits.name = "ammo";
	digits.x = 100;
	digits.y = 100;
	digits.spriteId = 1;
	ControlRecord zeros = ControlRecord::digits(10, 1, 3, 1234);
	zeros.name = "zeros";
	zeros.x = 100;
	zeros.y = 150;
	zeros.spriteId = 1;
	ControlRecord wide = ControlRecord::digits(10, 1, 5000, 5);
	wide.name = "wide";
	ControlRecord reticle = ControlRecord::reticle();
	reticle.name = "reticle";
	reticle.x = 300;
	reticle.y = 160;
	for (const char* arrow : {"reticle_up", "reticle_down", "reticle_left"})
		reticle.child(picture(arrow, 0, 0, 1, 2));
	root.child(digits).child(zeros).child(wide).child(reticle);
	if (!startHud(root))
		GTEST_SKIP() << "no OpenGL ES";
	Digits* z = static_cast<Digits*>(Engine->FindControlByName("zeros"));
	EXPECT_EQ(static_cast<Digits*>(Engine->FindControlByName("wide"))->digitCount, Digits::MaxDigits);
	ReticleTargetter* r = static_cast<ReticleTargetter*>(Engine->FindControlByName("reticle"));
	r->SetAnim(4, 0);
	Weapon w;
	w.ConeRadius = 20;
	r->AttachWeapon(&w);
	draw();

	EXPECT_EQ(count(cellColour(11), 80, 90, 140, 110), 0) << "fillers are not drawn";
	EXPECT_TRUE(piece(cellColour(7), 116, 96, 8, 8)) << "7 in the third position";
	EXPECT_TRUE(piece(cellColour(2), 96, 146, 8, 8)) << "1234 in three positions: 2, 3, 4";
	EXPECT_TRUE(piece(cellColour(3), 106, 146, 8, 8));
	EXPECT_TRUE(piece(cellColour(4), 116, 146, 8, 8));
	EXPECT_TRUE(piece(cellColour(4), 296, 136, 8, 8)) << "up arrow 20 above, playing the reticle's animation";
	EXPECT_TRUE(piece(cellColour(4), 296, 176, 8, 8));
	EXPECT_TRUE(piece(cellColour(4), 276, 156, 8, 8));
	EXPECT_EQ(count(cellColour(4), 310, 150, 330, 170), 0) << "no right arrow: skipped";
	const ruv::core::rect<float> aim = r->GetReticleTargetterRect();
	EXPECT_EQ(aim, ruv::core::rect<float>(280, 140, 320, 180));
	z->SetNumber(-5);
	EXPECT_EQ(z->GetDigit(0), Digits::Filler);
	r->AttachWeapon(nullptr);
	EXPECT_EQ(r->GetReticleTargetterRect(), ruv::core::rect<float>(-1, -1, -1, -1));
}

} // namespace
