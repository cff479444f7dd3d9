#include "tools/content/TouchControls.h"

#include "tools/content/HudArt.h"
#include "tools/writers/ControlTreeWriter.h"

#include <vector>

namespace kvcontent
{
namespace touch
{

using kvtest::ControlRecord;
using kvtest::ControlState;

namespace
{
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

std::vector<hudart::Bitmap> icons()
{
	std::vector<hudart::Bitmap> out;
	for (int i = 0; i < hudart::IconCount; ++i)
		out.push_back(hudart::icon((hudart::Icon)i));
	return out;
}
} // namespace

// the HUD's events: 12 reload, 3 crouch, 17 frag grenade, 14 weapon change, 24 pause; the crouch
// button shows the player's stance and the weapon button his weapon's kind, both the HUD's choice
const ActionButton ActionButtons[ActionButtonCount] = {
	{"btn_reload", 420, 190, 12, 2660, hudart::Reload, hudart::ReloadHeld},
	{"crouch", 360, 280, 3, 2661, -1, -1},
	{"grenade_selector", 420, 130, 17, 2662, hudart::Grenade, hudart::GrenadeHeld},
	{"weapon_selector", 360, 220, 14, 2663, -1, -1},
	{"PauseButton", 300, 30, 24, 2664, hudart::Pause, hudart::PauseHeld}};

const char* const GrenadeHeldName = "grenade_held";

std::string buttonSprite() { return hudart::sprite(icons()); }

std::string buttonAtlas() { return hudart::atlas(icons()); }

const char* const ReticleNames[hudart::ReticleSides] = {"reticle_up", "reticle_down", "reticle_left", "reticle_right"};

std::string reticleSprite(hudart::ReticleSide side)
{
	int x, y;
	hudart::reticleAnchor(side, x, y);
	return hudart::sprite(hudart::reticleTicks(side), x, y);
}

std::string reticleAtlas(hudart::ReticleSide side) { return hudart::atlas(hudart::reticleTicks(side)); }

bool digits(std::string& sprite, std::string& atlas, std::string& error)
{
	std::vector<hudart::Bitmap> pictures;
	if (!hudart::digits(pictures, error))
		return false;
	// 10 unused and 11 the filler of a counter's empty places: nothing to see
	for (int i = 0; i < 2; ++i)
	{
		hudart::Bitmap blank;
		blank.width = hudart::DigitWidth;
		blank.height = hudart::DigitHeight;
		blank.rgba.assign((size_t)blank.width * blank.height * 4, 0);
		pictures.push_back(blank);
	}
	sprite = hudart::sprite(pictures);
	atlas = hudart::atlas(pictures);
	return true;
}

namespace
{
std::vector<hudart::Bitmap> pictures(const std::vector<hudart::Placed>& placed)
{
	std::vector<hudart::Bitmap> out;
	for (const hudart::Placed& p : placed)
		out.push_back(p.picture);
	return out;
}
} // namespace

std::string arrowSprite() { return hudart::sprite(hudart::damageMarks()); }

std::string arrowAtlas() { return hudart::atlas(pictures(hudart::damageMarks())); }

std::string grenadeMarkSprite(bool flash) { return hudart::sprite(hudart::grenadeMarks(flash)); }

std::string grenadeMarkAtlas(bool flash) { return hudart::atlas(pictures(hudart::grenadeMarks(flash))); }

std::string overlaySprite() { return hudart::screenSprite(hudart::damageOverlays()); }

std::string overlayAtlas() { return hudart::atlas(hudart::damageOverlays()); }

std::string flashSprite() { return hudart::screenSprite({hudart::flashQuarter()}); }

std::string flashAtlas() { return hudart::atlas({hudart::flashQuarter()}); }

std::vector<hudart::Bitmap> carriedPictures(Carried which)
{
	switch (which)
	{
	case Carried::Weapons: return hudart::weaponPictures();
	case Carried::SlotMarks: return hudart::slotMarks();
	case Carried::Slots: return hudart::slotPictures();
	case Carried::Grenades: return hudart::grenadePictures();
	}
	return {};
}

std::string carriedSprite(Carried which) { return hudart::sprite(carriedPictures(which)); }

std::string carriedAtlas(Carried which) { return hudart::atlas(carriedPictures(which)); }

//! A stick of that name: a round base taking the touches and a tip following them back to rest.
ControlRecord thumbstick(const std::string& name, int x, int y, int spriteId)
{
	ControlRecord stick = ControlRecord::ofType(4);
	stick.name = name;
	stick.x = x;
	stick.y = y;
	stick.rows = {{0, name + "_base", name + "_tip", 40, 0, 0}};
	ControlRecord base = ControlRecord::stickBase(name + "_tip", 40, 6);
	base.name = name + "_base";
	base.width = base.height = 80;
	base.zoneShape = 1;
	base.acceptsTouch = 1;
	base.spriteId = spriteId;
	base.defaultAnim = hudart::StickBase;
	ControlRecord tip = ControlRecord::stickTip(name + "_base");
	tip.name = name + "_tip";
	tip.width = tip.height = 30;
	tip.followTouch = 1;
	tip.snapBack = 1;
	tip.touchSourceName = name + "_base";
	tip.spriteId = spriteId;
	tip.defaultAnim = hudart::StickTip;
	stick.child(base.child(tip));
	return stick;
}

std::string hudTree(bool leftHanded, bool lookStick, int buttonStatesId, const HudSprites& sprites)
{
	auto side = [leftHanded](int x) { return leftHanded ? 480 - x : x; };
	ControlRecord root = control("hud", 0, 0);
	root.width = 480;
	root.height = 320;

	// the game sets the move stick 10 right and 10 up of where its record puts it: the record
	// stands that far the other way, so that the stick, drawn and read, is at MoveStickX, MoveStickY
	ControlRecord stick = thumbstick("Thumbstick_move", side(MoveStickX) - 10, MoveStickY + 10, sprites.buttons);

	// the HUD turns the view by the stick of this name: a pad over the screen's right, or a stick
	ControlRecord look = ControlRecord::ofType(4);
	if (lookStick)
		look = thumbstick("Thumbstick_camera", side(LookStickX), LookStickY, sprites.buttons);
	else
	{
		look.name = "Thumbstick_camera";
		ControlRecord pad = ControlRecord::pad("", 3);
		pad.name = "look_pad";
		pad.x = side(330);
		pad.y = 160;
		pad.width = 300;
		pad.height = 320;
		pad.acceptsTouch = 1;
		look.child(pad);
	}

	// the HUD hides the fire button by this name while the player is dead, and lets a grenade's aim take its touches
	ControlRecord fire = control("Fire", side(FireX), FireY, sprites.buttons, hudart::Fire);
	fire.acceptsTouch = 1;
	fire.canStealTouch = 1;
	fire.automatonId = buttonStatesId;

	std::vector<ControlRecord> actions;
	for (const ActionButton& a : ActionButtons)
	{
		// the crouch button's first picture is the standing one; the weapon button shows the
		// weapon in hand, by its kind, from the weapons' pictures
		const bool weapon = a.event == 14;
		const int shown = a.rest >= 0 ? a.rest : weapon ? 0 : (int)hudart::CrouchStanding;
		// the pause button is no thumb's: it keeps its place in either hand's layout, right of the
		// standing and the dialog line in the top left corner, which its mirror would lie over
		const bool kept = &a == &ActionButtons[PauseButton];
		ControlRecord b =
			control(a.name, kept ? a.x : side(a.x), a.y, weapon ? sprites.weapons : sprites.buttons, shown);
		b.acceptsTouch = 1;
		b.automatonId = a.statesId;
		if (&a == &ActionButtons[GrenadeButton])
		{
			// hidden until the button's held state shows it; the touches go to the button
			ControlRecord held = control(GrenadeHeldName, 0, 0, sprites.buttons, a.held);
			held.startsVisible = 0;
			b.child(held);
		}
		actions.push_back(b);
	}

	// the HUD shows the weapon's rounds and the grenades in the digits of these names
	ControlRecord ammo = ControlRecord::digits(hudart::DigitSpacing, 0, RoundsDigits, 30);
	ammo.name = "active_gun_ammo";
	ammo.x = side(RoundsX);
	ammo.y = RoundsY;
	ammo.spriteId = sprites.digits;
	ControlRecord grenades = ControlRecord::digits(hudart::DigitSpacing, 0, GrenadesDigits, 0);
	grenades.name = "num_grenades";
	grenades.x = side(GrenadesX);
	grenades.y = GrenadesY;
	grenades.spriteId = sprites.digits;

	ControlRecord reticle = ControlRecord::reticle();
	// the HUD finds its targetter by this name: without it no shot finds a target
	reticle.name = "ReticleTargetter";
	reticle.x = 240;
	reticle.y = 160;
	for (int side = 0; side < hudart::ReticleSides; ++side)
		reticle.child(control(ReticleNames[side], 0, 0, sprites.reticle[side], 0));

	// the aim's anchor in the middle of the screen, where the HUD looks for targets
	ControlRecord aim = control("Reticle", 240, 160);

	// the weapon slots (the slot in use; each slot's weapon, or its want of rounds) and the
	// grenade kind picked
	std::vector<ControlRecord> pictures;
	const struct
	{
		const char* name;
		int x, sprite;
	} places[] = {{"active_weapon_slot", ActiveSlotX, sprites.slotMarks}, {"weapon_slot1", FirstSlotX, sprites.slots},
		{"weapon_slot2", SecondSlotX, sprites.slots}, {"active_grenade", GrenadeX, sprites.grenades}};
	for (const auto& place : places)
		pictures.push_back(control(place.name, side(place.x), SlotsY, place.sprite, 0));

	// the HUD draws this one control once for each sector an attack came from
	ControlRecord arrows = control("damage_direction", 240, 160, sprites.arrows, 0);
	// and each frag or flash grenade lying near the player, once for its sector
	ControlRecord grenadeMarks = control("grenade_direction", 240, 160, sprites.grenadeMarks, 0);
	ControlRecord flashGrenadeMarks = control("flash_grenade_direction", 240, 160, sprites.flashGrenadeMarks, 0);

	// the screen-wide washes of being hit and of a flash, which the HUD fades in and out; clear
	// until it does, and under every other control, which they leave usable and seen
	ControlRecord damage = control("damage_overlay", 240, 160, sprites.overlays, 0);
	ControlRecord flash = control("flash_overlay", 240, 160, sprites.flash, 0);
	damage.alpha = flash.alpha = 0;

	// the washes drawn first, under all; then the pad: later controls are hit before it where they
	// overlap
	root.child(damage).child(flash);
	root.child(look).child(stick).child(fire);
	for (const ControlRecord& b : actions)
		root.child(b);
	root.child(ammo).child(grenades).child(aim).child(reticle);
	for (const ControlRecord& p : pictures)
		root.child(p);
	root.child(arrows).child(grenadeMarks).child(flashGrenadeMarks);
	return kvtest::controlTree(root);
}

std::string buttonStates(int fireEvent, int restAnim, int heldAnim, Press press)
{
	// the instructions: 1 raises a HUD event, 17 and 18 show and hide a child
	const int RaiseEvent = 1, ShowChild = 17, HideChild = 18;
	ControlState rest, held, released;
	rest.name = "rest";
	rest.animation = restAnim;
	rest.transitions = {{230, 1}};
	held.name = "held";
	held.animation = heldAnim;
	held.transitions = {{0, 230, 2}};
	released.name = "released";
	// the released look is the held one until it rests again
	released.animation = -1;
	released.transitions = {{250, 0}};
	if (press == Press::WhileHeld)
	{
		held.enterOp = held.updateOp = RaiseEvent;
		held.enterArg = held.updateArg = fireEvent;
	}
	else
	{
		released.enterOp = RaiseEvent;
		released.enterArg = fireEvent;
	}
	if (press == Press::HeldChild)
	{
		// the picture stays the HUD's; the child over it shows the held look
		rest.animation = held.animation = -1;
		rest.enterOp = HideChild;
		held.enterOp = ShowChild;
	}
	return kvtest::controlStates({rest, held, released});
}

} // namespace touch
} // namespace kvcontent
