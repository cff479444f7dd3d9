#ifndef KV_TOOLS_CONTENT_TOUCHCONTROLS_H_INCLUDED
#define KV_TOOLS_CONTENT_TOUCHCONTROLS_H_INCLUDED

// The HUD's touch controls: the buttons' sprite and its atlas (an icon a button, see
// HudArt.h), the counters' digits, the control trees of the control scheme (normal and
// left-handed), the buttons' states and the control-scheme table.

#include "tools/content/HudArt.h"

#include <cstdint>
#include <string>

namespace kvcontent
{
namespace touch
{

//! "btn_sprite": one animation per picture of hudart::Icon; its atlas "btn_tga".
std::string buttonSprite();
std::string buttonAtlas();
//! The reticle's tick on a side ("reticle_up_sprite" and its atlas "reticle_up_tga", ...) by the
//! aim's level, and the name of its control in the HUD's tree, which draws it at that side of the
//! aiming point.
std::string reticleSprite(hudart::ReticleSide side);
std::string reticleAtlas(hudart::ReticleSide side);
extern const char* const ReticleNames[hudart::ReticleSides];
//! "digits_sprite" and its atlas "digits_tga": animations 0 to 9 the digits (a counter's filler,
//! 11, and 10 show nothing); false, with the reason, when the typeface cannot be read.
bool digits(std::string& sprite, std::string& atlas, std::string& error);

//! The fire button, where it lies on the landscape screen, and the pictures of its looks.
constexpr int FireX = 420, FireY = 250;
//! The HUD's buttons beside fire, by the names the HUD knows them by: each raises its HUD event
//! when released, through its own button states (at statesId in the table), showing its rest
//! and held pictures (-1: the HUD chooses its picture; the grenade button's held one is a child
//! over it, see GrenadeHeldName).
struct ActionButton
{
	const char* name;
	int x, y;
	int event;
	int statesId;
	int rest, held;
};
constexpr int ActionButtonCount = 5;
//! reload, crouch, grenade, weapon change, pause
extern const ActionButton ActionButtons[ActionButtonCount];
enum
{
	ReloadButton,
	CrouchButton,
	GrenadeButton,
	WeaponButton,
	PauseButton
};
//! The move stick's centre; the rounds counter's left edge and middle, its digits and those of the
//! grenades counter.
constexpr int MoveStickX = 70, MoveStickY = 250;
constexpr int RoundsX = 452, RoundsY = 60, RoundsDigits = 2;
constexpr int GrenadesX = 452, GrenadesY = 104, GrenadesDigits = 1;

//! "arrows_sprite": the damage direction marks (hudart::damageMarks), animation k the mark of sector
//! k around the control's place; "arrows_tga" their pictures. The mark ahead stands under the match
//! feed's last line (MenuMovie.h).
std::string arrowSprite();
std::string arrowAtlas();
//! "overlays_sprite": the damage overlay over the whole screen around the control's place, its
//! animation 0 while hurt and 1 once little health is left (hudart::damageOverlays); "overlays_tga"
//! its quarters. "flash_sprite": a flash's white over the whole screen, "flash_tga" its quarter.
std::string overlaySprite();
std::string overlayAtlas();
std::string flashSprite();
std::string flashAtlas();
//! "grenade_marks_sprite" and "flash_grenade_marks_sprite": the grenade warning's marks
//! (hudart::grenadeMarks), animation k the mark of sector k around the control's place, each with its
//! "..._tga" picture.
std::string grenadeMarkSprite(bool flash);
std::string grenadeMarkAtlas(bool flash);
//! Where the HUD's weapon slots' pictures and the picked grenade's stand (normal layout), at the
//! bottom between the move stick and the buttons: the mark of the slot in use spans both slots.
constexpr int SlotsY = 300;
constexpr int FirstSlotX = 200, SecondSlotX = 228, ActiveSlotX = 214, GrenadeX = 262;

//! What the player carries, each a sprite whose animation k shows picture k, with its atlas:
//! the weapon button's pictures by the weapon's kind, the marks of the weapon slot in use, the
//! slots' pictures and the picked grenade's (HudArt.h).
enum class Carried
{
	Weapons,
	SlotMarks,
	Slots,
	Grenades
};
std::string carriedSprite(Carried which);
std::string carriedAtlas(Carried which);

//! The sprites a HUD tree's controls draw with, by their ids in the resource table.
struct HudSprites
{
	int buttons, digits, reticle[hudart::ReticleSides], arrows, weapons, slotMarks, slots, grenades, overlays, flash,
		grenadeMarks, flashGrenadeMarks;
};

//! The second scheme's look stick, where the first has its look pad.
constexpr int LookStickX = 300, LookStickY = 170;
//! A HUD of a move stick, a look pad (or, with lookStick, a look stick), a fire button, the
//! action buttons, the rounds and grenades counters, the weapon slots and the picked grenade,
//! the reticle's arrows, the damage marks and the grenade warning's around the middle, and under all the damage and flash
//! overlays over the whole screen; left-handed swaps the sides of
//! all but the pause button, which stays where it is (MenuMovie.h places the messages around it).
std::string hudTree(bool leftHanded, bool lookStick, int buttonStatesId, const HudSprites& sprites);
//! How a button raises its event and shows its held look.
enum class Press
{
	//! the event when released; its own picture at rest and held
	OnRelease,
	//! the event on every frame it is held, from the first (the fire button)
	WhileHeld,
	//! the event when released; its picture is the HUD's, the held look its first child's, shown
	//! while held (the grenade button: the HUD sets its picture every frame)
	HeldChild
};
//! A button: at rest, held while touched, raising HUD event fireEvent as press says.
std::string buttonStates(int fireEvent, int restAnim, int heldAnim, Press press = Press::OnRelease);
//! The grenade button's child showing its held picture.
extern const char* const GrenadeHeldName;

} // namespace touch
} // namespace kvcontent

#endif
