#ifndef RUV_PS_PSRANDOM_H_INCLUDED
#define RUV_PS_PSRANDOM_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace ps
{

//! The particle system's own generator, so that a restarted effect draws the
//! same numbers: multiplier 48271 modulo 2^31 - 1, split so that 32-bit
//! arithmetic never overflows.
class PSRandom
{
public:
	PSRandom() : State(123456789) {}

	f32 Randf()
	{
		const s32 hi = State / 44488;
		const s32 lo = State % 44488;
		s32 next = 48271 * lo - 3399 * hi;
		if (next < 0)
			next += 2147483647;
		State = next;
		return static_cast<f32>(static_cast<f64>(State) / 2147483647.0);
	}

	s32 State;
};

} // namespace ps
} // namespace ruv

#endif
