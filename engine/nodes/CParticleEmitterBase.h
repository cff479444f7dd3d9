#ifndef RUV_NODES_CPARTICLEEMITTERBASE_H_INCLUDED
#define RUV_NODES_CPARTICLEEMITTERBASE_H_INCLUDED

#include "engine/nodes/IParticleEmitter.h"

namespace ruv
{
namespace scene
{

//! The settings every emitter has and the emission rules they share.
struct SParticleEmitterCore
{
	SParticleEmitterCore(const core::vector3df& direction, u32 minPPS, u32 maxPPS, video::SColor minColor,
		video::SColor maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
		: Direction(direction), MinParticlesPerSecond(minPPS), MaxParticlesPerSecond(maxPPS),
		  MinStartColor(minColor), MaxStartColor(maxColor), MinLifeTime(minLife), MaxLifeTime(maxLife), Time(0),
		  MaxAngleDegrees(maxAngle)
	{
	}

	//! Adds the call's time and draws this call's rate: false while the accumulated time
	//! has not passed the interval.
	bool isDue(u32 timeSinceLastCall);
	//! After isDue: the particles due, capped, with the surplus time dropped.
	u32 takeCount();
	//! Fills every field from position and the settings; the random draws of the turn,
	//! the life time and the colour, in that order.
	void initParticle(SParticle& p, const core::vector3df& position, const core::vector3df& startVector,
		u32 now) const;

	//! The point and box emitters' attributes after "Box".
	void serialize(io::IAttributes* out) const;
	//! Reads and repairs them; the index of "MaxAngleDegrees" (-1 without it).
	s32 deserialize(io::IAttributes* in);

	core::vector3df Direction;
	u32 MinParticlesPerSecond;
	u32 MaxParticlesPerSecond;
	video::SColor MinStartColor;
	video::SColor MaxStartColor;
	u32 MinLifeTime;
	u32 MaxLifeTime;
	//! milliseconds since the last emission
	u32 Time;
	s32 MaxAngleDegrees;
	//! the rate isDue drew, for takeCount
	f32 Interval = 0.f;
};

//! Turns (a, b) by degrees: (a·cos − b·sin, a·sin + b·cos), the sine and cosine taken in
//! double precision and used as floats.
void turnParticleVector(f32& a, f32& b, f64 degrees);

//! The settings' setters and getters over an emitter interface.
template <class Interface>
class CParticleEmitterBase : public Interface
{
public:
	CParticleEmitterBase(const core::vector3df& direction, u32 minPPS, u32 maxPPS, video::SColor minColor,
		video::SColor maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
		: Core(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle)
	{
	}

	void setDirection(const core::vector3df& d) override { Core.Direction = d; }
	void setMinParticlesPerSecond(u32 v) override { Core.MinParticlesPerSecond = v; }
	void setMaxParticlesPerSecond(u32 v) override { Core.MaxParticlesPerSecond = v; }
	void setMinStartColor(const video::SColor& c) override { Core.MinStartColor = c; }
	void setMaxStartColor(const video::SColor& c) override { Core.MaxStartColor = c; }
	const core::vector3df& getDirection() const override { return Core.Direction; }
	u32 getMinParticlesPerSecond() const override { return Core.MinParticlesPerSecond; }
	u32 getMaxParticlesPerSecond() const override { return Core.MaxParticlesPerSecond; }
	const video::SColor& getMinStartColor() const override { return Core.MinStartColor; }
	const video::SColor& getMaxStartColor() const override { return Core.MaxStartColor; }
	u32 getMinLifeTime() const override { return Core.MinLifeTime; }
	u32 getMaxLifeTime() const override { return Core.MaxLifeTime; }
	s32 getMaxAngleDegrees() const override { return Core.MaxAngleDegrees; }

protected:
	SParticleEmitterCore Core;
};

} // namespace scene
} // namespace ruv

#endif
