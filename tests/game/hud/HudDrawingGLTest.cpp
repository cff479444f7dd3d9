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
	bool startHud()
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
		return TheHud->Engine->Size() == 1;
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

} // namespace
