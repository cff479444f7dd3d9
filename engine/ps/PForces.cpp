#include "engine/ps/PForces.h"

#include "engine/ps/PSRandom.h"

#include <cmath>
#include <cstdlib>

namespace ruv
{
namespace ps
{

namespace
{

core::vector3df axisOf(const core::CMatrix4<f32>& m, u32 first) { return core::vector3df(m[first], m[first + 1], m[first + 2]); }

// The strength at a distance from the node.
f32 strengthAt(f32 strength, f32 decay, f32 distance)
{
	if (decay <= 0)
		return strength;
	return static_cast<f32>(strength * std::exp(-static_cast<f64>(decay) * distance));
}

// Direction and distance of the pull on a particle at p: along Z for type 0,
// toward the node for any other.
struct Pull
{
	Pull(const core::CMatrix4<f32>& w, s32 type) : T(w[12], w[13], w[14]), Directional(type == 0), Dir(axisOf(w, 8))
	{
		Dir.normalize();
	}
	void at(const core::vector3df& p, core::vector3df& dir, f32& distance) const
	{
		if (Directional)
		{
			dir = Dir;
			distance = std::fabs((p - T).dotProduct(Dir));
			return;
		}
		dir = T - p;
		distance = dir.getLength();
		dir.normalize();
	}
	core::vector3df T;
	bool Directional;
	core::vector3df Dir;
};

void rotate(core::vector3df& v, f32 c, PSRandom& random, int axis)
{
	const f32 theta = c * -0.5f + random.Randf() * c;
	const f64 rad = static_cast<f64>(theta) * 0.017453292519943295;
	const f32 cs = static_cast<f32>(std::cos(rad));
	const f32 sn = static_cast<f32>(std::sin(rad));
	if (axis == 2)
		v.set(v.X * cs - v.Y * sn, v.X * sn + v.Y * cs, v.Z);
	else if (axis == 0)
		v.set(v.X, v.Y * cs - v.Z * sn, v.Y * sn + v.Z * cs);
	else
		v.set(v.X * cs - v.Z * sn, v.Y, v.X * sn + v.Z * cs);
}

} // namespace

void PGravity::apply(SParticle* first, SParticle* last, IParticleContext& context)
{
	const PGravityParams& g = *Params;
	if (!g.Matrix)
		return;
	const Pull pull(*g.Matrix, g.Type);
	const f32 dt = context.DeltaTime;
	for (SParticle* p = first; p != last; ++p)
	{
		core::vector3df dir;
		f32 distance;
		pull.at(p->pos, dir, distance);
		p->vel += dir * (dt * strengthAt(g.Strength, g.Decay, distance));
	}
}

void PWind::apply(SParticle* first, SParticle* last, IParticleContext& context)
{
	const PWindParams& w = *Params;
	if (!w.Matrix)
		return;
	const Pull pull(*w.Matrix, w.Type);
	const f32 dt = context.DeltaTime;
	for (SParticle* p = first; p != last; ++p)
	{
		core::vector3df dir;
		f32 distance;
		pull.at(p->pos, dir, distance);
		core::vector3df f = dir * (dt * strengthAt(w.Strength, w.Decay, distance));
		if (w.Turbulence > 0)
		{
			const f32 rx = static_cast<f32>(std::rand()) * 4.656613e-10f;
			const f32 ry = static_cast<f32>(std::rand()) * 4.656613e-10f;
			const f32 rz = static_cast<f32>(std::rand()) * 4.656613e-10f;
			f += core::vector3df(rx, ry, rz) * (w.Turbulence * (w.Frequency * dt));
		}
		p->pos += f * dt;
	}
}

f32 PDeflector::GetFrictionCoefficient(f32 friction, f32 slide, f32 normalSpeed, f32 remaining)
{
	// outside [0, 1] the sliding share takes the logarithm of a non-positive number
	if (!(friction > 0))
		return 1.f;
	if (friction >= 1)
		return 0.f;
	const f32 keep = 1 - friction;
	if (normalSpeed >= 0.07f * slide)
		return keep;
	const f64 slid = std::exp(static_cast<f64>(remaining) * std::log(static_cast<f64>(keep)));
	if (normalSpeed < 0.035f * slide)
		return static_cast<f32>(slid);
	const f32 a = normalSpeed / slide / 0.035f - 1;
	return static_cast<f32>(static_cast<f64>(a * keep) + static_cast<f64>(1 - a) * slid);
}

void PDeflector::apply(SParticle* first, SParticle* last, IParticleContext& context)
{
	const PDeflectorParams& d = *Params;
	if (!d.Matrix)
		return;
	const core::CMatrix4<f32>& W = *d.Matrix;
	const core::vector3df T(W[12], W[13], W[14]);
	const core::vector3df X = axisOf(W, 0), Y = axisOf(W, 4);
	core::vector3df n = axisOf(W, 8);
	n.normalize();
	const f32 halfLength = 0.5f * Y.getLength() * d.Length;
	const f32 halfWidth = 0.5f * X.getLength() * d.Width;
	const f32 bv = d.Bounce * d.Variation;
	const f32 dt = context.DeltaTime;
	const core::vector3df prevT(Previous[12], Previous[13], Previous[14]);
	const core::vector3df prevX = axisOf(Previous, 0), prevY = axisOf(Previous, 4);

	for (SParticle* p = first; p != last; ++p)
	{
		const core::vector3df step = p->vel * dt;
		const f32 nd = n.dotProduct(step);
		if (nd == 0)
			continue;
		const f32 t = n.dotProduct(T - p->pos) / nd;
		if (!(t > 0 && t <= 1))
			continue;
		const core::vector3df hit = p->pos + step * t;
		const core::vector3df r = hit - T;
		const f32 aL = -r.dotProduct(Y) / halfLength;
		if (aL > 1 || aL < -1)
			continue;
		const f32 aW = r.dotProduct(X) / halfWidth;
		if (aW > 1 || aW < -1)
			continue;
		PSRandom& random = *context.getPRand();
		const f32 b = bv != 0 ? d.Bounce + (bv * -0.5f + random.Randf() * bv) : d.Bounce;
		const f32 vn = n.dotProduct(p->vel);
		const core::vector3df vt = p->vel - n * vn;
		const f32 sN = -vn * b;
		const f32 f = GetFrictionCoefficient(d.Friction, vt.getLength(), sN, (1 - t) * dt);
		core::vector3df v = vt * f + n * sN;
		if (d.Chaos > 0)
		{
			const f32 c = d.Chaos * 180.f;
			rotate(v, c, random, 2);
			rotate(v, c, random, 0);
			rotate(v, c, random, 1);
			const f32 back = n.dotProduct(v);
			if (back < 0)
				v += n * (-2 * back);
		}
		if (d.InheritVelocity > 0)
		{
			const core::vector3df was = prevT + prevX * r.dotProduct(X) + prevY * r.dotProduct(Y);
			v += (hit - was) * d.InheritVelocity;
		}
		p->vel = v;
		p->pos = hit + n * 0.3f;
	}
	Previous = W;
}

} // namespace ps
} // namespace ruv
