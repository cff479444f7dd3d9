#include "engine/ps/IParticleContext.h"

#include "engine/core/ruvMemory.h"

#include <cstring>

namespace ruv
{
namespace ps
{

IParticleContext::IParticleContext() : Time(0), PrevTime(0), DeltaTime(0), Particles(nullptr), Count(0), Capacity(0) {}

IParticleContext::~IParticleContext() { operator delete[](Particles, EMH_DEFAULT); }

void IParticleContext::registerPParameter(f32& value, const c8* name) { registerPAddress(name, &value); }

void IParticleContext::registerPAddress(const c8* name, void* address)
{
	if (name)
		Parameters.emplace(name, address);
}

void IParticleContext::setParameter(const c8* name, f32 value)
{
	if (f32* p = static_cast<f32*>(getParameter(name)))
		*p = value;
}

void* IParticleContext::getParameter(const c8* name) { return name ? Parameters[name] : nullptr; }

bool IParticleContext::reserveParticles(u32 n)
{
	if (n > PS_MAX_LIVE_PARTICLES)
		n = PS_MAX_LIVE_PARTICLES;
	if (n <= Capacity)
		return true;
	SParticle* grown = static_cast<SParticle*>(operator new[](static_cast<size_t>(n) * sizeof(SParticle), EMH_DEFAULT));
	if (!grown)
		return false;
	if (Count)
		std::memcpy(grown, Particles, static_cast<size_t>(Count) * sizeof(SParticle));
	operator delete[](Particles, EMH_DEFAULT);
	Particles = grown;
	Capacity = n;
	return true;
}

void IParticleContext::resizeParticles(u32 n, const SParticle& fill)
{
	if (n > Capacity)
	{
		// grow geometrically so that a steady birth rate does not copy every step
		u64 want = static_cast<u64>(Capacity) * 2;
		if (want < n)
			want = n;
		if (!reserveParticles(want > PS_MAX_LIVE_PARTICLES ? PS_MAX_LIVE_PARTICLES : static_cast<u32>(want)))
			reserveParticles(n);
		if (n > Capacity)
			n = Capacity;
	}
	for (u32 i = Count; i < n; ++i)
		Particles[i] = fill;
	Count = n;
}

void IParticleContext::eraseParticles(SParticle* first, SParticle* last)
{
	if (first < begin() || last > end() || first >= last)
		return;
	std::memmove(first, last, static_cast<size_t>(end() - last) * sizeof(SParticle));
	Count -= static_cast<u32>(last - first);
}

} // namespace ps
} // namespace ruv
