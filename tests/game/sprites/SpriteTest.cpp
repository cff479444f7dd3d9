// The sprite block (both byte orders, checked before it is converted), its
// painting through the GL ES driver read back, and the animation clock.
#include "engine/video/ITexture.h"
#include "game/sprites/ASprite.h"
#include "game/sprites/AnimObject.h"
#include "tests/game/support/TouchContent.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace
{

using kvtest::RGBA;
using kvtest::SpriteWriter;

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Two cells of 8 pixels, one animation of three frames of 2, 3 and 4 ticks,
// an empty animation, and a frame of both modules.
SpriteWriter sample()
{
	SpriteWriter w = SpriteWriter::cells(2, 8);
	w.anims[0].aframes = {{0, 2}, {1, 3}, {0, 4}};
	w.anims[1].aframes.clear();
	SpriteWriter::Frame both;
	both.fmodules = {{0, 0, 0, 0}, {1, 8, 0, 1}};
	both.name = "Both";
	w.frames.push_back(both);
	return w;
}

void setWord(std::vector<uint8_t>& b, int word, uint32_t v, bool big)
{
	for (int i = 0; i < 4; ++i)
		b[(size_t)word * 4 + (size_t)i] = (uint8_t)(big ? v >> (24 - 8 * i) : v >> (8 * i));
}

TEST(ASprite, TakesBothByteOrdersAndConvertsOnce)
{
	const std::string be = sample().build(true), le = sample().build(false);
	std::vector<uint8_t> block = bytes(be);
	ASprite a(block.data(), (int)block.size());
	ASSERT_TRUE(a.IsValid());
	EXPECT_EQ(block, bytes(le)) << "converted in place to the machine's order";
	ASprite b(block.data(), (int)block.size());
	EXPECT_EQ(block, bytes(le)) << "a block already taken is left as it is";
	std::vector<uint8_t> native = bytes(le);
	ASprite c(native.data(), (int)native.size());

	for (const ASprite* s : {&a, &b, &c})
	{
		EXPECT_EQ(s->GetNumberOfAnims(), 2);
		EXPECT_EQ(s->GetNumberOfFrames(), 3);
		EXPECT_EQ(s->GetNumberOfModules(), 2);
		EXPECT_EQ(s->GetAnimDuration(0), 9);
		EXPECT_EQ(s->GetAFrameTime(0, 1), 3);
		EXPECT_EQ(s->GetFrameFromAFrame(0, 1), 1);
		EXPECT_EQ(s->GetAFrame(0, 2), 2);
		EXPECT_EQ(s->GetAFrame(0, 3), -1);
		const rect* r = s->GetFrameBoundingRect(2);
		ASSERT_NE(r, nullptr);
		EXPECT_EQ(r->left, 0);
		EXPECT_EQ(r->right, 16);
		EXPECT_EQ(s->GetAnimIdx("ANIM1"), 1);
		EXPECT_EQ(s->GetFrameIdx("both"), 2);
		EXPECT_EQ(s->GetFrameIdx("none"), -1);
	}
	// an animation without frames: no length, no frame, nothing painted
	EXPECT_EQ(c.GetAnimDuration(1), 0);
	EXPECT_EQ(c.GetAFrame(1, 0), -1);
	// indices outside the tables answer -1 or null
	EXPECT_EQ(c.GetAFrame(30, 0), -1);
	EXPECT_EQ(c.GetFrameBoundingRect(-1), nullptr);
	EXPECT_EQ(c.GetModule(2), nullptr);
	EXPECT_EQ(c.GetFrameRect(2, 5), nullptr);
}

TEST(ASprite, RefusesBlocksWhoseTablesOrIndicesDoNotFit)
{
	struct Case
	{
		const char* what;
		std::function<void(std::vector<uint8_t>&)> spoil;
	};
	const std::string be = sample().build(true);
	const Case cases[] = {
		{"cut header", [](std::vector<uint8_t>& b) { b.resize(40); }},
		{"cut tables", [](std::vector<uint8_t>& b) { b.resize(200); }},
		{"31 frames", [](std::vector<uint8_t>& b) { setWord(b, SpriteWriter::FRAME_COUNT, 31, true); }},
		{"huge count", [](std::vector<uint8_t>& b) { setWord(b, SpriteWriter::AFRAME_COUNT, 0x7FFFFFFF, true); }},
		{"negative count", [](std::vector<uint8_t>& b) { setWord(b, SpriteWriter::MODULE_COUNT, 0xFFFFFFFF, true); }},
		{"table past the end",
			[](std::vector<uint8_t>& b) { setWord(b, SpriteWriter::ANIM_OFFSET, (uint32_t)b.size() - 4, true); }},
		{"negative offset", [](std::vector<uint8_t>& b) { setWord(b, SpriteWriter::RECT_OFFSET, 0x80000000u, true); }},
	};
	for (const Case& c : cases)
	{
		std::vector<uint8_t> block = bytes(be);
		c.spoil(block);
		const std::vector<uint8_t> before = block;
		ASprite s(block.data(), (int)block.size());
		EXPECT_FALSE(s.IsValid()) << c.what;
		EXPECT_EQ(s.GetNumberOfAnims(), 0) << c.what;
		EXPECT_EQ(block, before) << c.what << ": a refused block is not converted";
	}

	// indices inside records: a frame module naming module 7, an animation
	// frame naming frame 9, a name offset past the block
	SpriteWriter w = sample();
	w.frames[2].right = 1;
	w.frames[2].fmodules[1].module = 7;
	std::vector<uint8_t> b1 = bytes(w.build(false));
	EXPECT_FALSE(ASprite(b1.data(), (int)b1.size()).IsValid()) << "module index";
	w = sample();
	w.frames[2].left = -0x7FFFFFF0;
	std::vector<uint8_t> b4 = bytes(w.build(false));
	EXPECT_FALSE(ASprite(b4.data(), (int)b4.size()).IsValid()) << "frame bounds beyond any module";
	w = sample();
	w.anims[0].aframes[1].frame = 9;
	std::vector<uint8_t> b2 = bytes(w.build(false));
	EXPECT_FALSE(ASprite(b2.data(), (int)b2.size()).IsValid()) << "frame index";
	std::vector<uint8_t> b3 = bytes(sample().build(false));
	const uint32_t animOff = b3[48] | (b3[49] << 8) | (b3[50] << 16) | ((uint32_t)b3[51] << 24);
	for (int i = 0; i < 4; ++i)
		b3[animOff + 8 + (size_t)i] = 0x7F;
	EXPECT_FALSE(ASprite(b3.data(), (int)b3.size()).IsValid()) << "name offset";
	// bytes after the tables are allowed
	std::vector<uint8_t> longer = bytes(be + std::string(64, 'x'));
	EXPECT_TRUE(ASprite(longer.data(), (int)longer.size()).IsValid());
}

TEST(ASprite, PixelQueryReadsThePaletteAndChecksItsOffsets)
{
	std::vector<uint8_t> block = bytes(sample().build(true));
	ASprite s(block.data(), (int)block.size());
	int fm = -1, colour = -1;
	ASSERT_TRUE(s.GetPixelInfoInFrame(2, 10, 3, fm, colour));
	EXPECT_EQ(fm, 3) << "the frame's second frame module, by its global index";
	EXPECT_EQ(colour, 0x202020);
	fm = colour = -1;
	EXPECT_FALSE(s.GetPixelInfoInFrame(2, 40, 3, fm, colour));
	EXPECT_EQ(fm, -1);
	EXPECT_FALSE(s.GetPixelInfoInFrame(7, 0, 0, fm, colour));

	// a pixel offset pointing past the block
	std::vector<uint8_t> lying = bytes(sample().build(false));
	const size_t image = 56;
	for (int i = 0; i < 4; ++i)
		lying[image + 16 + (size_t)i] = 0xF0;
	ASprite l(lying.data(), (int)lying.size());
	ASSERT_TRUE(l.IsValid());
	EXPECT_FALSE(l.GetPixelInfoInFrame(2, 10, 3, fm, colour));
}

TEST(AnimObject, ClockAdvancesHoldsAndWraps)
{
	SpriteWriter w = SpriteWriter::cells(1, 4);
	w.anims[0].aframes = {{0, 5}};
	w.anims.push_back(SpriteWriter::Anim{{}, "empty"});
	std::vector<uint8_t> block = bytes(w.build(false));
	AnimObject a;
	a.Sprite.~ASprite();
	new (&a.Sprite) ASprite(block.data(), (int)block.size());

	a.SetAnim(0);
	EXPECT_EQ(a.GetLoop(), AnimObject::LoopForever);
	a.Update(33);
	EXPECT_NEAR(a.Time, 0.99f, 1e-4);
	a.Update(100);
	EXPECT_NEAR(a.Time, 3.99f, 1e-4);

	struct Case
	{
		float time, step;
		int loop;
		float expect;
	};
	for (const Case c : {Case{4.5f, 1.0f, 1, 0.5f}, Case{0.2f, -0.5f, 1, 4.7f}, Case{3.5f, 3.0f, 0, 4.0f},
			 Case{0.5f, -2.0f, 0, 0.0f}})
	{
		a.Time = c.time;
		a.Step = c.step;
		a.Loop = c.loop;
		a.UpdateFrame();
		EXPECT_NEAR(a.Time, c.expect, 1e-4) << c.time << " + " << c.step;
	}
	a.Loop = 0;
	a.Time = 4;
	a.Step = 1.0f;
	EXPECT_TRUE(a.IsAnimOver());
	a.Step = 0.99f;
	EXPECT_FALSE(a.IsAnimOver());
	EXPECT_TRUE(a.IsPlayingAnim());

	a.Time = 0.5f;
	EXPECT_EQ(a.GetShownAFrame(), 0);
	a.Time = 3.5f;
	EXPECT_EQ(a.GetShownAFrame(), 0) << "a clock past the last frame holds on it";
	a.SetAnim(0, 0);
	EXPECT_EQ(a.GetLoop(), 0);
	a.Time = 2;
	a.SetAnim(0);
	EXPECT_EQ(a.Time, 2) << "the same animation keeps its clock";
	// looping an animation of length 0 keeps the clock at 0
	a.SetAnim(1);
	a.Update(100);
	EXPECT_EQ(a.Time, 0);
	EXPECT_FALSE(a.IsAnimOver());
	EXPECT_FALSE(a.IsPlayingAnim());
	a.Sprite.ForgetData();
}

class SpriteGL : public kvtest::TouchContent
{
protected:
	// "btn_sprite": two 8-pixel cells, red then green; "btn_tga" the atlas;
	// "btn" a bare-named blue atlas that "_tga" is preferred to.
	bool startSprites(bool withTga = true)
	{
		SpriteWriter w = SpriteWriter::cells(2, 8);
		SpriteWriter::Frame both;
		both.fmodules = {{0, 0, 0, 0}, {1, 8, 0, 0}};
		w.frames.push_back(both);
		w.anims.push_back(SpriteWriter::Anim{{{2, 1}}, "both"});
		place(1, "data/hud/btn.sprite", w.build(true));
		if (withTga)
			place(2, "data/hud/btn.tga", SpriteWriter::cellAtlas({{{255, 0, 0}}, {{0, 255, 0}}}, 8));
		place(3, "data/bare/btn.tga", SpriteWriter::cellAtlas({{{0, 0, 255}}, {{0, 0, 255}}}, 8), "btn");
		return start(true);
	}
};

const RGBA Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Black{0, 0, 0, 255};

TEST_F(SpriteGL, PaintsFramesMirroredClippedAndWithAlpha)
{
	if (!startSprites())
		GTEST_SKIP() << "no OpenGL ES";
	ASprite s, t;
	s.Load(1, -1);
	t.Load(1, -1);
	ASSERT_NE(s.GetTexture(), nullptr);
	EXPECT_EQ(s.GetTexture(), t.GetTexture()) << "one texture per image";
	EXPECT_EQ(s.GetTexture()->getName(), "btn_tga");
	EXPECT_FALSE(s.GetTexture()->getTextureFlags() & ruv::video::ETF_WANT_MIPMAPS);

	beginDraw();
	s.PaintFrame(2, 100, 50, 0);
	s.PaintFrame(2, 200, 50, 0x10);
	s.SetClip(ruv::core::rect<int>(300, 50, 304, 54));
	s.PaintFrame(2, 300, 50, 0);
	t.SetAlpha(0);
	t.PaintFrame(2, 100, 100, 0);
	t.SetAlpha(255);
	t.PaintAFrame(2, 0, 150, 100, 0);
	endDraw();

	// the texture is sampled linearly: an edge column of a piece may blend
	// with its neighbour in the atlas, so each piece is checked by its box
	EXPECT_TRUE(piece(Red, 100, 50, 8, 8)) << "module 0 at the frame's origin";
	EXPECT_TRUE(piece(Green, 108, 50, 8, 8));
	EXPECT_TRUE(piece(Green, 184, 50, 8, 8)) << "mirrored: each module lands left of x";
	EXPECT_TRUE(piece(Red, 192, 50, 8, 8));
	EXPECT_TRUE(piece(Red, 300, 50, 4, 4)) << "cut to the clip";
	EXPECT_EQ(count(Green, 296, 46, 320, 62), 0);
	EXPECT_EQ(count(Black, 100, 100, 116, 108), 128) << "alpha 0 draws nothing";
	EXPECT_TRUE(piece(Red, 150, 100, 8, 8)) << "an animation frame paints its frame";
	EXPECT_TRUE(piece(Green, 158, 100, 8, 8));
	FileManager::s_mgr->_Unload(s.GetData());
	FileManager::s_mgr->_Unload(t.GetData());
}

TEST_F(SpriteGL, TextureByNameFallsBackToTheBarePrefix)
{
	if (!startSprites(false))
		GTEST_SKIP() << "no OpenGL ES";
	AnimObject a(1);
	ASSERT_NE(a.Sprite.GetTexture(), nullptr);
	EXPECT_EQ(a.Sprite.GetTexture()->getName(), "btn");
	a.SetAnim(0);
	a.SetPosition(10.6f, 4.3f, 0);
	beginDraw();
	a.Draw();
	endDraw();
	EXPECT_EQ(count(Blue, 7, 0, 15, 8), 64) << "drawn at the rounded point, the frame centred on it";
}

TEST_F(SpriteGL, NameWithoutSpriteMarkGivesNoTexture)
{
	place(4, "data/hud/plain.bin", SpriteWriter::cells(1, 4).build(true));
	place(5, "data/hud/_sprite.bin", SpriteWriter::cells(1, 4).build(true));
	if (!start(true))
		GTEST_SKIP() << "no OpenGL ES";
	for (int id : {4, 5})
	{
		ASprite s;
		s.Load(id, -1);
		EXPECT_TRUE(s.IsValid());
		EXPECT_EQ(s.GetTexture(), nullptr) << id;
		FileManager::s_mgr->_Unload(s.GetData());
	}
}

} // namespace
