#include "tools/content/TouchControls.h"

#include "tools/writers/ControlTreeWriter.h"
#include "tools/writers/SpriteWriter.h"

#include <array>
#include <cmath>
#include <vector>

namespace kvcontent
{
namespace touch
{

using kvtest::ControlRecord;
using kvtest::ControlState;
using kvtest::SpriteWriter;

namespace
{
const int Cells = 13;
const int Cell = 16;

ControlRecord control(const std::string& name, int x, int y, int spriteId = -1, int anim = 0)
{
	ControlRecord c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.spriteId = spriteId;
	c.defaultAnim = anim;
	return c;
}
} // namespace

// the HUD's events: 12 reload, 3 crouch, 17 frag grenade, 14 weapon swap
const ActionButton ActionButtons[ActionButtonCount] = {{"btn_reload", 420, 190, 12, 2660},
	{"btn_crouch", 360, 280, 3, 2661}, {"btn_grenade", 420, 130, 17, 2662}, {"btn_swap", 360, 220, 14, 2663}};

std::string buttonSprite() { return SpriteWriter::cells(Cells, Cell).build(true); }

std::string buttonAtlas()
{
	std::vector<std::array<uint8_t, 3>> colours;
	for (int i = 0; i < Cells; ++i)
		colours.push_back({(uint8_t)(40 + i * 15), (uint8_t)(200 - i * 10), (uint8_t)(i % 2 ? 220 : 90)});
	return SpriteWriter::cellAtlas(colours, Cell);
}

std::string arrowSprite()
{
	SpriteWriter w = SpriteWriter::cells(1, ArrowCell);
	w.frames.clear();
	w.anims.clear();
	for (int k = 0; k < 8; ++k)
	{
		// sector 2 points ahead (up), each further sector 45 degrees to the left
		const double turn = (k - 2) * 3.14159265358979 / 4;
		SpriteWriter::FModule fm;
		fm.x = (int16_t)(std::lround(-ArrowReach * std::sin(turn)) - ArrowCell / 2);
		fm.y = (int16_t)(std::lround(-ArrowReach * std::cos(turn)) - ArrowCell / 2);
		SpriteWriter::Frame f;
		f.fmodules.push_back(fm);
		f.name = "sector" + std::to_string(k);
		w.frames.push_back(f);
		SpriteWriter::Anim a;
		SpriteWriter::AFrame af;
		af.frame = (uint16_t)k;
		af.duration = 2;
		a.aframes.push_back(af);
		a.name = f.name;
		w.anims.push_back(a);
	}
	return w.build(true);
}

std::string arrowAtlas() { return SpriteWriter::cellAtlas({{ArrowColour[0], ArrowColour[1], ArrowColour[2]}}, ArrowCell); }

std::string hudTree(bool leftHanded, int buttonStatesId, int spriteId, int arrowSpriteId)
{
	auto side = [leftHanded](int x) { return leftHanded ? 480 - x : x; };
	ControlRecord root = control("hud", 0, 0);
	root.width = 480;
	root.height = 320;

	ControlRecord stick = ControlRecord::ofType(4);
	stick.name = "Thumbstick_move";
	stick.x = side(70);
	stick.y = 250;
	stick.rows = {{0, "Thumbstick_move_base", "Thumbstick_move_tip", 40, 0, 0}};
	ControlRecord base = ControlRecord::stickBase("Thumbstick_move_tip", 40, 6);
	base.name = "Thumbstick_move_base";
	base.width = base.height = 80;
	base.zoneShape = 1;
	base.acceptsTouch = 1;
	base.spriteId = spriteId;
	base.defaultAnim = 10;
	ControlRecord tip = ControlRecord::stickTip("Thumbstick_move_base");
	tip.name = "Thumbstick_move_tip";
	tip.width = tip.height = 30;
	tip.followTouch = 1;
	tip.snapBack = 1;
	tip.touchSourceName = "Thumbstick_move_base";
	tip.spriteId = spriteId;
	tip.defaultAnim = 12;
	stick.child(base.child(tip));

	ControlRecord look = ControlRecord::ofType(4);
	// the HUD turns the view by the stick of this name
	look.name = "Thumbstick_camera";
	ControlRecord pad = ControlRecord::pad("", 3);
	pad.name = "look_pad";
	pad.x = side(330);
	pad.y = 160;
	pad.width = 300;
	pad.height = 320;
	pad.acceptsTouch = 1;
	look.child(pad);

	// the HUD hides the fire button by this name while the player is dead, and lets a grenade's aim take its touches
	ControlRecord fire = control("Fire", side(420), 250, spriteId, 10);
	fire.acceptsTouch = 1;
	fire.canStealTouch = 1;
	fire.automatonId = buttonStatesId;

	std::vector<ControlRecord> actions;
	for (const ActionButton& a : ActionButtons)
	{
		ControlRecord b = control(a.name, side(a.x), a.y, spriteId, 10);
		b.acceptsTouch = 1;
		b.automatonId = a.statesId;
		actions.push_back(b);
	}

	ControlRecord ammo = ControlRecord::digits(12, 0, 3, 30);
	// the HUD shows the weapon's rounds in the digits of this name: under another they stayed 30
	ammo.name = "active_gun_ammo";
	ammo.x = side(420);
	ammo.y = 30;
	ammo.spriteId = spriteId;

	ControlRecord reticle = ControlRecord::reticle();
	// the HUD finds its targetter by this name: without it no shot finds a target
	reticle.name = "ReticleTargetter";
	reticle.x = 240;
	reticle.y = 160;
	for (const char* arrow : {"reticle_up", "reticle_down", "reticle_left", "reticle_right"})
		reticle.child(control(arrow, 0, 0, spriteId, 11));

	// the aim's anchor in the middle of the screen, where the HUD looks for targets
	ControlRecord aim = control("Reticle", 240, 160);

	// the weapon slots (the slot in use; each slot's weapon, or its want of rounds) and the
	// grenade kind selected, pictured by the atlas's cells
	std::vector<ControlRecord> pictures;
	const std::pair<const char*, int> places[] = {{"active_weapon_slot", ActiveSlotX}, {"weapon_slot1", FirstSlotX},
		{"weapon_slot2", SecondSlotX}, {"active_grenade", GrenadeX}};
	for (const auto& place : places)
		pictures.push_back(control(place.first, side(place.second), SlotsY, spriteId, 0));

	// the HUD draws this one control once for each sector an attack came from
	ControlRecord arrows = control("damage_direction", 240, 160, arrowSpriteId, 0);

	// the pad first: later controls are hit before it where they overlap
	root.child(look).child(stick).child(fire);
	for (const ControlRecord& b : actions)
		root.child(b);
	root.child(ammo).child(aim).child(reticle);
	for (const ControlRecord& p : pictures)
		root.child(p);
	if (arrowSpriteId >= 0)
		root.child(arrows);
	return kvtest::controlTree(root);
}

std::string buttonStates(int fireEvent)
{
	ControlState rest, held, released;
	rest.name = "rest";
	rest.animation = 10;
	rest.transitions = {{230, 1}};
	held.name = "held";
	held.animation = 12;
	held.transitions = {{0, 230, 2}};
	released.name = "released";
	released.enterOp = 1;
	released.enterArg = fireEvent;
	released.transitions = {{250, 0}};
	return kvtest::controlStates({rest, held, released});
}

} // namespace touch
} // namespace kvcontent
