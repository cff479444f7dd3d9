#ifndef KV_TOOLS_CONTENT_TOUCHCONTROLS_H_INCLUDED
#define KV_TOOLS_CONTENT_TOUCHCONTROLS_H_INCLUDED

// The HUD's touch controls: the button sprite and its atlas, the control
// trees of the control schemes (normal and left-handed), the buttons' states
// and the control-scheme table.

#include <cstdint>
#include <string>

namespace kvcontent
{
namespace touch
{

//! "btn_sprite": one animation per cell of the atlas; 0 to 9 the digits, 10 a
//! button at rest, 11 the digits' filler, 12 a button held.
std::string buttonSprite();
//! "btn_tga": the cells side by side.
std::string buttonAtlas();
//! The HUD's buttons beside fire: each raises its HUD event when released, through
//! its own button states (at statesId in the table).
struct ActionButton
{
	const char* name;
	int x, y;
	int event;
	int statesId;
};
constexpr int ActionButtonCount = 4;
//! reload, crouch, grenade, weapon swap
extern const ActionButton ActionButtons[ActionButtonCount];

//! "arrows_sprite": the damage arrows, animation k an arrow of sector k (45 degrees each,
//! counted to the left from sector 2 straight ahead) ArrowReach pixels out from the
//! control's anchor; "arrows_tga" its one cell.
std::string arrowSprite();
std::string arrowAtlas();
constexpr int ArrowReach = 70;
constexpr int ArrowCell = 12;
//! The damage arrows' colour.
constexpr uint8_t ArrowColour[3] = {230, 40, 40};
//! Where the HUD's weapon slot pictures and the selected grenade's stand (normal layout).
constexpr int SlotsY = 20;
constexpr int ActiveSlotX = 150, FirstSlotX = 175, SecondSlotX = 200, GrenadeX = 290;

//! A HUD of a move stick, a look pad, a fire button, the action buttons, an ammunition
//! counter, the weapon slots and the selected grenade, the reticle's arrows and the damage
//! arrows around the middle; left-handed swaps the sides.
std::string hudTree(bool leftHanded, int buttonStatesId, int spriteId, int arrowSpriteId = -1);
//! A button: at rest, held while touched, and raising HUD event fireEvent when released.
std::string buttonStates(int fireEvent);

} // namespace touch
} // namespace kvcontent

#endif
