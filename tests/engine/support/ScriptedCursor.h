#ifndef KV_TESTS_ENGINE_SCRIPTED_CURSOR_H_INCLUDED
#define KV_TESTS_ENGINE_SCRIPTED_CURSOR_H_INCLUDED

// A cursor control whose relative position the test sets; setPosition moves it like the
// real one, and the calls are counted.

#include "engine/os/ICursorControl.h"

namespace kvtest
{

class CScriptedCursor : public ruv::gui::ICursorControl
{
public:
	void setVisible(bool) override {}
	bool isVisible() const override { return true; }
	void setPosition(const ruv::core::position2d<ruv::f32>& p) override { setPosition(p.X, p.Y); }
	void setPosition(ruv::f32 x, ruv::f32 y) override
	{
		Pos = ruv::core::position2d<ruv::f32>(x, y);
		++SetCount;
	}
	void setPosition(const ruv::core::position2d<ruv::s32>& p) override { setPosition(p.X, p.Y); }
	void setPosition(ruv::s32 x, ruv::s32 y) override { setPosition((ruv::f32)x / 640.f, (ruv::f32)y / 480.f); }
	ruv::core::position2d<ruv::s32> getPosition() override
	{
		return ruv::core::position2d<ruv::s32>((ruv::s32)(Pos.X * 640), (ruv::s32)(Pos.Y * 480));
	}
	ruv::core::position2d<ruv::f32> getRelativePosition() override { return Pos; }
	void setReferenceRect(ruv::core::rect<ruv::s32>*) override {}

	ruv::core::position2d<ruv::f32> Pos{0.5f, 0.5f};
	int SetCount = 0;
};

} // namespace kvtest

#endif
