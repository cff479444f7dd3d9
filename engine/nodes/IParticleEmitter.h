#ifndef RUV_NODES_IPARTICLEEMITTER_H_INCLUDED
#define RUV_NODES_IPARTICLEEMITTER_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/nodes/SParticle.h"
#include "engine/xml/IAttributeExchangingObject.h"

namespace ruv
{
namespace scene
{

//! Emitter type codes: the position of the type's name in ParticleEmitterTypeNames.
enum E_PARTICLE_EMITTER_TYPE
{
	EPET_POINT = 0,
	EPET_ANIMATED_MESH,
	EPET_BOX,
	EPET_CYLINDER,
	EPET_MESH,
	EPET_RING,
	EPET_SPHERE,
	EPET_COUNT
};

//! "Point" ... "Sphere", then null.
extern const c8* const ParticleEmitterTypeNames[];

//! Makes the new particles of a particle system node, in the node's space.
class IParticleEmitter : public virtual io::IAttributeExchangingObject
{
public:
	using io::IAttributeExchangingObject::deserializeAttributes;

	//! The particles born since the last call: their count, and in outArray the first of
	//! them (the emitter's storage, valid until the next call).
	virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

	virtual void setDirection(const core::vector3df& newDirection) = 0;
	virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
	virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
	virtual void setMinStartColor(const video::SColor& color) = 0;
	virtual void setMaxStartColor(const video::SColor& color) = 0;
	virtual const core::vector3df& getDirection() const = 0;
	virtual u32 getMinParticlesPerSecond() const = 0;
	virtual u32 getMaxParticlesPerSecond() const = 0;
	virtual const video::SColor& getMinStartColor() const = 0;
	virtual const video::SColor& getMaxStartColor() const = 0;

	//! Reads the settings from startIndex on; the index of the last attribute read.
	virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr)
	{
		return 0;
	}

	virtual E_PARTICLE_EMITTER_TYPE getType() const { return EPET_POINT; }

	// Settings without setters; the node's copy reads them back.
	virtual u32 getMinLifeTime() const = 0;
	virtual u32 getMaxLifeTime() const = 0;
	virtual s32 getMaxAngleDegrees() const = 0;
};

class IParticleBoxEmitter : public IParticleEmitter
{
public:
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }
	virtual void setBox(const core::aabbox3df& box) = 0;
	virtual const core::aabbox3df& getBox() const = 0;
};

class IParticleCylinderEmitter : public IParticleEmitter
{
public:
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_CYLINDER; }
	virtual void setCenter(const core::vector3df& center) = 0;
	virtual void setNormal(const core::vector3df& normal) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual void setLength(f32 length) = 0;
	virtual void setOutlineOnly(bool outlineOnly) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual const core::vector3df& getNormal() const = 0;
	virtual f32 getRadius() const = 0;
	virtual f32 getLength() const = 0;
	virtual bool getOutlineOnly() const = 0;
};

class IParticleRingEmitter : public IParticleEmitter
{
public:
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_RING; }
	virtual void setCenter(const core::vector3df& center) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual void setRingThickness(f32 thickness) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual f32 getRadius() const = 0;
	virtual f32 getRingThickness() const = 0;
};

class IParticleSphereEmitter : public IParticleEmitter
{
public:
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_SPHERE; }
	virtual void setCenter(const core::vector3df& center) = 0;
	virtual void setRadius(f32 radius) = 0;
	virtual const core::vector3df& getCenter() const = 0;
	virtual f32 getRadius() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
