#ifndef RUV_PS_IPARTICLECONTEXT_H_INCLUDED
#define RUV_PS_IPARTICLECONTEXT_H_INCLUDED

#include "engine/collada/CResImage.h"
#include "engine/core/CMatrix4.h"
#include "engine/ps/SParticle.h"

#include <map>
#include <string>

namespace ruv
{
namespace ps
{

class PForce;
class PSRandom;

//! What every model of a particle system shares: the particles, the clock and
//! the table of named parameters, and every model's operations.
class IParticleContext
{
public:
	IParticleContext();
	virtual ~IParticleContext();

	virtual const void* getRenderData(int key) = 0;
	virtual u32 getRenderBufferSizeNeeded() const = 0;
	virtual void setRenderBuffer(void* buffer, u32 size) = 0;
	virtual PSRandom* getPRand() = 0;
	virtual const core::CMatrix4<f32>* getWorldMatrixPtr() const = 0;

	virtual void initGenerationModel() = 0;
	//! The first particle born in this step.
	virtual SParticle* generateParticles() = 0;

	virtual void initPSizeModel() = 0;
	virtual void initPSize(SParticle* it) = 0;
	virtual void applyPSize(SParticle* it) = 0;
	virtual void initPSize(SParticle* first, SParticle* last) = 0;
	virtual void applyPSize(SParticle* first, SParticle* last) = 0;

	virtual void initPColorModel() = 0;
	virtual void initPColor(SParticle* it) = 0;
	virtual void applyPColor(SParticle* it) = 0;
	virtual void initPColor(SParticle* first, SParticle* last) = 0;
	virtual void applyPColor(SParticle* first, SParticle* last) = 0;

	virtual void initPEmitterModel() = 0;
	//! Whether the emitter has a volume to place new particles in; none, no births.
	virtual bool hasEmitterDomain() const = 0;
	virtual void initPPosition(SParticle* it) = 0;
	virtual void initPPosition(SParticle* first, SParticle* last) = 0;

	virtual void initPMotionModel() = 0;
	virtual void initPMotion(SParticle* it) = 0;
	virtual void initPMotion(SParticle* first, SParticle* last) = 0;
	virtual void applyPMotion(SParticle* it) = 0;
	virtual void applyPMotion(SParticle* first, SParticle* last) = 0;

	//! Takes ownership; the number of forces.
	virtual int addPForce(PForce* force) = 0;
	virtual void removePForce(PForce* force) = 0;
	virtual void removePForce(int index) = 0;
	virtual void initPForcesModel() = 0;
	virtual void initPForces(SParticle* it) = 0;
	virtual void applyPForces(SParticle* it) = 0;
	virtual void initPForces(SParticle* first, SParticle* last) = 0;
	virtual void applyPForces(SParticle* first, SParticle* last) = 0;

	virtual void initPSpinModel() = 0;
	virtual void initPSpin(SParticle* it) = 0;
	virtual void applyPSpin(SParticle* it) = 0;
	virtual void initPSpin(SParticle* first, SParticle* last) = 0;
	virtual void applyPSpin(SParticle* first, SParticle* last) = 0;

	virtual void initPLifeModel() = 0;
	virtual void initPLife(SParticle* it) = 0;
	virtual void applyPLife(SParticle* it) = 0;
	virtual void initPLife(SParticle* first, SParticle* last) = 0;
	virtual void applyPLife(SParticle* first, SParticle* last) = 0;

	virtual void initPRenderDataModel() = 0;
	virtual void initPRenderData(SParticle* it) = 0;
	virtual void applyPRenderData(SParticle* it) = 0;
	virtual void initPRenderData(SParticle* first, SParticle* last) = 0;
	virtual void applyPRenderData(SParticle* first, SParticle* last) = 0;

	// ---- parameters by name

	//! A name already present keeps its first address.
	void registerPParameter(f32& value, const c8* name);
	//! Enters a parameter of another type (integer, vector, pointer, flag, matrix).
	void registerPAddress(const c8* name, void* address);
	//! Writes an f32 at the name's address, when it has one.
	void setParameter(const c8* name, f32 value);
	//! The address registered under the name, or null (an unknown name is entered with none).
	void* getParameter(const c8* name);

	// ---- the particles

	SParticle* begin() { return Particles; }
	SParticle* end() { return Particles + Count; }
	u32 getParticleCount() const { return Count; }
	u32 getParticleCapacity() const { return Capacity; }
	//! Grows the storage to n particles (at most PS_MAX_LIVE_PARTICLES); false when
	//! nothing could be had.
	bool reserveParticles(u32 n);
	//! Sets the count, new slots filled with fill; bounded by what the storage can hold.
	void resizeParticles(u32 n, const SParticle& fill);
	//! Removes [first, last), the tail moved down.
	void eraseParticles(SParticle* first, SParticle* last);
	void clearParticles() { Count = 0; }

	//! The loaded asset image that the animation record parameters point into.
	void setRecordImage(const collada::CResImage& image) { RecordImage = image; }
	const collada::CResImage& getRecordImage() const { return RecordImage; }

	f32 Time;
	f32 PrevTime;
	f32 DeltaTime;

private:
	IParticleContext(const IParticleContext&) = delete;
	IParticleContext& operator=(const IParticleContext&) = delete;

	SParticle* Particles;
	u32 Count;
	u32 Capacity;
	std::map<std::string, void*> Parameters;
	collada::CResImage RecordImage;
};

//! A change of the particles applied on every update. Proxies of force nodes
//! derive from it; the forces model deletes them through the destructor.
class PForce
{
public:
	PForce() : OwnerKey(nullptr), Priority(0) {}
	virtual void apply(SParticle* first, SParticle* last, IParticleContext& context) = 0;
	virtual ~PForce() {}

	//! The force node's parameter block; removal by force compares these.
	const void* OwnerKey;
	s32 Priority;
};

} // namespace ps
} // namespace ruv

#endif
