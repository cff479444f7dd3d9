#ifndef RUV_PS_IPARTICLESYSTEM_H_INCLUDED
#define RUV_PS_IPARTICLESYSTEM_H_INCLUDED

#include "engine/ps/IParticleContext.h"
#include "engine/ps/PSRandom.h"

namespace ruv
{
namespace ps
{

//! A particle system: its own generator, so that every restart replays the same
//! particles, and the world matrix its emitter follows.
class IParticleSystem : public virtual IParticleContext
{
public:
	IParticleSystem() : Seed(123456789), WorldMatrix(nullptr) {}

	PSRandom* getPRand() override { return &Random; }
	const core::CMatrix4<f32>* getWorldMatrixPtr() const override { return WorldMatrix; }
	void setWorldMatrixPtr(const core::CMatrix4<f32>* m) { WorldMatrix = m; }

	//! Restarts: the seed back in the generator, no particles, time 0, every model
	//! initialised.
	void init();
	//! One step to the time t in seconds; an earlier time restarts first.
	void update(f32 t);

	PSRandom Random;
	s32 Seed;

private:
	const core::CMatrix4<f32>* WorldMatrix;
};

} // namespace ps
} // namespace ruv

#endif
