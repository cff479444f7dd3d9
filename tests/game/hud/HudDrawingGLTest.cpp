// The HUD's own drawing on the GL ES driver, read back: the damage arrows are
// one control drawn once per sector with that sector's picture and alpha.
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/TouchContent.h"
#include "tools/writers/ControlTreeWriter.h"

#include <array>
#include <vector>

namespace
{

using kvtest::ControlRecord;
using kvtest::RGBA;
using kvtest::SpriteWriter;

RGBA cellColour(int i) { return RGBA{(uint8_t)(i * 21), (uint8_t)(i % 3 * 120), (uint8_t)((i + 1) % 4 * 80), 255}; }

class HudGL : public kvtest::TouchContent
{
protected:
	// one picture per sector: animation i shows cell i, 8 pixels wide, centred
	bool startHud(std::vector<ControlRecord> more = {})
	{
		std::vector<std::array<uint8_t, 3>> colours;
		for (int i = 0; i < 12; ++i)
			colours.push_back({cellColour(i).r, cellColour(i).g, cellColour(i).b});
		ControlRecord root;
		root.name = "scheme";
		ControlRecord arrow;
		arrow.name = "damage_direction";
		arrow.x = 240;
		arrow.y = 160;
		arrow.spriteId = 1;
		root.child(arrow);
		for (const ControlRecord& c : more)
			root.child(c);
		place(1, "data/hud/hud.sprite", SpriteWriter::cells(12, 8).build(true));
		place(2, "data/hud/hud.tga", SpriteWriter::cellAtlas(colours, 8));
		place(10, "data/touch/hud.bin", kvtest::controlTree(root));
		place(Hud::SchemeTableResource, "data/hud/schemes.bin", kvtest::controlSchemeTable({10}, {10}));
		if (!start(true))
			return false;
		Level = new World(None, -1);
		Level->objects = new GameObjectManager(*Level);
		TheHud = new Hud();
		TheHud->LoadAfterWorld(*Level);
		return TheHud->Engine && TheHud->Engine->Size() == 1;
	}

	void draw()
	{
		beginDraw();
		TheHud->Render();
		endDraw();
	}

	void TearDown() override
	{
		delete TheHud;
		delete Level;
		TouchContent::TearDown();
	}

	WorldDescriptor None;
	World* Level = nullptr;
	Hud* TheHud = nullptr;
};

TEST_F(HudGL, DamageArrowShowsTheAttackersSectorAndFadesWithItsTimer)
{
	if (!startHud())
		GTEST_SKIP() << "no OpenGL ES";
	TheHud->DamageDirectionAdd(0);
	draw();
	EXPECT_TRUE(piece(cellColour(2), 236, 156, 8, 8)) << "straight ahead is sector 2";
	// cells 1 and 3 lie beside cell 2 in the atlas, where linear sampling may blend one edge column
	for (int sector : {0, 4, 5, 6, 7})
		EXPECT_EQ(count(cellColour(sector), 230, 150, 250, 170), 0) << "an idle sector draws nothing: " << sector;

	TheHud->DamageDirectionAdd(100);
	TheHud->RefreshDamageDirection(500);
	draw();
	EXPECT_EQ(count(cellColour(2), 230, 150, 250, 170), 0) << "half the time left: half the alpha";
	const RGBA half = at(240, 160);
	EXPECT_GT(half.r + half.g + half.b, 0);

	TheHud->RefreshDamageDirection(600);
	draw();
	EXPECT_EQ(at(240, 160).r + at(240, 160).g + at(240, 160).b, 0) << "a timer run out draws nothing";
}

ControlRecord picture(const char* name, int x, int y)
{
	ControlRecord c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.spriteId = 1;
	return c;
}

//! The colour of a cell drawn at this alpha over black.
RGBA faded(const RGBA& c, int alpha)
{
	return RGBA{(uint8_t)(c.r * alpha / 255), (uint8_t)(c.g * alpha / 255), (uint8_t)(c.b * alpha / 255), 255};
}

// The countdown's digits, the flash fading out and the damage overlay after hits,
// each read back from the frame.
TEST_F(HudGL, CountdownFlashAndDamageOverlayDrawWhatTheyHold)
{
	ControlRecord timer;
	timer.name = "Timer";
	ControlRecord minutes = ControlRecord::digits(10, 0, 2, 0);
	minutes.name = "TimerMin";
	minutes.x = 200;
	minutes.y = 40;
	minutes.spriteId = 1;
	ControlRecord seconds = ControlRecord::digits(10, 1, 2, 0);
	seconds.name = "TimerSec";
	seconds.x = 240;
	seconds.y = 40;
	seconds.spriteId = 1;
	timer.child(minutes).child(seconds);
	ControlRecord flash = picture("flash_overlay", 400, 60);
	flash.defaultAnim = 5;
	if (!startHud({timer, flash, picture("damage_overlay", 400, 260)}))
		GTEST_SKIP() << "no OpenGL ES";

	TheHud->StartTimer(90500);
	draw();
	EXPECT_TRUE(piece(cellColour(1), 206, 36, 8, 8)) << "90,500 ms: one minute, right-aligned";
	EXPECT_EQ(count(cellColour(0), 190, 30, 204, 50), 0) << "no leading zero for the minutes";
	EXPECT_TRUE(piece(cellColour(3), 236, 36, 8, 8)) << "and thirty seconds";
	EXPECT_TRUE(piece(cellColour(0), 246, 36, 8, 8));
	TheHud->StopTimer();
	draw();
	EXPECT_EQ(count(cellColour(3), 230, 30, 260, 50), 0) << "a stopped countdown is hidden";

	// the flash fades by 10 every thirtieth of a second: gone after 0.85 s
	TheHud->Flash();
	TheHud->RefreshOverlays(0);
	draw();
	EXPECT_TRUE(piece(cellColour(5), 396, 56, 8, 8)) << "a fresh flash is opaque";
	for (int frame = 0; frame < 12; ++frame)
		TheHud->RefreshOverlays(34);
	draw();
	EXPECT_TRUE(near(at(400, 60), faded(cellColour(5), 132), 8)) << "about half after 408 ms";
	for (int frame = 0; frame < 12; ++frame)
		TheHud->RefreshOverlays(34);
	draw();
	EXPECT_GT(at(400, 60).r + at(400, 60).g + at(400, 60).b, 0) << "still there at 816 ms";
	TheHud->RefreshOverlays(34);
	draw();
	EXPECT_EQ(at(400, 60).r + at(400, 60).g + at(400, 60).b, 0) << "gone at 850 ms";

	// two hits raise the overlay by 34, and without a wounded player it sinks 5 a refresh
	EXPECT_EQ(at(400, 260).r + at(400, 260).g + at(400, 260).b, 0);
	TheHud->DamageOverlay_Hit();
	TheHud->DamageOverlay_Hit();
	TheHud->RefreshOverlays(34);
	draw();
	EXPECT_TRUE(near(at(400, 260), faded(cellColour(0), 29 * 255 * 8 / 700), 3)) << "level 29 of the 70 that give 0.8";
	for (int frame = 0; frame < 6; ++frame)
		TheHud->RefreshOverlays(34);
	draw();
	EXPECT_EQ(at(400, 260).r + at(400, 260).g + at(400, 260).b, 0) << "healed back to nothing";
}

} // namespace
