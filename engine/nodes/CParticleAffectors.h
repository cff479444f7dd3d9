#ifndef RUV_NODES_CPARTICLEAFFECTORS_H_INCLUDED
#define RUV_NODES_CPARTICLEAFFECTORS_H_INCLUDED

#include "engine/nodes/IParticleAffector.h"

namespace ruv
{
namespace scene
{

//! Moves particles toward (or away from) a point at a speed in units per second.
class CParticleAttractionAffector : public IParticleAttractionAffector
{
public:
	CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract, bool affectX, bool affectY,
		bool affectZ);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setPoint(const core::vector3df& p) override { Point = p; }
	void setAttract(bool a) override { Attract = a; }
	void setAffectX(bool a) override { AffectX = a; }
	void setAffectY(bool a) override { AffectY = a; }
	void setAffectZ(bool a) override { AffectZ = a; }
	const core::vector3df& getPoint() const override { return Point; }
	bool getAttract() const override { return Attract; }
	bool getAffectX() const override { return AffectX; }
	bool getAffectY() const override { return AffectY; }
	bool getAffectZ() const override { return AffectZ; }
	void setSpeed(f32 s) { Speed = s; }
	f32 getSpeed() const { return Speed; }

private:
	core::vector3df Point;
	f32 Speed;
	bool AffectX, AffectY, AffectZ, Attract;
	u32 LastTime;
};

//! Blends the colour from the start colour to a target over the last milliseconds of life.
class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
	CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setTargetColor(const video::SColor& c) override { TargetColor = c; }
	void setFadeOutTime(f32 t) override { FadeOutTime = t; }
	const video::SColor& getTargetColor() const override { return TargetColor; }
	f32 getFadeOutTime() const override { return FadeOutTime; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	video::SColor TargetColor;
	f32 FadeOutTime;
};

//! Turns the velocity from the start velocity to the gravity vector over a time.
class CParticleGravityAffector : public IParticleGravityAffector
{
public:
	CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setTimeForceLost(f32 t) override { TimeForceLost = t; }
	void setGravity(const core::vector3df& g) override { Gravity = g; }
	f32 getTimeForceLost() const override { return TimeForceLost; }
	const core::vector3df& getGravity() const override { return Gravity; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	f32 TimeForceLost;
	core::vector3df Gravity;
};

//! Turns positions about a pivot, in degrees per second about each axis.
class CParticleRotationAffector : public IParticleRotationAffector
{
public:
	CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setPivotPoint(const core::vector3df& p) override { PivotPoint = p; }
	void setSpeed(const core::vector3df& s) override { Speed = s; }
	const core::vector3df& getPivotPoint() const override { return PivotPoint; }
	const core::vector3df& getSpeed() const override { return Speed; }

private:
	core::vector3df PivotPoint;
	core::vector3df Speed;
	u32 LastTime;
};

//! Gives each particle a drawn size: the target less a variation, grown in and faded out.
class CParticleSizeAffector : public IParticleSizeAffector
{
public:
	CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setTargetSize(f32 v) override { TargetSize = v; }
	void setVariation(f32 v) override { Variation = v; }
	void setGrowForTime(f32 v) override { GrowForTime = v; }
	void setFadeForTime(f32 v) override { FadeForTime = v; }
	f32 getTargetSize() const override { return TargetSize; }
	f32 getVariation() const override { return Variation; }
	f32 getGrowForTime() const override { return GrowForTime; }
	f32 getFadeForTime() const override { return FadeForTime; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	f32 TargetSize;
	f32 Variation;
	f32 GrowForTime;
	f32 FadeForTime;
};

//! Turns each drawn quad once per (varied) spin time.
class CParticleSpinAffector : public IParticleSpinAffector
{
public:
	CParticleSpinAffector(u32 spinTime, f32 variation);

	void affect(u32 now, SParticle* particles, u32 count) override;
	void setSpinTime(f32 ms) override;
	void setVariation(f32 v) override { Variation = v; }
	f32 getSpinTime() const override { return (f32)SpinTime; }
	f32 getVariation() const override { return Variation; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	u32 SpinTime;
	f32 Variation;
};

} // namespace scene
} // namespace ruv

#endif
