#ifndef RUV_PS_PFORCES_H_INCLUDED
#define RUV_PS_PFORCES_H_INCLUDED

// The forces of the asset format's particle systems. A force reads its
// parameters where its force node keeps them, through the node's block, so a
// changed node changes the force at the next update.

#include "engine/core/IReferenceCounted.h"
#include "engine/ps/IParticleContext.h"

namespace ruv
{
namespace ps
{

//! Gravity: 0 along the node's Z axis, any other type toward the node.
struct PGravityParams
{
	const core::CMatrix4<f32>* Matrix;
	f32 Strength, Decay;
	s32 Type;
};

struct PWindParams
{
	const core::CMatrix4<f32>* Matrix;
	f32 Strength, Decay, Turbulence, Frequency, Scale;
	s32 Type;
};

//! A rectangle through the node, across its Z axis, width along X and length along Y.
struct PDeflectorParams
{
	const core::CMatrix4<f32>* Matrix;
	f32 Bounce, Variation, Chaos, Friction, InheritVelocity, Width, Length;
};

//! Accelerates the particles.
class PGravity
{
public:
	explicit PGravity(const PGravityParams* params) : Params(params) {}
	void apply(SParticle* first, SParticle* last, IParticleContext& context);

	const PGravityParams* Params;
};

//! Pushes the particles, with random turbulence from the C library.
class PWind
{
public:
	explicit PWind(const PWindParams* params) : Params(params) {}
	void apply(SParticle* first, SParticle* last, IParticleContext& context);

	const PWindParams* Params;
};

//! Bounces the particles that cross the rectangle in this step.
class PDeflector
{
public:
	explicit PDeflector(const PDeflectorParams* params) : Params(params) {}
	void apply(SParticle* first, SParticle* last, IParticleContext& context);

	//! The share of sliding speed kept after a hit.
	static f32 GetFrictionCoefficient(f32 friction, f32 slide, f32 normalSpeed, f32 remaining);

	const PDeflectorParams* Params;
	//! The node's world matrix one update ago.
	core::CMatrix4<f32> Previous;
};

//! Hands a force node's force to a particle system. It holds a reference on
//! the node, whose parameter block it reads, so that the node outlives it.
template <class F>
class PForceProxy : public PForce, public F
{
public:
	template <class P>
	PForceProxy(const P* params, s32 priority, IReferenceCounted* holder) : F(params), Holder(holder)
	{
		OwnerKey = params;
		Priority = priority;
		if (Holder)
			Holder->grab();
	}
	~PForceProxy() override
	{
		if (Holder)
			Holder->drop();
	}
	void apply(SParticle* first, SParticle* last, IParticleContext& context) override
	{
		F::apply(first, last, context);
	}

private:
	PForceProxy(const PForceProxy&) = delete;
	PForceProxy& operator=(const PForceProxy&) = delete;

	IReferenceCounted* Holder;
};

} // namespace ps
} // namespace ruv

#endif
