#ifndef RUV_NODES_CPARTICLEEMITTERS_H_INCLUDED
#define RUV_NODES_CPARTICLEEMITTERS_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/nodes/CParticleEmitterBase.h"

namespace ruv
{
namespace scene
{

//! At most one particle per call, at the origin, however long the pause was.
class CParticlePointEmitter : public CParticleEmitterBase<IParticleEmitter>
{
public:
	CParticlePointEmitter(const core::vector3df& direction, u32 minPPS, u32 maxPPS, video::SColor minColor,
		video::SColor maxColor, u32 minLife, u32 maxLife, s32 maxAngle);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	SParticle Particle;
};

class CParticleBoxEmitter : public CParticleEmitterBase<IParticleBoxEmitter>
{
public:
	CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, u32 minPPS, u32 maxPPS,
		video::SColor minColor, video::SColor maxColor, u32 minLife, u32 maxLife, s32 maxAngle);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	void setBox(const core::aabbox3df& box) override { Box = box; }
	const core::aabbox3df& getBox() const override { return Box; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	core::array<SParticle> Particles;
	core::aabbox3df Box;
};

class CParticleSphereEmitter : public CParticleEmitterBase<IParticleSphereEmitter>
{
public:
	CParticleSphereEmitter(const core::vector3df& center, f32 radius, const core::vector3df& direction, u32 minPPS,
		u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
		s32 maxAngle);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	void setCenter(const core::vector3df& c) override { Center = c; }
	void setRadius(f32 r) override { Radius = r; }
	const core::vector3df& getCenter() const override { return Center; }
	f32 getRadius() const override { return Radius; }

private:
	core::array<SParticle> Particles;
	core::vector3df Center;
	f32 Radius;
};

class CParticleCylinderEmitter : public CParticleEmitterBase<IParticleCylinderEmitter>
{
public:
	CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
		bool outlineOnly, const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	void setCenter(const core::vector3df& c) override { Center = c; }
	void setNormal(const core::vector3df& n) override { Normal = n; }
	void setRadius(f32 r) override { Radius = r; }
	void setLength(f32 l) override { Length = l; }
	void setOutlineOnly(bool o) override { OutlineOnly = o; }
	const core::vector3df& getCenter() const override { return Center; }
	const core::vector3df& getNormal() const override { return Normal; }
	f32 getRadius() const override { return Radius; }
	f32 getLength() const override { return Length; }
	bool getOutlineOnly() const override { return OutlineOnly; }

private:
	core::array<SParticle> Particles;
	core::vector3df Center;
	core::vector3df Normal;
	f32 Radius;
	f32 Length;
	bool OutlineOnly;
};

class CParticleRingEmitter : public CParticleEmitterBase<IParticleRingEmitter>
{
public:
	CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;
	void setCenter(const core::vector3df& c) override { Center = c; }
	void setRadius(f32 r) override { Radius = r; }
	void setRingThickness(f32 t) override { RingThickness = t; }
	const core::vector3df& getCenter() const override { return Center; }
	f32 getRadius() const override { return Radius; }
	f32 getRingThickness() const override { return RingThickness; }

private:
	core::array<SParticle> Particles;
	core::vector3df Center;
	f32 Radius;
	f32 RingThickness;
};

} // namespace scene
} // namespace ruv

#endif
