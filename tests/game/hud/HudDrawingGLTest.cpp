// The HUD's own drawing on the GL ES driver, read back: the damage arrows are
// one control drawn once per sector with that sector's picture and alpha.
#include "engine/scene/ICameraSceneNode.h"
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Turret.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tests/game/support/HeldGun.h"
#include "tests/game/support/TouchContent.h"
#include "tools/writers/ControlTreeWriter.h"

#include <array>
#include <memory>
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

ControlRecord counter(const char* name, int x, int y)
{
	ControlRecord d = ControlRecord::digits(10, 0, 2, 0);
	d.name = name;
	d.x = x;
	d.y = y;
	d.spriteId = 1;
	return d;
}

//! A player of the level holding a gun, with a reserve for its ammunition.
struct Armed
{
	explicit Armed(World* level) : player(level)
	{
		player.PlayerFlag = true;
		player.Ammo = reserve;
		gun.Owner = &player;
		kvtest::PutInHand(player, &gun);
	}
	~Armed()
	{
		kvtest::PutInHand(player, nullptr);
		gun.Owner = nullptr;
		player.Ammo = nullptr;
	}
	Armed(const Armed&) = delete;
	Armed& operator=(const Armed&) = delete;

	int reserve[Character::AmmoTypes] = {};
	Weapon gun;
	Character player;
};

// The digits under the weapon read what the player holds: the reserve, the rounds in the
// gun and the selected grenades; on a turret the heat bar shows the barrel's heat.
TEST_F(HudGL, AmmunitionDigitsAndTheTurretHeatDrawWhatThePlayerHolds)
{
	ControlRecord heat = picture("turret_heat2", 400, 200);
	heat.defaultAnim = 9;
	if (!startHud({counter("active_ammo", 100, 40), counter("active_gun_ammo", 200, 40),
	        counter("num_grenades", 300, 40), heat}))
		GTEST_SKIP() << "no OpenGL ES";
	Armed a(Level);
	a.reserve[0] = 23;
	a.gun.MaxAmmo = 10;
	a.gun.Ammo = 7;
	a.player.Grenades = 4;
	a.player.FlashGrenades = 1;
	TheHud->AttachCharacter(&a.player);
	draw();
	EXPECT_TRUE(piece(cellColour(2), 96, 36, 8, 8)) << "a reserve of 23";
	EXPECT_TRUE(piece(cellColour(3), 106, 36, 8, 8));
	EXPECT_TRUE(piece(cellColour(7), 206, 36, 8, 8)) << "seven rounds in the gun";
	EXPECT_TRUE(piece(cellColour(4), 306, 36, 8, 8)) << "four frag grenades";
	EXPECT_EQ(count(cellColour(9), 390, 190, 410, 210), 0) << "no heat bar off a turret";

	a.gun.Ammo = 5;
	a.player.SwitchGrenade();
	draw();
	EXPECT_TRUE(piece(cellColour(5), 206, 36, 8, 8)) << "a shot later";
	EXPECT_TRUE(piece(cellColour(1), 306, 36, 8, 8)) << "the flash grenades once selected";

	// a half-hot turret: the scheme change brings the heat bar, which shows its left half
	Turret turret(nullptr, *Level);
	turret.Heat = 0.5f;
	a.player.MountedWeapon = &turret;
	TheHud->ChangeHUD(0);
	draw();
	EXPECT_GE(count(cellColour(9), 396, 196, 400, 204), 3 * 8) << "the left half";
	EXPECT_EQ(count(cellColour(9), 401, 196, 406, 204), 0) << "and nothing of the right";
	EXPECT_EQ(count(cellColour(5), 196, 30, 220, 50), 0) << "a turret shows no rounds";
	a.player.MountedWeapon = &a.gun;
	TheHud->AttachCharacter(nullptr);
}

// A level seen through a camera: the player at the origin looking along +z, an enemy ahead.
class AutoAimGL : public HudGL
{
protected:
	bool startLevel()
	{
		ControlRecord marker = picture("ReticleTarget", 0, 0);
		marker.defaultAnim = 6;
		if (!startHud({picture("Reticle", 240, 160), marker, picture("ReticleReturn", 240, 160)}))
			return false;
		// the level's scene is the device's, as a loaded world takes it
		Level->sceneManager = dynamic_cast<CustomSceneManager*>(Device->getSceneManager());
		Scene = Level->GetSceneManager();
		if (!Scene)
		{
			ADD_FAILURE() << "the device has no game scene manager: ";
			return false;
		}
		Camera = Scene->addCameraSceneNode(nullptr, ruv::core::vector3df(0, 40, 0), ruv::core::vector3df(0, 40, 1000));
		Scene->setActiveCamera(Camera);
		Camera->updateAbsolutePosition();
		// the view matrix, as the scene's drawing would make it
		Camera->OnRegisterSceneNode();
		Player.reset(new Armed(Level));
		Player->gun.AutoAim = true;
		Player->gun.ShootRange = 100000;
		Enemy.reset(new Character(Level));
		Enemy->Health = 100;
		Enemy->AutoLockZoneScale = 100;
		Enemy->LocalBox = ruv::core::aabbox3df(-20, 0, -20, 20, 80, 20);
		Player->player.Visibles[0] = Enemy.get();
		TheHud->AttachCharacter(&Player->player);
		return true;
	}

	void TearDown() override
	{
		if (Player)
			Player->player.Visibles[0] = nullptr;
		if (TheHud)
			TheHud->AttachCharacter(nullptr);
		Enemy.reset();
		Player.reset();
		HudGL::TearDown();
	}

	//! Where the enemy's torso lands on the screen.
	ruv::core::vector2df aimPoint() const
	{
		ruv::core::vector2df p(-1, -1);
		Scene->GetScreenPosition(Enemy->GetTorsoPosition(), p);
		return p;
	}

	//! Puts the enemy 1000 ahead, its torso dx pixels right of the reticle (the projection is
	//! linear in the enemy's side and height at a fixed depth: solved from three probes).
	void placeEnemy(float dx)
	{
		const auto at = [this](float x, float y) {
			Enemy->SetPosition(ruv::core::vector3df(x, y, 1000));
			return aimPoint();
		};
		const ruv::core::vector2df o = at(0, 0), ex = at(100, 0) - o, ey = at(0, 100) - o;
		const ruv::core::vector2df want = ruv::core::vector2df(240 + dx, 160) - o;
		const float det = ex.X * ey.Y - ex.Y * ey.X;
		const float u = (want.X * ey.Y - want.Y * ey.X) / det, v = (ex.X * want.Y - ex.Y * want.X) / det;
		at(100 * u, 100 * v);
	}

	CustomSceneManager* Scene = nullptr;
	ruv::scene::ICameraSceneNode* Camera = nullptr;
	std::unique_ptr<Armed> Player;
	std::unique_ptr<Character> Enemy;
};

TEST_F(AutoAimGL, TheMarkerLocksOnTheAimPointHoldsInsideTheKeepZoneAndGoesAtFullFlash)
{
	if (!startLevel())
		GTEST_SKIP() << "no OpenGL ES";
	placeEnemy(20);
	ruv::core::vector2df p = aimPoint();
	ASSERT_NEAR(p.X, 260, 1.5);
	draw();
	ASSERT_EQ(TheHud->GetLockTarget(), Enemy.get()) << "locked in the acquire zone";
	EXPECT_EQ(TheHud->TargetterLevel, 2) << "a lock in range";
	EXPECT_TRUE(piece(cellColour(6), (int)p.X - 4, (int)p.Y - 4, 8, 8)) << "the marker over the torso at " << p.X << "," << p.Y;
	EXPECT_EQ(TheHud->RecenterTimer, 3000);

	// 45 pixels off: out of the acquire zone (half-width 40), inside the keep zone (50)
	placeEnemy(45);
	p = aimPoint();
	draw();
	EXPECT_EQ(TheHud->GetLockTarget(), Enemy.get()) << "the lock holds";
	EXPECT_TRUE(piece(cellColour(6), (int)p.X - 4, (int)p.Y - 4, 8, 8)) << "the marker follows";

	placeEnemy(60);
	draw();
	EXPECT_EQ(TheHud->GetLockTarget(), nullptr) << "out of the keep zone: dropped";
	EXPECT_EQ(count(cellColour(6), 200, 100, 320, 220), 0) << "no marker";

	// not acquired from 45 pixels off
	placeEnemy(45);
	draw();
	EXPECT_EQ(TheHud->GetLockTarget(), nullptr);

	// at full flash strength auto-aim is off
	placeEnemy(0);
	TheHud->Flash();
	draw();
	EXPECT_EQ(TheHud->GetLockTarget(), nullptr);
	EXPECT_EQ(TheHud->TargetterLevel, 0);
	EXPECT_EQ(count(cellColour(6), 200, 100, 320, 220), 0);
	TheHud->FlashOverlayAlpha = 0;
	draw();
	EXPECT_EQ(TheHud->GetLockTarget(), Enemy.get()) << "and on again once it faded";
}

} // namespace
