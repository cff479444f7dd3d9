#ifndef KV_TOOLS_CONTENT_PACKLEVELS_H_INCLUDED
#define KV_TOOLS_CONTENT_PACKLEVELS_H_INCLUDED

// The shapes of the pack's levels, each one plan (tools/content/LevelPlan.h) from which its scene,
// room map, ground and walk grid are made: TRAINING, THE DEPOT and the match map under roofs, THE
// YARD open to the sky. Rooms are 100 on a side (the match map's hall and side rooms longer), room
// k of a grid at column k % columns, row k / columns; every room has walls, floor and ceiling of
// its own colours, and rooms meet only at their doorways. The gate of TRAINING, THE DEPOT and THE
// YARD fills its doorway, which is each start's only way on (TRAINING's: the far room's); the sky
// and the sun are THE YARD's alone.

#include "tools/content/LevelPlan.h"

#include <string>

namespace kvcontent
{
namespace levels
{

const plan::Plan& training();
//! TRAINING's weapon swap zone, in the side room that was the fixture's platform's
constexpr int TrainingSwapZoneX = 250, TrainingSwapZoneZ = 50;
const plan::Plan& depot();
const plan::Plan& yard();
const plan::Plan& matchMap();

//! The gate that fills a doorway: a panel GateWidth wide and the doorway's height, across z at
//! its origin, which its lift raises out of the doorway over the fixture's lift time.
constexpr int GateWidth = 60;
std::string gateModel();
std::string gateLift();

//! The sky of a level open to it: a box's top and sides down to the horizon around the eye (the
//! level draws it round the camera), from SkyHorizon at the horizon to SkyZenith overhead.
constexpr Rgb SkyHorizon{170, 200, 232}, SkyZenith{70, 118, 196};
std::string skyModel();
//! The sun's soft glow: white at its middle, fading out to nothing (it is added to the sky).
std::string sunGlow();
//! Where the sun stands from the eye: high in the sky, ahead of THE YARD's start.
constexpr int SunX = 0, SunY = 4000, SunZ = 1800;

} // namespace levels
} // namespace kvcontent

#endif
