#ifndef RUV_PS_PDOMAIN_H_INCLUDED
#define RUV_PS_PDOMAIN_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/vector3d.h"

namespace ruv
{
namespace ps
{

class PSRandom;

//! (0.5, 0.5, 0.5): centres a draw of three numbers in [0, 1].
extern const core::vector3df vHalf;

//! A region of space that gives random points of itself.
class PDomain
{
public:
	virtual bool within(const core::vector3df& p) const = 0;
	virtual core::vector3df generate(PSRandom& random) const = 0;
	//! Places the domain with a world matrix.
	virtual void transform(const core::CMatrix4<f32>& m) = 0;
	virtual f32 size() const = 0;
	virtual int getType() const = 0;
	//! A new domain of the same kind and fields, owned by the caller.
	virtual PDomain* copy() const = 0;
	virtual ~PDomain() {}
};

class PDBox : public PDomain
{
public:
	//! From two opposite corners.
	PDBox(const core::vector3df& a, const core::vector3df& b);
	//! Centred on the origin, of the full sizes along x, y and z.
	PDBox(f32 x, f32 y, f32 z);

	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom& random) const override;
	void transform(const core::CMatrix4<f32>& m) override;
	f32 size() const override { return Size; }
	int getType() const override { return 0; }
	PDomain* copy() const override;

	core::vector3df Min, Max, Extents;
	f32 Size;
	f32 SizeX, SizeY, SizeZ;
};

class PDSphere : public PDomain
{
public:
	PDSphere(const core::vector3df& centre, f32 r1, f32 r2);

	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom& random) const override;
	void transform(const core::CMatrix4<f32>& m) override;
	f32 size() const override { return Size; }
	int getType() const override { return 1; }
	PDomain* copy() const override;

	core::vector3df Centre;
	f32 Outer, Inner, OuterSq, InnerSq, Thickness, Size;
	bool Thin;
};

class PDCylinder : public PDomain
{
public:
	PDCylinder(const core::vector3df& p0, const core::vector3df& p1, f32 r1, f32 r2);
	//! Along y, centred on the origin.
	PDCylinder(f32 length, f32 radius);

	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom& random) const override;
	void transform(const core::CMatrix4<f32>& m) override;
	f32 size() const override { return Size; }
	int getType() const override { return 2; }
	PDomain* copy() const override;

	core::vector3df Base, Axis, U, V;
	f32 Outer, Inner, OuterSq, InnerSq, Thickness, InvAxisSq, Size, Length;
	bool Thin;
};

class PDPoint : public PDomain
{
public:
	explicit PDPoint(const core::vector3df& p) : Point(p) {}

	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom&) const override { return Point; }
	void transform(const core::CMatrix4<f32>& m) override;
	f32 size() const override { return 1.f; }
	int getType() const override { return 3; }
	PDomain* copy() const override;

	core::vector3df Point;
};

class PDLine : public PDomain
{
public:
	PDLine(const core::vector3df& p0, const core::vector3df& p1);

	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom& random) const override;
	void transform(const core::CMatrix4<f32>& m) override;
	f32 size() const override { return Length; }
	int getType() const override { return 4; }
	PDomain* copy() const override;

	core::vector3df Start, Vector, Direction;
	f32 Length;
};

class PDCone : public PDomain
{
public:
	PDCone(const core::vector3df& apex, const core::vector3df& baseCentre, f32 r1, f32 r2);

	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom& random) const override;
	//! A cone does not move.
	void transform(const core::CMatrix4<f32>&) override {}
	f32 size() const override { return Size; }
	int getType() const override { return 5; }
	PDomain* copy() const override;

	core::vector3df Apex, Axis, U, V;
	f32 Outer, Inner, OuterSq, InnerSq, Thickness, InvAxisSq, Size;
	bool Thin;
};

class PDBlob : public PDomain
{
public:
	PDBlob(const core::vector3df& centre, f32 sigma);

	//! Random: more likely near the centre (draws from the C library).
	bool within(const core::vector3df& p) const override;
	core::vector3df generate(PSRandom& random) const override;
	void transform(const core::CMatrix4<f32>& m) override;
	f32 size() const override { return 1.f; }
	int getType() const override { return 6; }
	PDomain* copy() const override;

	core::vector3df Centre;
	f32 Sigma, ExponentFactor, PeakFactor;
};

} // namespace ps
} // namespace ruv

#endif
