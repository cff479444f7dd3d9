#ifndef KV_TESTS_GAME_SUPPORT_MANUAL_TIMER_H_INCLUDED
#define KV_TESTS_GAME_SUPPORT_MANUAL_TIMER_H_INCLUDED

// An engine timer whose time moves only when told, for the multiplayer tests,
// fuzz targets and benchmark (the message layer's clock).

#include "engine/os/ITimer.h"

namespace kvtest
{

class ManualTimer : public ruv::ITimer
{
public:
	ruv::u32 getRealTime() const override { return Time; }
	ruv::u32 getTime() const override { return Time; }
	void setTime(ruv::u32 time) override { Time = time; }
	void stop() override {}
	void start() override {}
	void setSpeed(ruv::f32) override {}
	ruv::f32 getSpeed() const override { return 1.0f; }
	bool isStopped() const override { return false; }
	void tick() override {}

	ruv::u32 Time = 100000;
};

} // namespace kvtest

#endif
