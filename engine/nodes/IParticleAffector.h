#ifndef RUV_NODES_IPARTICLEAFFECTOR_H_INCLUDED
#define RUV_NODES_IPARTICLEAFFECTOR_H_INCLUDED

#include "engine/nodes/SParticle.h"
#include "engine/xml/IAttributeExchangingObject.h"

namespace ruv
{
namespace scene
{

//! Affector type codes: the position of the type's name in ParticleAffectorTypeNames.
enum E_PARTICLE_AFFECTOR_TYPE
{
	EPAT_NONE = 0,
	EPAT_ATTRACT,
	EPAT_FADE_OUT,
	EPAT_GRAVITY,
	EPAT_ROTATE,
	EPAT_SIZE,
	EPAT_SPIN,
	EPAT_COUNT
};

//! "None" ... "Spin", then null.
extern const c8* const ParticleAffectorTypeNames[];

//! Changes the particles of a node once per tick; may be shared by several nodes.
class IParticleAffector : public virtual io::IAttributeExchangingObject
{
public:
	using io::IAttributeExchangingObject::deserializeAttributes;

	IParticleAffector() : Enabled(true) {}

	virtual void affect(u32 now, SParticle* particles, u32 count) = 0;
	virtual void setEnabled(bool enabled) { Enabled = enabled; }
	virtual bool getEnabled() const { return Enabled; }
	//! Reads the settings from startIndex on; the index after the last attribute read.
	virtual s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
		io::SAttributeReadWriteOptions* options = nullptr)
	{
		return 0;
	}
	virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
	bool Enabled;
};

class IParticleAttractionAffector : public IParticleAffector
{
public:
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ATTRACT; }
	virtual void setPoint(const core::vector3df& point) = 0;
	virtual void setAttract(bool attract) = 0;
	virtual void setAffectX(bool affect) = 0;
	virtual void setAffectY(bool affect) = 0;
	virtual void setAffectZ(bool affect) = 0;
	virtual const core::vector3df& getPoint() const = 0;
	virtual bool getAttract() const = 0;
	virtual bool getAffectX() const = 0;
	virtual bool getAffectY() const = 0;
	virtual bool getAffectZ() const = 0;
};

class IParticleFadeOutAffector : public IParticleAffector
{
public:
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }
	virtual void setTargetColor(const video::SColor& targetColor) = 0;
	virtual void setFadeOutTime(f32 fadeOutTime) = 0;
	virtual const video::SColor& getTargetColor() const = 0;
	virtual f32 getFadeOutTime() const = 0;
};

class IParticleGravityAffector : public IParticleAffector
{
public:
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }
	virtual void setTimeForceLost(f32 timeForceLost) = 0;
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual f32 getTimeForceLost() const = 0;
	virtual const core::vector3df& getGravity() const = 0;
};

class IParticleRotationAffector : public IParticleAffector
{
public:
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ROTATE; }
	virtual void setPivotPoint(const core::vector3df& point) = 0;
	virtual void setSpeed(const core::vector3df& speed) = 0;
	virtual const core::vector3df& getPivotPoint() const = 0;
	virtual const core::vector3df& getSpeed() const = 0;
};

class IParticleSizeAffector : public IParticleAffector
{
public:
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }
	virtual void setTargetSize(f32 size) = 0;
	virtual void setVariation(f32 percent) = 0;
	virtual void setGrowForTime(f32 ms) = 0;
	virtual void setFadeForTime(f32 ms) = 0;
	virtual f32 getTargetSize() const = 0;
	virtual f32 getVariation() const = 0;
	virtual f32 getGrowForTime() const = 0;
	virtual f32 getFadeForTime() const = 0;
};

class IParticleSpinAffector : public IParticleAffector
{
public:
	E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }
	virtual void setSpinTime(f32 ms) = 0;
	virtual void setVariation(f32 percent) = 0;
	virtual f32 getSpinTime() const = 0;
	virtual f32 getVariation() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
