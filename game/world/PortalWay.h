#ifndef GAME_WORLD_PORTALWAY_H_INCLUDED
#define GAME_WORLD_PORTALWAY_H_INCLUDED

#include "engine/core/plane3d.h"
#include "engine/core/vector3d.h"

#include <cmath>

//! A direction seen from above: its x and z. The walk keeps no height in a direction about the
//! camera, so a way carries two numbers for each where a vector would carry three.
struct Heading
{
	float X = 0, Z = 0;
};

//! The heading of a vector: its x and z.
inline Heading headingOf(const ruv::core::vector3df& v)
{
	return Heading{v.X, v.Z};
}

//! Seen from above, how far b turns from a: positive when b lies the positive way round (from +z
//! towards +x).
inline float turnFromAbove(const Heading& a, const Heading& b)
{
	return a.Z * b.X - a.X * b.Z;
}

//! Seen from above, the directions about the camera that a line of sight through a run of upright
//! openings keeps to: those turning the positive way from Lower to Upper, an arc of less than a half
//! turn; or every direction, before the first opening. Directions are unit headings.
class ViewArc
{
public:
	//! How far a direction may stray past an edge, as the sine of the turn, and still count as
	//! inside: ways through one corner of an opening meet on one edge.
	static constexpr float Slack = 0.0001f;

	//! Every direction.
	ViewArc() = default;
	//! The directions from P through an upright opening whose ends, seen from above, are a and b.
	//! Every direction when P stands on the opening's line or on one of its ends: no arc of less
	//! than a half turn holds the opening then.
	static ViewArc Through(const ruv::core::vector3df& P, const ruv::core::vector3df& a, const ruv::core::vector3df& b)
	{
		const Heading d0 = headingOf(a - P), d1 = headingOf(b - P);
		const float lengthSq0 = d0.X * d0.X + d0.Z * d0.Z, lengthSq1 = d1.X * d1.X + d1.Z * d1.Z;
		const float turn = turnFromAbove(d0, d1);
		if (lengthSq0 <= 1e-8f || lengthSq1 <= 1e-8f || turn * turn <= 1e-10f * lengthSq0 * lengthSq1)
			return ViewArc();
		const float unit0 = 1.f / std::sqrt(lengthSq0), unit1 = 1.f / std::sqrt(lengthSq1);
		const Heading e0{d0.X * unit0, d0.Z * unit0}, e1{d1.X * unit1, d1.Z * unit1};
		return turn > 0 ? ViewArc(e0, e1) : ViewArc(e1, e0);
	}

	bool IsEverywhere() const { return Everywhere; }
	const Heading& GetLower() const { return Lower; }
	const Heading& GetUpper() const { return Upper; }
	bool Holds(const Heading& d) const
	{
		// less than a half turn wide: what it holds lies within a quarter turn of its middle, which
		// keeps a thin arc from holding the direction opposite it
		return Everywhere ||
			(turnFromAbove(Lower, d) >= -Slack && turnFromAbove(d, Upper) >= -Slack &&
				(Lower.X + Upper.X) * d.X + (Lower.Z + Upper.Z) * d.Z > 0);
	}
	//! Whether every direction of the arc lies inside (or on) the upright plane through the camera
	//! whose horizontal unit normal n points out: a half plane holds an arc of less than a half turn
	//! when it holds both its ends.
	bool InsideOf(const ruv::core::vector3df& n) const
	{
		return !Everywhere && n.X * Lower.X + n.Z * Lower.Z <= Slack && n.X * Upper.X + n.Z * Upper.Z <= Slack;
	}
	//! The directions both hold; where they share none (one opening seen past another's edge), the
	//! other's, which bounds the lines through it on its own.
	ViewArc Meet(const ViewArc& other) const
	{
		if (Everywhere)
			return other;
		if (other.Everywhere)
			return *this;
		// two arcs of less than a half turn share one arc or none: it starts at the lower end that
		// lies in the other arc and ends at the upper one that does
		const bool holdsLower = Holds(other.Lower), holdsUpper = Holds(other.Upper);
		// an opening seen inside the arc, as one mostly is: the meet is the opening's
		if (holdsLower && holdsUpper)
			return other;
		const Heading* lower = holdsLower ? &other.Lower : other.Holds(Lower) ? &Lower : nullptr;
		const Heading* upper = holdsUpper ? &other.Upper : other.Holds(Upper) ? &Upper : nullptr;
		if (!lower || !upper || turnFromAbove(*lower, *upper) < -Slack)
			return other;
		return ViewArc(*lower, *upper);
	}
	//! The narrowest arc holding both; every direction when that is a half turn or more (two
	//! openings on opposite sides of the camera, say).
	ViewArc Join(const ViewArc& other) const;

private:
	ViewArc(const Heading& lower, const Heading& upper) : Everywhere(false), Lower(lower), Upper(upper) {}

	bool Everywhere = true;
	Heading Lower, Upper;
};

//! The way a line of sight took from the camera through portals, seen from above: which of the
//! view's two sides the portals narrowed to upright planes through the camera, which way round the
//! first side lies, and the arc the lines keep to. The side planes themselves are the frustum's
//! (sides[0] the first side, sides[1] the second, normals pointing out).
class PortalWay
{
public:
	static constexpr int FirstSide = 1;
	static constexpr int SecondSide = 2;

	//! No side known: a way that no portal narrows (the camera looks straight up or down).
	PortalWay() = default;
	//! The camera's own way: its sides are the view's, side1 and side2.
	static PortalWay OfView(const ruv::core::plane3df& side1, const ruv::core::plane3df& side2);

	//! Seen from above, which way round from the view's direction the first side lies: +1 or -1,
	//! 0 when the camera looks too steeply up or down for its sides to be told apart.
	float GetSense() const { return Sense; }
	//! Whether a portal narrowed the side (FirstSide or SecondSide); otherwise it is the camera's.
	bool IsNarrowed(int side) const { return (Narrowed & side) != 0; }
	const ViewArc& GetArc() const { return Arc; }

	//! On through an upright opening whose ends, seen from above, are a and b, from the camera at P:
	//! the way keeps to the opening's arc, and each side asked for (FirstSide, SecondSide) becomes
	//! the upright plane through P and the end furthest out that side, facing out. Nothing changes
	//! when P stands on the opening's line, and no side does when the sense is not known.
	void Pass(const ruv::core::vector3df& P, const ruv::core::vector3df& a, const ruv::core::vector3df& b, int sides,
		ruv::core::plane3df side[2]);
	//! Whether this way, with side planes side, lets in all that other does.
	bool LetsIn(const ruv::core::plane3df side[2], const PortalWay& other) const
	{
		// without a known sense no portal narrowed a side: every way is the camera's
		return Sense == 0 || ((!IsNarrowed(FirstSide) || other.Arc.InsideOf(side[0].normal)) &&
								 (!IsNarrowed(SecondSide) || other.Arc.InsideOf(side[1].normal)));
	}
	//! Widens this way (side planes side) to let in all that other (otherSide) does too. A side
	//! keeps its plane when that holds other's arc, takes other's when that holds this way's arc, and
	//! falls back to the camera's own (view) when neither does. False, and nothing changed, when
	//! this way lets in all that other does already.
	bool Widen(ruv::core::plane3df side[2], const PortalWay& other, const ruv::core::plane3df otherSide[2],
		const ruv::core::plane3df view[2]);

private:
	float Sense = 0;
	unsigned char Narrowed = 0;
	ViewArc Arc;
};

#endif
