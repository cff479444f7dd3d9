#include "engine/ps/IParticleSystem.h"

namespace ruv
{
namespace ps
{

void IParticleSystem::init()
{
	Random.State = Seed;
	clearParticles();
	PrevTime = 0;
	Time = 0;
	DeltaTime = 0;
	initGenerationModel();
	initPSizeModel();
	initPColorModel();
	initPEmitterModel();
	initPMotionModel();
	initPForcesModel();
	initPSpinModel();
	initPLifeModel();
	initPRenderDataModel();
}

void IParticleSystem::update(f32 t)
{
	if (t - Time < 0)
		init();
	PrevTime = Time;
	Time = t;
	DeltaTime = Time - PrevTime;

	const u32 firstIndex = static_cast<u32>(generateParticles() - begin());
	SParticle* first = begin() + firstIndex;
	SParticle* last = end();
	initPColor(first, last);
	initPSize(first, last);
	initPPosition(first, last);
	initPForces(first, last);
	initPMotion(first, last);
	initPSpin(first, last);
	initPLife(first, last);
	initPRenderData(first, last);

	applyPColor(begin(), end());
	applyPSize(begin(), end());
	applyPForces(begin(), end());
	applyPMotion(begin(), end());
	applyPSpin(begin(), end());
	applyPLife(begin(), end());
	applyPRenderData(begin(), end());
}

} // namespace ps
} // namespace ruv
