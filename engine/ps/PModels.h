#ifndef RUV_PS_PMODELS_H_INCLUDED
#define RUV_PS_PMODELS_H_INCLUDED

// The models a particle system is assembled from; each works on the shared
// context and registers its settings there by name.

#include "engine/core/ruvArray.h"
#include "engine/ps/IParticleContext.h"

namespace ruv
{
namespace collada
{
struct SAnimation;
} // namespace collada
namespace animation_track
{
class CAnimationTrackEx;
} // namespace animation_track

namespace ps
{

class PDomain;

class PGenerationModel : public virtual IParticleContext
{
public:
	PGenerationModel();

	void initGenerationModel() override;
	SParticle* generateParticles() override;

	f32 BirthRate;
	//! 0: no bound (beyond the live limit); a negative count is taken as 0.
	s32 MaxParticles;
	//! The fraction of a birth left from the last step.
	f32 Carry;
};

class PSizeModel : public virtual IParticleContext
{
public:
	PSizeModel();

	void initPSizeModel() override {}
	void initPSize(SParticle* it) override { initPSize(it, it + 1); }
	void applyPSize(SParticle* it) override { applyPSize(it, it + 1); }
	void initPSize(SParticle* first, SParticle* last) override;
	void applyPSize(SParticle* first, SParticle* last) override;

	f32 TargetSize, SizeVariation, SizeGrowthTime, SizeFadeTime;
};

//! Texture-transform and diffuse-colour animation of each particle.
class PColorModel : public virtual IParticleContext
{
public:
	PColorModel();

	void initPColorModel() override {}
	void initPColor(SParticle* it) override { initPColor(it, it + 1); }
	void applyPColor(SParticle* it) override { applyPColor(it, it + 1); }
	void initPColor(SParticle* first, SParticle* last) override;
	void applyPColor(SParticle* first, SParticle* last) override;

	//! The handler that samples DiffuseColorTrack.
	void setDiffuseColorHandler(const animation_track::CAnimationTrackEx* handler) { DiffuseColorHandler = handler; }

	const collada::SAnimation* TextureTransformTrack;
	const collada::SAnimation* DiffuseColorTrack;
	s32 AnimKeyMappingType;
	f32 AnimOffset, AnimOffsetVariation, AnimLength, AnimLengthVariation, AnimScaleMultiplier,
		AnimScaleMultiplierVariation;

private:
	//! The five values of the texture transform at the time, into the particle's matrix.
	void sampleTextureTransform(SParticle& p, s32 timeMs) const;

	const animation_track::CAnimationTrackEx* DiffuseColorHandler;
};

class PEmitterModel : public virtual IParticleContext
{
public:
	PEmitterModel();
	~PEmitterModel() override;

	void initPEmitterModel() override;
	bool hasEmitterDomain() const override { return Domain != nullptr; }
	void initPPosition(SParticle* it) override { initPPosition(it, it + 1); }
	void initPPosition(SParticle* first, SParticle* last) override;

	PDomain* getDomain() const { return Domain; }

	//! 0 box, 1 sphere, 2 cylinder.
	s32 EmitterType;
	f32 RadiusLength, Width, Height;

private:
	PDomain* Domain;
};

class PMotionModel : public virtual IParticleContext
{
public:
	PMotionModel();

	void initPMotionModel() override {}
	void initPMotion(SParticle* it) override { initPMotion(it, it + 1); }
	void initPMotion(SParticle* first, SParticle* last) override;
	void applyPMotion(SParticle* it) override { applyPMotion(it, it + 1); }
	void applyPMotion(SParticle* first, SParticle* last) override;

	//! (0, 0, 0): a random direction for each particle.
	core::vector3df Direction;
	f32 DirectionVariation, Speed, SpeedVariation;
};

class PForcesModel : public virtual IParticleContext
{
public:
	PForcesModel();
	~PForcesModel() override;

	int addPForce(PForce* force) override;
	void removePForce(PForce* force) override;
	void removePForce(int index) override;
	void initPForcesModel() override;
	void initPForces(SParticle*) override {}
	void applyPForces(SParticle*) override {}
	void initPForces(SParticle*, SParticle*) override {}
	void applyPForces(SParticle* first, SParticle* last) override;

	u32 getForceCount() const { return Forces.size(); }

private:
	void sortForces();

	core::array<PForce*> Forces;
	bool NeedsSorting;
};

//! Registers the spin settings; nothing turns the particles.
class PSpinModel : public virtual IParticleContext
{
public:
	PSpinModel();

	void initPSpinModel() override {}
	void initPSpin(SParticle*) override {}
	void applyPSpin(SParticle*) override {}
	void initPSpin(SParticle*, SParticle*) override {}
	void applyPSpin(SParticle*, SParticle*) override {}

	f32 SpinTime, SpinVariation, SpinPhase, SpinPhaseVariation;
	core::vector3df SpinAxis;
};

class PLifeModel : public virtual IParticleContext
{
public:
	PLifeModel();

	void initPLifeModel() override {}
	void initPLife(SParticle* it) override { initPLife(it, it + 1); }
	void applyPLife(SParticle* it) override { applyPLife(it, it + 1); }
	void initPLife(SParticle* first, SParticle* last) override;
	void applyPLife(SParticle* first, SParticle* last) override;

	//! Mean life and its absolute spread, in seconds.
	f32 Life, LifeVariation;
};

//! Whether a particle dies in a step: aged past its life, or before its birth.
struct AgeNKillCheck
{
	explicit AgeNKillCheck(f32 dt) : DeltaTime(dt) {}
	bool operator()(SParticle& p) const
	{
		p.age += DeltaTime;
		return p.age >= p.life || p.age < 0;
	}
	f32 DeltaTime;
};

} // namespace ps
} // namespace ruv

#endif
