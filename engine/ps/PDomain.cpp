#include "engine/ps/PDomain.h"

#include "engine/core/ruvMemory.h"
#include "engine/ps/PSRandom.h"

#include <cmath>
#include <cstdlib>

namespace ruv
{
namespace ps
{

const core::vector3df vHalf(0.5f, 0.5f, 0.5f);

namespace
{

const f32 PI_F = 3.1415927f;
const f64 PI_D = 3.141592653589793;

core::vector3df transformPoint(const core::CMatrix4<f32>& m, const core::vector3df& p)
{
	return core::vector3df(p.X * m[0] + p.Y * m[4] + p.Z * m[8] + m[12], p.X * m[1] + p.Y * m[5] + p.Z * m[9] + m[13],
		p.X * m[2] + p.Y * m[6] + p.Z * m[10] + m[14]);
}

core::vector3df transformDirection(const core::CMatrix4<f32>& m, const core::vector3df& d)
{
	return core::vector3df(
		d.X * m[0] + d.Y * m[4] + d.Z * m[8], d.X * m[1] + d.Y * m[5] + d.Z * m[9], d.X * m[2] + d.Y * m[6] + d.Z * m[10]);
}

core::vector3df minOf(const core::vector3df& a, const core::vector3df& b)
{
	return core::vector3df(a.X < b.X ? a.X : b.X, a.Y < b.Y ? a.Y : b.Y, a.Z < b.Z ? a.Z : b.Z);
}

core::vector3df maxOf(const core::vector3df& a, const core::vector3df& b)
{
	return core::vector3df(a.X > b.X ? a.X : b.X, a.Y > b.Y ? a.Y : b.Y, a.Z > b.Z ? a.Z : b.Z);
}

f32 reciprocalSq(const core::vector3df& axis)
{
	const f32 l2 = axis.getLengthSQ();
	return l2 != 0.f ? 1.f / l2 : 0.f;
}

// Two unit vectors across the axis, for the radial part of cylinders and cones.
void radialBasis(const core::vector3df& axis, f32 invAxisSq, core::vector3df& u, core::vector3df& v)
{
	const core::vector3df n = axis * std::sqrt(invAxisSq);
	const core::vector3df h = std::fabs(n.X) > 0.999f ? core::vector3df(0, 1, 0) : core::vector3df(1, 0, 0);
	u = h - n * n.dotProduct(h);
	u.normalize();
	v = u.crossProduct(n);
}

// Outer and inner radius from two in any order.
void setRadii(f32 r1, f32 r2, f32& outer, f32& inner, f32& outerSq, f32& innerSq, f32& thickness, bool& thin)
{
	if (r1 < r2)
	{
		inner = r1;
		outer = r2;
	}
	else
	{
		inner = r2;
		outer = r1;
	}
	outerSq = outer * outer;
	innerSq = inner * inner;
	thickness = outer - inner;
	thin = inner == outer;
}

} // namespace

// ---- box

PDBox::PDBox(const core::vector3df& a, const core::vector3df& b)
	: Min(minOf(a, b)), Max(maxOf(a, b)), SizeX(0), SizeY(0), SizeZ(0)
{
	Extents = Max - Min;
	Size = Extents.Z + (Extents.X + Extents.Y);
}

PDBox::PDBox(f32 x, f32 y, f32 z)
	: Min(-x / 2, -y / 2, -z / 2), Max(x / 2, y / 2, z / 2), Extents(x, y, z), Size(z + (x + y)), SizeX(x), SizeY(y),
	  SizeZ(z)
{
}

bool PDBox::within(const core::vector3df& p) const
{
	return Min.X <= p.X && p.X <= Max.X && Min.Y <= p.Y && p.Y <= Max.Y && Min.Z <= p.Z && p.Z <= Max.Z;
}

core::vector3df PDBox::generate(PSRandom& random) const
{
	const f32 r1 = random.Randf();
	const f32 r2 = random.Randf();
	const f32 r3 = random.Randf();
	return core::vector3df(Min.X + r1 * Extents.X, Min.Y + r2 * Extents.Y, Min.Z + r3 * Extents.Z);
}

void PDBox::transform(const core::CMatrix4<f32>& m)
{
	Min = transformPoint(m, core::vector3df(-SizeX / 2, -SizeY / 2, -SizeZ / 2));
	Max = transformPoint(m, core::vector3df(SizeX / 2, SizeY / 2, SizeZ / 2));
	Extents = Max - Min;
}

PDomain* PDBox::copy() const { return new (EMH_DEFAULT) PDBox(*this); }

// ---- sphere

PDSphere::PDSphere(const core::vector3df& centre, f32 r1, f32 r2) : Centre(centre)
{
	setRadii(r1, r2, Outer, Inner, OuterSq, InnerSq, Thickness, Thin);
	if (Thin)
		Size = static_cast<f32>(OuterSq * 12.566370614359172);
	else
		Size = static_cast<f32>(OuterSq * 4.1887903296220665 * Outer) -
			static_cast<f32>(InnerSq * 4.1887903296220665 * Inner);
}

bool PDSphere::within(const core::vector3df& p) const
{
	const f32 d2 = (p - Centre).getLengthSQ();
	return InnerSq <= d2 && d2 <= OuterSq;
}

core::vector3df PDSphere::generate(PSRandom& random) const
{
	core::vector3df p;
	do
	{
		const f32 x = random.Randf();
		const f32 y = random.Randf();
		const f32 z = random.Randf();
		p = core::vector3df(x, y, z) - vHalf;
	} while (p.getLengthSQ() > 0.25f);
	p.normalize();
	if (Thin)
		return Centre + p * Outer;
	const f32 r4 = random.Randf();
	return Centre + p * (Inner + r4 * Thickness);
}

void PDSphere::transform(const core::CMatrix4<f32>& m) { Centre.set(m[12], m[13], m[14]); }

PDomain* PDSphere::copy() const { return new (EMH_DEFAULT) PDSphere(*this); }

// ---- cylinder

PDCylinder::PDCylinder(const core::vector3df& p0, const core::vector3df& p1, f32 r1, f32 r2)
	: Base(p0), Axis(p1 - p0), Length(0)
{
	setRadii(r1, r2, Outer, Inner, OuterSq, InnerSq, Thickness, Thin);
	InvAxisSq = reciprocalSq(Axis);
	radialBasis(Axis, InvAxisSq, U, V);
	const f32 len = Axis.getLength();
	if (Thin)
		Size = static_cast<f32>(static_cast<f64>(len) * 2.0 * PI_D * Outer);
	else
		Size = len * static_cast<f32>(PI_D * OuterSq - PI_D * InnerSq);
}

PDCylinder::PDCylinder(f32 length, f32 radius)
	: Base(0, -length / 2, 0), Axis(0, length, 0), Outer(radius), Inner(0), OuterSq(radius * radius), InnerSq(0),
	  Thickness(radius), Length(length), Thin(false)
{
	InvAxisSq = reciprocalSq(Axis);
	radialBasis(Axis, InvAxisSq, U, V);
	Size = std::fabs(length * (OuterSq * PI_F));
}

bool PDCylinder::within(const core::vector3df& p) const
{
	const core::vector3df d = p - Base;
	const f32 t = d.dotProduct(Axis) * InvAxisSq;
	if (t < 0 || t > 1)
		return false;
	const f32 r2 = (d - Axis * t).getLengthSQ();
	return InnerSq <= r2 && r2 <= OuterSq;
}

core::vector3df PDCylinder::generate(PSRandom& random) const
{
	const f32 r1 = random.Randf();
	const f32 r2 = random.Randf();
	const f32 r3 = random.Randf();
	const f32 theta = (r2 + r2) * PI_F;
	const f32 d = Inner + r3 * Thickness;
	return Base + Axis * r1 + U * (std::cos(theta) * d) + V * (std::sin(theta) * d);
}

void PDCylinder::transform(const core::CMatrix4<f32>& m)
{
	Base.set(0, -Length / 2, 0);
	Axis.set(0, Length, 0);
	InvAxisSq = reciprocalSq(Axis);
	radialBasis(Axis, InvAxisSq, U, V);
	Base = transformPoint(m, Base);
	Axis = transformDirection(m, Axis);
	U = transformDirection(m, U);
	V = transformDirection(m, V);
}

PDomain* PDCylinder::copy() const { return new (EMH_DEFAULT) PDCylinder(*this); }

// ---- point

bool PDPoint::within(const core::vector3df& p) const
{
	const f32 e = 1e-6f;
	return p.X <= Point.X + e && p.X >= Point.X - e && p.Y <= Point.Y + e && p.Y >= Point.Y - e &&
		p.Z <= Point.Z + e && p.Z >= Point.Z - e;
}

void PDPoint::transform(const core::CMatrix4<f32>& m) { Point += core::vector3df(m[12], m[13], m[14]); }

PDomain* PDPoint::copy() const { return new (EMH_DEFAULT) PDPoint(*this); }

// ---- line

PDLine::PDLine(const core::vector3df& p0, const core::vector3df& p1) : Start(p0), Vector(p1 - p0), Direction(p1 - p0)
{
	Length = Vector.getLength();
	const f32 l2 = Vector.getLengthSQ();
	if (l2 != 0.f)
		Direction = Vector * (1.f / Length);
}

bool PDLine::within(const core::vector3df& p) const
{
	const core::vector3df d = p - Start;
	return std::fabs(d.dotProduct(Direction) - d.getLength()) / Length < 1e-7f;
}

core::vector3df PDLine::generate(PSRandom& random) const { return Start + Vector * random.Randf(); }

void PDLine::transform(const core::CMatrix4<f32>& m)
{
	Start = transformPoint(m, Start);
	Vector = transformDirection(m, Vector);
	Direction = transformDirection(m, Direction);
}

PDomain* PDLine::copy() const { return new (EMH_DEFAULT) PDLine(*this); }

// ---- cone

PDCone::PDCone(const core::vector3df& apex, const core::vector3df& baseCentre, f32 r1, f32 r2)
	: Apex(apex), Axis(baseCentre - apex)
{
	setRadii(r1, r2, Outer, Inner, OuterSq, InnerSq, Thickness, Thin);
	InvAxisSq = reciprocalSq(Axis);
	radialBasis(Axis, InvAxisSq, U, V);
	const f32 len = Axis.getLength();
	if (Thin)
		Size = PI_F * std::sqrt(Axis.getLengthSQ() + OuterSq) * Outer;
	else
		Size = static_cast<f32>(OuterSq * 1.0471975824055166 * len) -
			static_cast<f32>(len * InnerSq * 1.0471975824055166);
}

bool PDCone::within(const core::vector3df& p) const
{
	const core::vector3df d = p - Apex;
	const f32 t = d.dotProduct(Axis) * InvAxisSq;
	if (t < 0 || t > 1)
		return false;
	const f32 r2 = (d - Axis * t).getLengthSQ();
	const f32 lo = t * Inner, hi = t * Outer;
	return lo * lo <= r2 && r2 <= hi * hi;
}

core::vector3df PDCone::generate(PSRandom& random) const
{
	const f32 r1 = random.Randf();
	const f32 r2 = random.Randf();
	const f32 r3 = random.Randf();
	const f32 theta = (r2 + r2) * PI_F;
	const f32 d = Inner + r3 * Thickness;
	return Apex + Axis * r1 + U * (std::cos(theta) * d * r1) + V * (std::sin(theta) * d * r1);
}

PDomain* PDCone::copy() const { return new (EMH_DEFAULT) PDCone(*this); }

// ---- blob

PDBlob::PDBlob(const core::vector3df& centre, f32 sigma) : Centre(centre), Sigma(sigma)
{
	const f32 s = sigma + 1e-12f;
	ExponentFactor = -0.5f / (s * s);
	PeakFactor = 0.3989423f / s;
}

bool PDBlob::within(const core::vector3df& p) const
{
	const f32 g = std::exp((p - Centre).getLengthSQ() * ExponentFactor) * PeakFactor;
	return g > static_cast<f32>(std::rand()) * 4.656613e-10f;
}

core::vector3df PDBlob::generate(PSRandom& random) const
{
	f32 x1, y1, s1, x2, y2, s2;
	do
	{
		x1 = 2 * random.Randf() - 1;
		y1 = 2 * random.Randf() - 1;
		s1 = x1 * x1 + y1 * y1;
	} while (s1 > 1 || s1 == 0);
	const f32 f1 = std::sqrt(-2 * std::log(s1) / s1);
	do
	{
		x2 = 2 * random.Randf() - 1;
		y2 = 2 * random.Randf() - 1;
		s2 = x2 * x2 + y2 * y2;
	} while (s2 > 1 || s2 == 0);
	const f32 f2 = std::sqrt(-2 * std::log(s2) / s2);
	return Centre + core::vector3df(f1 * x1, f1 * y1, f2 * x2) * Sigma;
}

void PDBlob::transform(const core::CMatrix4<f32>& m) { Centre.set(m[12], m[13], m[14]); }

PDomain* PDBlob::copy() const { return new (EMH_DEFAULT) PDBlob(*this); }

} // namespace ps
} // namespace ruv
