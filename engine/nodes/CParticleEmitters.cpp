#include "engine/nodes/CParticleEmitters.h"

#include "engine/os/os.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh", "Ring", "Sphere",
	nullptr};

namespace
{

const f64 DEGTORAD64 = 0.017453292519943295;

u32 rnd()
{
	return (u32)os::Randomizer::rand();
}

// A random remainder of a float edge; a zero edge gives offset 0, not the NaN of fmod.
f32 randomWithin(f32 edge)
{
	if (edge == 0.f)
		return 0.f;
	return std::fmod((f32)os::Randomizer::rand(), edge);
}

} // namespace

void turnParticleVector(f32& a, f32& b, f64 degrees)
{
	const f64 r = degrees * DEGTORAD64;
	const f32 c = (f32)std::cos(r);
	const f32 s = (f32)std::sin(r);
	const f32 na = a * c - b * s;
	const f32 nb = a * s + b * c;
	a = na;
	b = nb;
}

bool SParticleEmitterCore::isDue(u32 timeSinceLastCall)
{
	Time += timeSinceLastCall;
	f32 rate = (f32)MinParticlesPerSecond;
	if (MinParticlesPerSecond != MaxParticlesPerSecond)
		rate += (f32)(rnd() % (MaxParticlesPerSecond - MinParticlesPerSecond));
	// a rate of 0 is an endless interval
	if (rate == 0.f)
		return false;
	Interval = 1000.f / rate;
	return (f32)Time > Interval;
}

u32 SParticleEmitterCore::takeCount()
{
	const f32 due = (f32)Time / Interval + 0.5f;
	Time = 0;
	// capped before the conversion, in 64 bits: a long pause or a high rate would
	// overflow u32, and twice a huge maximum rate wraps
	u64 cap = 2ull * MaxParticlesPerSecond;
	if (cap > MAX_PARTICLES)
		cap = MAX_PARTICLES;
	if (!(due < (f32)cap))
		return (u32)cap;
	return (u32)due;
}

void SParticleEmitterCore::initParticle(SParticle& p, const core::vector3df& position,
	const core::vector3df& startVector, u32 now) const
{
	p.position = position;
	core::vector3df v = startVector;
	if (MaxAngleDegrees != 0)
	{
		// in 64 bits: 2A overflows for large angles and is 0 for A = -2^31
		const s64 a = MaxAngleDegrees;
		const s64 twoA = 2 * a;
		turnParticleVector(v.X, v.Y, (f64)((s64)rnd() % twoA - a));
		turnParticleVector(v.Y, v.Z, (f64)((s64)rnd() % twoA - a));
		turnParticleVector(v.X, v.Z, (f64)((s64)rnd() % twoA - a));
	}
	p.velocity = v;
	p.startVelocity = v;
	p.birthTime = now;
	if (MinLifeTime == MaxLifeTime)
		p.deathTime = now + MaxLifeTime;
	else
		p.deathTime = now + MinLifeTime + rnd() % (MaxLifeTime - MinLifeTime);
	const u32 k = rnd() % 100;
	p.color = MinStartColor.getInterpolated(MaxStartColor, (f32)k / 100.f);
	p.startColor = p.color;
	p.size = 0.f;
	p.sizeVariation = 0.f;
	p.spinAngle = 0.f;
	p.spinVariation = 0.f;
}

void SParticleEmitterCore::serialize(io::IAttributes* out) const
{
	out->addVector3d("Direction", Direction);
	out->addInt("MinParticlesPerSecond", (s32)MinParticlesPerSecond);
	out->addInt("MaxParticlesPerSecond", (s32)MaxParticlesPerSecond);
	out->addColor("MinStartColor", MinStartColor);
	out->addColor("MaxStartColor", MaxStartColor);
	out->addInt("MinLifeTime", (s32)MinLifeTime);
	out->addInt("MaxLifeTime", (s32)MaxLifeTime);
	out->addInt("MaxAngleDegrees", MaxAngleDegrees);
}

s32 SParticleEmitterCore::deserialize(io::IAttributes* in)
{
	Direction = in->getAttributeAsVector3d("Direction");
	if (Direction.getLength() == 0.f)
		Direction.set(0.f, 0.01f, 0.f);
	MinParticlesPerSecond = (u32)in->getAttributeAsInt("MinParticlesPerSecond");
	MaxParticlesPerSecond = (u32)in->getAttributeAsInt("MaxParticlesPerSecond");
	if (MinParticlesPerSecond == 0)
		MinParticlesPerSecond = 1;
	if (MaxParticlesPerSecond == 0)
		MaxParticlesPerSecond = 1;
	if (MaxParticlesPerSecond > 200)
		MaxParticlesPerSecond = 200;
	if (MinParticlesPerSecond > MaxParticlesPerSecond)
		MinParticlesPerSecond = MaxParticlesPerSecond;
	MinStartColor = in->getAttributeAsColor("MinStartColor");
	MaxStartColor = in->getAttributeAsColor("MaxStartColor");
	MinLifeTime = (u32)in->getAttributeAsInt("MinLifeTime");
	MaxLifeTime = (u32)in->getAttributeAsInt("MaxLifeTime");
	MaxAngleDegrees = in->getAttributeAsInt("MaxAngleDegrees");
	if (MaxLifeTime < MinLifeTime)
		MaxLifeTime = MinLifeTime;
	return in->findAttribute("MaxAngleDegrees");
}

// --- point

CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, u32 minPPS, u32 maxPPS,
	video::SColor minColor, video::SColor maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle), Particle()
{
}

s32 CParticlePointEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	Core.Time = 0;
	Core.initParticle(Particle, Particle.position, Core.Direction, now);
	outArray = &Particle;
	return 1;
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	Core.serialize(out);
}

s32 CParticlePointEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	return Core.deserialize(in);
}

// --- box

CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, u32 minPPS,
	u32 maxPPS, video::SColor minColor, video::SColor maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle), Box(box)
{
}

s32 CParticleBoxEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	const u32 count = Core.takeCount();
	Particles.set_used(0);
	const core::vector3df extent = Box.maxCorner - Box.minCorner;
	for (u32 i = 0; i < count; ++i)
	{
		core::vector3df pos;
		pos.X = Box.minCorner.X + randomWithin(extent.X);
		pos.Y = Box.minCorner.Y + randomWithin(extent.Y);
		pos.Z = Box.minCorner.Z + randomWithin(extent.Z);
		SParticle p;
		Core.initParticle(p, pos, Core.Direction, now);
		Particles.push_back(p);
	}
	outArray = Particles.pointer();
	return (s32)Particles.size();
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addVector3d("Box", (Box.maxCorner - Box.minCorner) * 0.5f);
	Core.serialize(out);
}

s32 CParticleBoxEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	core::vector3df v = in->getAttributeAsVector3d("Box");
	// written so that NaN also becomes 1
	if (!(v.X > 0.f))
		v.X = 1.f;
	if (!(v.Y > 0.f))
		v.Y = 1.f;
	if (!(v.Z > 0.f))
		v.Z = 1.f;
	Box = core::aabbox3df(-v, v);
	return Core.deserialize(in);
}

// --- sphere

CParticleSphereEmitter::CParticleSphereEmitter(const core::vector3df& center, f32 radius,
	const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
	const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle),
	  Center(center), Radius(radius)
{
}

s32 CParticleSphereEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	const u32 count = Core.takeCount();
	Particles.set_used(0);
	for (u32 i = 0; i < count; ++i)
	{
		const f32 d = randomWithin(Radius * 1000.f) * 0.001f;
		core::vector3df o(d, d, d);
		turnParticleVector(o.X, o.Y, (f64)(rnd() % 360));
		turnParticleVector(o.Y, o.Z, (f64)(rnd() % 360));
		turnParticleVector(o.X, o.Z, (f64)(rnd() % 360));
		SParticle p;
		Core.initParticle(p, Center + o, Core.Direction, now);
		Particles.push_back(p);
	}
	outArray = Particles.pointer();
	return (s32)Particles.size();
}

// --- cylinder

CParticleCylinderEmitter::CParticleCylinderEmitter(const core::vector3df& center, f32 radius,
	const core::vector3df& normal, f32 length, bool outlineOnly, const core::vector3df& direction, u32 minPPS,
	u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
	s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle),
	  Center(center), Normal(normal), Radius(radius), Length(length), OutlineOnly(outlineOnly)
{
}

s32 CParticleCylinderEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	const u32 count = Core.takeCount();
	Particles.set_used(0);
	for (u32 i = 0; i < count; ++i)
	{
		const f32 d = OutlineOnly ? Radius : randomWithin(Radius * 1000.f) * 0.001f;
		core::vector3df o(d, 0.f, d);
		turnParticleVector(o.X, o.Z, (f64)(rnd() % 360));
		const f32 h = randomWithin(Length * 1000.f) * 0.001f;
		SParticle p;
		Core.initParticle(p, Center + o + Normal * h, Core.Direction, now);
		Particles.push_back(p);
	}
	outArray = Particles.pointer();
	return (s32)Particles.size();
}

// --- ring

CParticleRingEmitter::CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
	const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
	const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle)
	: CParticleEmitterBase(direction, minPPS, maxPPS, minColor, maxColor, minLife, maxLife, maxAngle),
	  Center(center), Radius(radius), RingThickness(ringThickness)
{
}

s32 CParticleRingEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
	if (!Core.isDue(timeSinceLastCall))
		return 0;
	const u32 count = Core.takeCount();
	Particles.set_used(0);
	for (u32 i = 0; i < count; ++i)
	{
		f32 d = randomWithin(RingThickness * 0.5f * 1000.f) * 0.001f;
		if (rnd() & 1)
			d = -d;
		const f32 r = Radius + d;
		core::vector3df o(r, 0.f, r);
		const f32 tenths = (f32)(rnd() % 3600) * 0.1f;
		turnParticleVector(o.X, o.Z, (f64)tenths);
		SParticle p;
		Core.initParticle(p, Center + o, Core.Direction, now);
		Particles.push_back(p);
	}
	outArray = Particles.pointer();
	return (s32)Particles.size();
}

} // namespace scene
} // namespace ruv
