#ifndef KV_TOOLS_CONTENT_HUDART_H_INCLUDED
#define KV_TOOLS_CONTENT_HUDART_H_INCLUDED

// The HUD's pictures, drawn when the pack is made: the counters' digits from a real typeface
// (read with FreeType), white with a dark outline so that they read over any scene, and an icon
// for each button made of simple shapes, over a round plate. Each set is one sprite (an
// animation a picture, centred on the control's place) with its atlas, a 32-bit picture whose
// alpha lets the scene show around the shapes.

#include <cstdint>
#include <string>
#include <vector>

namespace kvcontent
{
namespace hudart
{

//! RGBA pixels, top row first.
struct Bitmap
{
	int width = 0, height = 0;
	std::vector<uint8_t> rgba;
	const uint8_t* at(int x, int y) const { return &rgba[((size_t)y * (size_t)width + (size_t)x) * 4]; }
};

//! The typeface of the digits and its pixel size.
extern const char* const TypefacePath;
constexpr int DigitPixelSize = 24;
//! A digit's picture; the digits stand this far apart in a counter.
constexpr int DigitWidth = 20, DigitHeight = 28, DigitSpacing = 17;
//! The digits' fill and outline.
constexpr uint8_t DigitFill[3] = {255, 255, 255}, DigitOutline[3] = {0, 0, 0};

//! The digits 0 to 9 as the counters show them; false, with the reason, when the typeface
//! cannot be read.
bool digits(std::vector<Bitmap>& out, std::string& error);

//! The buttons' pictures, by the animation that shows them. A grenade nearby picks the grenade
//! button's picture (6); the crouch button shows the next picture while the player is crouched.
enum Icon
{
	Fire,
	FireHeld,
	Reload,
	ReloadHeld,
	Grenade,
	GrenadeHeld,
	GrenadeNear,
	CrouchStanding,
	CrouchCrouched,
	WeaponSwitch,
	Turret,
	Pause,
	PauseHeld,
	StickBase,
	StickTip,
	IconCount
};
//! A round button's side, and the move stick's.
constexpr int ButtonSide = 52, StickSide = 84, TipSide = 32;
Bitmap icon(Icon which);

//! The weapon button's pictures by the kind of the weapon in hand (the HUD shows kind k as
//! animation k): a rifle, a pistol, a turret's gun, and the change arrows for the other kinds.
constexpr int WeaponKinds = 8;
std::vector<Bitmap> weaponPictures();
//! The weapon slots' tiles and the gap between the two slots.
constexpr int SlotSide = 24, SlotGap = 4;
//! A slot's pictures: 0 an empty slot, 1 a weapon with rounds left, 2 one without (red).
std::vector<Bitmap> slotPictures();
//! The mark of the slot in use: animation k frames slot k + 1, centred between the two slots.
std::vector<Bitmap> slotMarks();
//! The picked grenade's pictures: 0 frag grenades, 1 flash grenades, 2 and 3 the same with none
//! of that kind left (greyed, on a red rim).
std::vector<Bitmap> grenadePictures();
//! The reticle's marks: a short tick on each side of the aiming point, whose inner end stands where
//! its control does (as far from the point as a shot may land), so that the point itself stays
//! clear. Their colour by the aim's level: 0 nothing under the reticle (white), 1 a target near or
//! under it out of reach and 2 a target locked beside it (yellow), 3 a target under it that a shot
//! reaches (red, the only look that says "on target").
constexpr int ReticleLevels = 4, ReticleTick = 7;
extern const uint8_t ReticleInk[ReticleLevels][3];
enum ReticleSide
{
	ReticleUp,
	ReticleDown,
	ReticleLeft,
	ReticleRight,
	ReticleSides
};
//! The side's tick at each level (animation k level k), and the point of the picture that stands
//! on the control's place.
std::vector<Bitmap> reticleTicks(ReticleSide side);
void reticleAnchor(ReticleSide side, int& x, int& y);

//! The damage overlay's pictures, each the screen's top left quarter (the sprite mirrors it into
//! the other three): red toward the screen's edges, ever deeper, and clear over its middle, so that
//! the reticle's ticks and the direction marks keep their own colours. 0 while the player is hurt,
//! 1, wider and deeper, once little health is left.
constexpr int QuarterWidth = 240, QuarterHeight = 160;
constexpr uint8_t DamageRed[3] = {200, 0, 0};
std::vector<Bitmap> damageOverlays();
//! The flash overlay's quarter: white all over.
Bitmap flashQuarter();

//! The damage direction marks: mark k shows that an attack came from sector k (45 degrees each,
//! counted to the right from sector 2 straight ahead, as the HUD's directions grow): a thick red
//! arc on a dark outline around the screen's middle, between MarkInner and MarkOuter pixels from it
//! (the outline outside that), so that it reads on any colour and curves round the view, unlike the
//! reticle's straight ticks and the objective pointer's arrow. Each mark's picture lies at (left,
//! top) from the middle.
constexpr int MarkInner = 36, MarkOuter = 50, MarkOutline = 2, MarkHalfAngle = 17;
constexpr uint8_t MarkFill[3] = {235, 30, 30}, MarkEdge[3] = {0, 0, 0};
struct Placed
{
	Bitmap picture;
	int left = 0, top = 0;
};
std::vector<Placed> damageMarks();

//! The grenade warning's marks: mark k shows that a live grenade lies in sector k (counted as the
//! damage marks are): a grenade on a dark disc with a rim, its middle GrenadeMarkRadius pixels from
//! the screen's middle, beyond the damage marks and inside the damage overlay's clear middle. A
//! frag grenade's is yellow; a flash grenade's white, its levers spread, on a blue rim.
constexpr int GrenadeMarkRadius = 66, GrenadeMarkSide = 25;
std::vector<Placed> grenadeMarks(bool flash);

//! The sprite of the pictures (animation i shows picture i, centred on the control's place, or
//! with the point (anchorX, anchorY) of each on it, or placed as each says), and its atlas: the
//! pictures side by side in a picture of power-of-two sides.
std::string sprite(const std::vector<Bitmap>& pictures);
std::string sprite(const std::vector<Bitmap>& pictures, int anchorX, int anchorY);
std::string sprite(const std::vector<Placed>& pictures);
std::string atlas(const std::vector<Bitmap>& pictures);
//! The sprite of screen-wide pictures: animation i covers the screen around the control's place (its
//! middle) with quarter i in the top left corner and its mirror images in the other three.
std::string screenSprite(const std::vector<Bitmap>& quarters);

} // namespace hudart
} // namespace kvcontent

#endif
