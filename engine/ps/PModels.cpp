#include "engine/ps/PModels.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/SColladaRecords.h"
#include "engine/core/ruvMemory.h"
#include "engine/ps/PDomain.h"
#include "engine/ps/PSRandom.h"

#include <algorithm>
#include <cmath>

namespace ruv
{
namespace ps
{

namespace
{

// base with a spread drawn around it, in the order of operations every model uses
inline f32 spread(f32 base, f32 spread, f32 r) { return base + (spread * -0.5f + spread * r); }

// A time in milliseconds as an integer: NaN as 0, out-of-range values clamped.
s32 toMilliseconds(f32 t)
{
	if (t != t)
		return 0;
	if (t >= 2147483520.f)
		return 2147483647;
	if (t <= -2147483648.f)
		return -2147483647 - 1;
	return static_cast<s32>(t);
}

// One rotation by a drawn angle of c degrees around 0, as sine and cosine.
void drawRotation(PSRandom& random, f32 c, f32& cs, f32& sn)
{
	const f32 theta = c * -0.5f + c * random.Randf();
	const f64 rad = static_cast<f64>(theta) * 0.017453292519943295;
	cs = static_cast<f32>(std::cos(rad));
	sn = static_cast<f32>(std::sin(rad));
}

} // namespace

// ---- generation

PGenerationModel::PGenerationModel() : BirthRate(1.f), MaxParticles(1), Carry(0)
{
	registerPParameter(BirthRate, "BirthRate");
	registerPAddress("MaxParticles", &MaxParticles);
}

void PGenerationModel::initGenerationModel()
{
	// a negative count from a file would size the storage hugely
	if (MaxParticles < 0)
		MaxParticles = 0;
	Carry = 0;
	clearParticles();
	reserveParticles(static_cast<u32>(MaxParticles));
}

SParticle* PGenerationModel::generateParticles()
{
	const f32 dt = Time - PrevTime;
	// in double and bounded: a long step or a huge rate must not allocate without limit
	const f64 a = static_cast<f64>(Carry) + static_cast<f64>(dt) * static_cast<f64>(BirthRate);
	if (!std::isfinite(a))
	{
		Carry = 0;
		return end();
	}
	const f64 whole = std::trunc(a);
	Carry = static_cast<f32>(a - whole);
	if (whole <= 0 || !hasEmitterDomain())
		return end();
	const u32 count = getParticleCount();
	u64 size = count + static_cast<u64>(std::min(whole, static_cast<f64>(PS_MAX_LIVE_PARTICLES)));
	if (MaxParticles > 0 && size > static_cast<u64>(MaxParticles))
		size = static_cast<u64>(MaxParticles);
	if (size > PS_MAX_LIVE_PARTICLES)
		size = PS_MAX_LIVE_PARTICLES;
	if (size <= count)
		return end();
	SParticle fill = SParticle();
	fill.color = video::SColor(0xFFFFFFFFu);
	fill.texMatrix[0] = 1;
	fill.texMatrix[4] = 1;
	resizeParticles(static_cast<u32>(size), fill);
	return begin() + std::min(count, getParticleCount());
}

// ---- size

PSizeModel::PSizeModel() : TargetSize(1.f), SizeVariation(0), SizeGrowthTime(0), SizeFadeTime(0)
{
	registerPParameter(TargetSize, "TargetSize");
	registerPParameter(SizeVariation, "SizeVariation");
	registerPParameter(SizeGrowthTime, "SizeGrowthTime");
	registerPParameter(SizeFadeTime, "SizeFadeTime");
}

void PSizeModel::initPSize(SParticle* first, SParticle* last)
{
	PSRandom& random = *getPRand();
	const f32 variation = TargetSize * SizeVariation;
	for (SParticle* p = first; p != last; ++p)
	{
		const f32 s = spread(TargetSize, variation, random.Randf());
		p->targetSize = s;
		p->size = SizeGrowthTime > 0 ? 0.f : s;
	}
}

void PSizeModel::applyPSize(SParticle* first, SParticle* last)
{
	for (SParticle* p = first; p != last; ++p)
	{
		p->size = p->targetSize;
		if (SizeGrowthTime > 0 && SizeGrowthTime > p->age)
			p->size = p->targetSize * (p->age / SizeGrowthTime);
		if (SizeFadeTime > 0 && SizeFadeTime > p->life - p->age)
			p->size = p->targetSize * ((p->life - p->age) / SizeFadeTime);
	}
}

// ---- colour

PColorModel::PColorModel()
	: TextureTransformTrack(nullptr), DiffuseColorTrack(nullptr), AnimKeyMappingType(0), AnimOffset(0),
	  AnimOffsetVariation(0), AnimLength(0), AnimLengthVariation(0), AnimScaleMultiplier(0),
	  AnimScaleMultiplierVariation(0), DiffuseColorHandler(nullptr)
{
	registerPAddress("TextureTransformTrack", &TextureTransformTrack);
	registerPAddress("DiffuseColorTrack", &DiffuseColorTrack);
	registerPAddress("AnimKeyMappingType", &AnimKeyMappingType);
	registerPParameter(AnimOffset, "AnimOffset");
	registerPParameter(AnimOffsetVariation, "AnimOffsetVariation");
	registerPParameter(AnimLength, "AnimLength");
	registerPParameter(AnimLengthVariation, "AnimLengthVariation");
	registerPParameter(AnimScaleMultiplier, "AnimScaleMultiplier");
	registerPParameter(AnimScaleMultiplierVariation, "AnimScaleMultiplierVariation");
}

void PColorModel::initPColor(SParticle* first, SParticle* last)
{
	if (!TextureTransformTrack && !DiffuseColorTrack)
		return;
	PSRandom& random = *getPRand();
	const f32 offsetSpread = AnimOffset * AnimOffsetVariation;
	const f32 lengthSpread = AnimLength * AnimLengthVariation;
	for (SParticle* p = first; p != last; ++p)
	{
		p->animOffset = offsetSpread != 0 ? spread(AnimOffset, offsetSpread, random.Randf()) : AnimOffset;
		p->animLength = lengthSpread != 0 ? spread(AnimLength, lengthSpread, random.Randf()) : AnimLength;
	}
}

void PColorModel::applyPColor(SParticle* first, SParticle* last)
{
	if (!TextureTransformTrack && !DiffuseColorTrack)
		return;
	for (SParticle* p = first; p != last; ++p)
	{
		const f32 t = AnimKeyMappingType != 1
			? (p->animOffset + p->age) * 1000.f
			: (p->animOffset + (p->age * p->animLength / p->life) * AnimScaleMultiplier) * 1000.f;
		const s32 ms = toMilliseconds(t);
		if (TextureTransformTrack)
			sampleTextureTransform(*p, ms);
		if (DiffuseColorTrack && DiffuseColorHandler)
		{
			s32 key = 0;
			DiffuseColorHandler->getValue(getRecordImage(), *DiffuseColorTrack, ms, &p->color, key, true);
		}
	}
}

void PColorModel::sampleTextureTransform(SParticle& p, s32 timeMs) const
{
	const collada::CResImage& img = getRecordImage();
	const collada::SAnimation& a = *TextureTransformTrack;
	// offset U, offset V, rotation, scale U, scale V
	f32 v[5] = {0, 0, 0, 1, 1};
	if (const f32* defaults = img.array<f32>(a.Word32, 5))
		std::copy(defaults, defaults + 5, v);
	const collada::SChannel* channels = img.array<collada::SChannel>(a.Channel, a.Word20);
	const collada::SSampler* samplers = img.array<collada::SSampler>(a.Samplers, a.SamplerCount);
	for (u32 j = 0; channels && j < a.Word20; ++j)
	{
		// a channel without its sampler, a component outside the five, or keys
		// that are missing are skipped
		const u32 component = channels[j].ChannelType & 0xFF;
		if (component < 1 || component > 5 || !samplers || j >= a.SamplerCount)
			continue;
		const collada::SSource* timesSource = img.ref<collada::SSource>(samplers[j].Input);
		const collada::SSource* valuesSource = img.ref<collada::SSource>(samplers[j].Output);
		const s32* times = timesSource ? img.array<s32>(timesSource->Values, timesSource->Count) : nullptr;
		const f32* values = valuesSource ? img.array<f32>(valuesSource->Values, valuesSource->Count) : nullptr;
		if (!times || !values)
			continue;
		const s32 n = static_cast<s32>(std::min<u32>(timesSource->Count, 0x7FFFFFFF));
		s32 lo = 1, hi = n - 1;
		while (lo <= hi)
		{
			const s32 mid = lo + (hi - lo) / 2;
			if (timeMs < times[mid])
				hi = mid - 1;
			else
				lo = mid + 1;
		}
		if (hi < 0 || static_cast<u32>(hi) >= valuesSource->Count)
			continue;
		v[component - 1] = values[hi];
	}
	const f32 c = std::cos(v[2]);
	const f32 s = std::sin(v[2]);
	p.texMatrix[0] = v[3] * c;
	p.texMatrix[1] = -(v[3] * s);
	p.texMatrix[2] = v[0];
	p.texMatrix[3] = v[4] * s;
	p.texMatrix[4] = v[4] * c;
	p.texMatrix[5] = v[1];
}

// ---- emitter

PEmitterModel::PEmitterModel()
	: EmitterType(0), RadiusLength(2.f), Width(2.f), Height(2.f),
	  Domain(new (EMH_DEFAULT) PDBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)))
{
	registerPAddress("EmitterType", &EmitterType);
	registerPParameter(RadiusLength, "RadiusLength");
	registerPParameter(Width, "Width");
	registerPParameter(Height, "Height");
}

PEmitterModel::~PEmitterModel() { delete Domain; }

void PEmitterModel::initPEmitterModel()
{
	delete Domain;
	Domain = nullptr;
	switch (EmitterType)
	{
	case 0:
		Domain = new (EMH_DEFAULT) PDBox(Width, Height, RadiusLength);
		break;
	case 1:
		Domain = new (EMH_DEFAULT) PDSphere(core::vector3df(0, 0, 0), RadiusLength, 0);
		break;
	case 2:
		Domain = new (EMH_DEFAULT) PDCylinder(Height, RadiusLength);
		break;
	default:
		break;
	}
}

void PEmitterModel::initPPosition(SParticle* first, SParticle* last)
{
	if (!Domain)
		return;
	PSRandom& random = *getPRand();
	if (const core::CMatrix4<f32>* world = getWorldMatrixPtr())
		Domain->transform(*world);
	for (SParticle* p = first; p != last; ++p)
		p->pos = Domain->generate(random);
}

// ---- motion

PMotionModel::PMotionModel() : Direction(0, 0, 0), DirectionVariation(0), Speed(0), SpeedVariation(0)
{
	registerPAddress("Direction", &Direction);
	registerPParameter(DirectionVariation, "DirectionVariation");
	registerPParameter(Speed, "Speed");
	registerPParameter(SpeedVariation, "SpeedVariation");
}

void PMotionModel::initPMotion(SParticle* first, SParticle* last)
{
	PSRandom& random = *getPRand();
	const f32 e = 0.000001f;
	const bool randomDirection = Direction.X >= -e && Direction.X <= e && Direction.Y >= -e && Direction.Y <= e &&
		Direction.Z >= -e && Direction.Z <= e;
	const f32 c = DirectionVariation * 180.f;
	for (SParticle* p = first; p != last; ++p)
	{
		const f32 speed = spread(Speed, Speed * SpeedVariation, random.Randf());
		core::vector3df d;
		if (randomDirection)
		{
			const f32 x = random.Randf();
			const f32 y = random.Randf();
			const f32 z = random.Randf();
			d.set(x - vHalf.X, y - vHalf.Y, z - vHalf.Z);
		}
		else
		{
			d = Direction;
			if (DirectionVariation > 0)
			{
				f32 cs, sn;
				drawRotation(random, c, cs, sn);
				d.set(d.X * cs - d.Y * sn, d.X * sn + d.Y * cs, d.Z);
				drawRotation(random, c, cs, sn);
				d.set(d.X, d.Y * cs - d.Z * sn, d.Y * sn + d.Z * cs);
				drawRotation(random, c, cs, sn);
				d.set(d.X * cs - d.Z * sn, d.Y, d.X * sn + d.Z * cs);
			}
		}
		d.normalize();
		p->vel = d * speed;
	}
}

void PMotionModel::applyPMotion(SParticle* first, SParticle* last)
{
	const f32 dt = DeltaTime;
	for (SParticle* p = first; p != last; ++p)
		p->pos += p->vel * dt;
}

// ---- forces

PForcesModel::PForcesModel() : NeedsSorting(false) {}

PForcesModel::~PForcesModel()
{
	for (u32 i = 0; i < Forces.size(); ++i)
		delete Forces[i];
}

int PForcesModel::addPForce(PForce* force)
{
	if (force)
	{
		Forces.push_back(force);
		NeedsSorting = true;
	}
	return static_cast<int>(Forces.size());
}

void PForcesModel::removePForce(PForce* force)
{
	if (!force)
		return;
	for (u32 i = 0; i < Forces.size(); ++i)
		if (Forces[i]->OwnerKey == force->OwnerKey)
		{
			delete Forces[i];
			Forces.erase(i);
			NeedsSorting = true;
			return;
		}
}

void PForcesModel::removePForce(int index)
{
	if (index < 0 || static_cast<u32>(index) >= Forces.size())
		return;
	delete Forces[static_cast<u32>(index)];
	Forces.erase(static_cast<u32>(index));
}

void PForcesModel::sortForces()
{
	if (!NeedsSorting)
		return;
	std::sort(Forces.pointer(), Forces.pointer() + Forces.size(),
		[](const PForce* a, const PForce* b) { return a->Priority < b->Priority; });
	NeedsSorting = false;
}

void PForcesModel::initPForcesModel() { sortForces(); }

void PForcesModel::applyPForces(SParticle* first, SParticle* last)
{
	sortForces();
	for (u32 i = 0; i < Forces.size(); ++i)
		Forces[i]->apply(first, last, *this);
}

// ---- spin

PSpinModel::PSpinModel() : SpinTime(0), SpinVariation(0), SpinPhase(0), SpinPhaseVariation(0), SpinAxis(0, 0, 0)
{
	registerPParameter(SpinTime, "SpinTime");
	registerPParameter(SpinVariation, "SpinVariation");
	registerPParameter(SpinPhase, "SpinPhase");
	registerPParameter(SpinPhaseVariation, "SpinPhaseVariation");
	registerPAddress("SpinAxis", &SpinAxis);
}

// ---- life

PLifeModel::PLifeModel() : Life(0), LifeVariation(0)
{
	registerPParameter(Life, "Life");
	registerPParameter(LifeVariation, "LifeVariation");
}

void PLifeModel::initPLife(SParticle* first, SParticle* last)
{
	PSRandom& random = *getPRand();
	for (SParticle* p = first; p != last; ++p)
	{
		const f32 r = random.Randf();
		p->age = 0;
		p->life = spread(Life, LifeVariation, r);
	}
}

void PLifeModel::applyPLife(SParticle* first, SParticle* last)
{
	const AgeNKillCheck dies(DeltaTime);
	SParticle* out = first;
	for (SParticle* p = first; p != last; ++p)
		if (!dies(*p))
			*out++ = *p;
	eraseParticles(out, last);
}

} // namespace ps
} // namespace ruv
