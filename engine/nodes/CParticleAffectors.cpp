#include "engine/nodes/CParticleAffectors.h"

#include "engine/os/os.h"
#include "engine/xml/IAttributes.h"

#include <cmath>
#include <cstring>

namespace ruv
{
namespace scene
{

const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity", "Rotate", "Size", "Spin",
	nullptr};

namespace
{

// Float to integer conversions of values a file or a setter can give: saturated, with
// NaN and negatives at 0, so that no conversion leaves the integer's range.
u32 saturateU32(f32 v)
{
	if (!(v > 0.f))
		return 0;
	if (v >= 4294967296.f)
		return 0xFFFFFFFFu;
	return (u32)v;
}

s32 saturateS32(f32 v)
{
	if (!(v > 0.f))
		return 0;
	if (v >= 2147483648.f)
		return 0x7FFFFFFF;
	return (s32)v;
}

f32 clamp01(f32 v)
{
	return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// The percentage picked at birth: 0 up to just below variation, in steps of 0.01.
f32 pickVariation(f32 variation)
{
	if (!(variation > 0.f))
		return 0.f;
	const u32 n = saturateU32(variation * 100.f);
	if (n == 0)
		return 0.f;
	return (f32)((u32)os::Randomizer::rand() % n) / 100.f;
}

bool nameAt(io::IAttributes* in, s32 index, const c8* name)
{
	if (index < 0 || index >= in->getAttributeCount())
		return false;
	const c8* n = in->getAttributeName(index);
	return n && std::strcmp(n, name) == 0;
}

// The clock of the attraction and rotation affectors: false on the first call.
bool advanceClock(u32& lastTime, u32 now, f32& seconds)
{
	if (lastTime == 0)
	{
		lastTime = now;
		return false;
	}
	seconds = (f32)(now - lastTime) / 1000.f;
	lastTime = now;
	return true;
}

// a' = cos·da − sign·sin·db + ca, b' = cos·db + sign·sin·da + cb, both from the old values.
void turnAbout(f32& a, f32& b, f32 ca, f32 cb, f32 speedDegrees, f32 seconds, f32 sign)
{
	const f64 r = (f64)(seconds * speedDegrees) * 0.017453292519943295;
	const f32 c = (f32)std::cos(r);
	const f32 s = (f32)std::sin(r);
	const f32 da = a - ca;
	const f32 db = b - cb;
	a = c * da - sign * s * db + ca;
	b = c * db + sign * s * da + cb;
}

} // namespace

// --- attraction

CParticleAttractionAffector::CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
	bool affectX, bool affectY, bool affectZ)
	: Point(point), Speed(speed), AffectX(affectX), AffectY(affectY), AffectZ(affectZ), Attract(attract),
	  LastTime(0)
{
}

void CParticleAttractionAffector::affect(u32 now, SParticle* particles, u32 count)
{
	f32 dt = 0.f;
	if (!advanceClock(LastTime, now, dt) || !Enabled || count == 0)
		return;
	f32 step = dt * Speed;
	if (!Attract)
		step = -step;
	for (u32 i = 0; i < count; ++i)
	{
		core::vector3df& p = particles[i].position;
		core::vector3df d = Point - p;
		const f32 len = d.getLength();
		if (len != 0.f)
			d /= len;
		if (AffectX)
			p.X += d.X * step;
		if (AffectY)
			p.Y += d.Y * step;
		if (AffectZ)
			p.Z += d.Z * step;
	}
}

// --- fade-out

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
	: TargetColor(targetColor), FadeOutTime(fadeOutTime ? (f32)fadeOutTime : 1.f)
{
}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particles[i];
		const f32 left = (f32)(p.deathTime - now);
		if (left < FadeOutTime)
			p.color = p.startColor.getInterpolated(TargetColor, clamp01(left / FadeOutTime));
	}
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addColor("TargetColor", TargetColor);
	out->addFloat("FadeOutTime", FadeOutTime);
}

s32 CParticleFadeOutAffector::deserializeAttributes(s32 i, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!nameAt(in, i, "TargetColor"))
		return i;
	TargetColor = in->getAttributeAsColor(i++);
	if (!nameAt(in, i, "FadeOutTime"))
		return i;
	FadeOutTime = in->getAttributeAsFloat(i++);
	return i;
}

// --- gravity

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
	: TimeForceLost((f32)timeForceLost), Gravity(gravity)
{
}

void CParticleGravityAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particles[i];
		// no time to lose the start velocity in (0, negative, NaN): gravity at once
		const f32 f = TimeForceLost > 0.f ? clamp01((f32)(now - p.birthTime) / TimeForceLost) : 1.f;
		p.velocity = p.startVelocity * (1.f - f) + Gravity * f;
	}
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addVector3d("Gravity", Gravity);
	out->addFloat("TimeForceLost", TimeForceLost);
}

s32 CParticleGravityAffector::deserializeAttributes(s32 i, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!nameAt(in, i, "Gravity"))
		return i;
	Gravity = in->getAttributeAsVector3d(i++);
	if (!nameAt(in, i, "TimeForceLost"))
		return i;
	TimeForceLost = in->getAttributeAsFloat(i++);
	return i;
}

// --- rotation

CParticleRotationAffector::CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
	: PivotPoint(pivotPoint), Speed(speed), LastTime(0)
{
}

void CParticleRotationAffector::affect(u32 now, SParticle* particles, u32 count)
{
	f32 dt = 0.f;
	if (!advanceClock(LastTime, now, dt) || !Enabled || count == 0)
		return;
	const core::vector3df& c = PivotPoint;
	for (u32 i = 0; i < count; ++i)
	{
		core::vector3df& p = particles[i].position;
		// about X: z' = cos·dz + sin·dy, y' = cos·dy − sin·dz
		if (Speed.X != 0.f)
			turnAbout(p.Z, p.Y, c.Z, c.Y, Speed.X, dt, -1.f);
		// about Y: x' = cos·dx − sin·dz, z' = cos·dz + sin·dx
		if (Speed.Y != 0.f)
			turnAbout(p.X, p.Z, c.X, c.Z, Speed.Y, dt, 1.f);
		// about Z: x' = cos·dx − sin·dy, y' = cos·dy + sin·dx
		if (Speed.Z != 0.f)
			turnAbout(p.X, p.Y, c.X, c.Y, Speed.Z, dt, 1.f);
	}
}

// --- size

CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime)
	: TargetSize(targetSize), Variation(variation), GrowForTime((f32)growForTime), FadeForTime((f32)fadeForTime)
{
}

void CParticleSizeAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particles[i];
		if (p.birthTime == now)
			p.sizeVariation = pickVariation(Variation);
		const f32 base = TargetSize + p.sizeVariation * TargetSize / -100.f;
		p.size = base;
		if (GrowForTime > 0.f)
		{
			const f32 age = (f32)(now - p.birthTime);
			if (age < GrowForTime)
				p.size = base * age / GrowForTime;
		}
		if (FadeForTime > 0.f)
		{
			const f32 left = (f32)(p.deathTime - now);
			if (left < FadeForTime)
				p.size = base * left / FadeForTime;
		}
	}
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addFloat("TargetSize", TargetSize);
	out->addFloat("Variation", Variation);
	out->addFloat("GrowForTime", GrowForTime);
	out->addFloat("FadeForTime", FadeForTime);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 i, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	f32* fields[] = {&TargetSize, &Variation, &GrowForTime, &FadeForTime};
	const c8* names[] = {"TargetSize", "Variation", "GrowForTime", "FadeForTime"};
	for (u32 k = 0; k < 4; ++k)
	{
		if (!nameAt(in, i, names[k]))
			return i;
		*fields[k] = in->getAttributeAsFloat(i++);
	}
	return i;
}

// --- spin

CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
	: SpinTime(spinTime ? spinTime : 1000), Variation(variation)
{
}

void CParticleSpinAffector::setSpinTime(f32 ms)
{
	SpinTime = saturateU32(ms);
}

void CParticleSpinAffector::affect(u32 now, SParticle* particles, u32 count)
{
	if (!Enabled)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		SParticle& p = particles[i];
		if (p.birthTime == now)
			p.spinVariation = pickVariation(Variation);
		p.spinAngle = 0.f;
		const f32 spin = (f32)SpinTime;
		const s32 period = saturateS32(spin + spin * p.spinVariation / -100.f);
		if (period > 0)
			p.spinAngle = (f32)((s32)(now - p.birthTime) % period) / (f32)period * 3.1415927f * 2.f;
	}
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addFloat("SpinTime", (f32)SpinTime);
	out->addFloat("Variation", Variation);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 i, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!nameAt(in, i, "SpinTime"))
		return i;
	SpinTime = saturateU32(in->getAttributeAsFloat(i++));
	if (!nameAt(in, i, "Variation"))
		return i;
	Variation = in->getAttributeAsFloat(i++);
	return i;
}

} // namespace scene
} // namespace ruv
