#ifndef RUV_OS_CTIMER_H_INCLUDED
#define RUV_OS_CTIMER_H_INCLUDED

#include "engine/os/ITimer.h"

namespace ruv
{

//! Every timer object shares the one engine clock.
class CTimer : public ITimer
{
public:
	u32 getRealTime() const override;
	u32 getTime() const override;
	void setTime(u32 time) override;
	void stop() override;
	void start() override;
	void setSpeed(f32 speed = 1.0f) override;
	f32 getSpeed() const override;
	bool isStopped() const override;
	void tick() override;
};

} // namespace ruv

#endif
