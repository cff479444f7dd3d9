#ifndef RUV_OS_ITIMER_H_INCLUDED
#define RUV_OS_ITIMER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{

//! The device's clock.
class ITimer : public virtual IReferenceCounted
{
public:
	virtual ~ITimer() {}

	//! Milliseconds of the system clock.
	virtual u32 getRealTime() const = 0;
	//! Virtual milliseconds, constant between two ticks.
	virtual u32 getTime() const = 0;
	virtual void setTime(u32 time) = 0;
	virtual void stop() = 0;
	virtual void start() = 0;
	virtual void setSpeed(f32 speed = 1.0f) = 0;
	virtual f32 getSpeed() const = 0;
	virtual bool isStopped() const = 0;
	virtual void tick() = 0;
};

} // namespace ruv

#endif
