#ifndef KV_TESTS_ENGINE_CAMERA_EVENTS_H_INCLUDED
#define KV_TESTS_ENGINE_CAMERA_EVENTS_H_INCLUDED

// The user events camera tests hand to cameras and their controls, and a vector
// comparison within a tolerance.

#include "engine/core/vector3d.h"
#include "engine/os/SEvent.h"

#include <gtest/gtest.h>

namespace kvtest
{

inline ruv::SEvent keyPress(ruv::s32 key, bool down)
{
	ruv::SEvent e{};
	e.EventType = ruv::EET_KEY_INPUT_EVENT;
	e.KeyInput.Key = key;
	e.KeyInput.PressedDown = down;
	return e;
}

//! A mouse event of a kind (0 left down ... 6 moved, 7 wheel) at a pixel.
inline ruv::SEvent mouseAction(ruv::s32 kind, ruv::s32 x = 0, ruv::s32 y = 0)
{
	ruv::SEvent e{};
	e.EventType = ruv::EET_MOUSE_INPUT_EVENT;
	e.MouseInput.Event = kind;
	e.MouseInput.X = x;
	e.MouseInput.Y = y;
	return e;
}

inline void expectNear(const ruv::core::vector3df& a, const ruv::core::vector3df& b, ruv::f32 tol = 0.001f)
{
	EXPECT_NEAR(a.X, b.X, tol);
	EXPECT_NEAR(a.Y, b.Y, tol);
	EXPECT_NEAR(a.Z, b.Z, tol);
}

} // namespace kvtest

#endif
