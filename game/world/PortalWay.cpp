#include "game/world/PortalWay.h"

#include <cmath>

using namespace ruv;

namespace
{

core::vector3df acrossFromAbove(const core::vector3df& v)
{
	return core::vector3df(v.X, 0, v.Z);
}

f32 alongFromAbove(const core::vector3df& a, const core::vector3df& b)
{
	return a.X * b.X + a.Z * b.Z;
}

} // namespace

ViewArc ViewArc::Through(const core::vector3df& P, const core::vector3df& a, const core::vector3df& b)
{
	const core::vector3df d0 = acrossFromAbove(a - P), d1 = acrossFromAbove(b - P);
	const f32 lengthSq0 = alongFromAbove(d0, d0), lengthSq1 = alongFromAbove(d1, d1);
	const f32 turn = turnFromAbove(d0, d1);
	if (lengthSq0 <= 1e-8f || lengthSq1 <= 1e-8f || turn * turn <= 1e-10f * lengthSq0 * lengthSq1)
		return ViewArc();
	const core::vector3df e0 = d0 * (1.f / std::sqrt(lengthSq0));
	const core::vector3df e1 = d1 * (1.f / std::sqrt(lengthSq1));
	return turn > 0 ? ViewArc(e0, e1) : ViewArc(e1, e0);
}

ViewArc ViewArc::Meet(const ViewArc& other) const
{
	if (Everywhere)
		return other;
	if (other.Everywhere)
		return *this;
	// two arcs of less than a half turn share one arc or none: it starts at the lower end that
	// lies in the other arc and ends at the upper one that does
	const core::vector3df* lower = Holds(other.Lower) ? &other.Lower : other.Holds(Lower) ? &Lower : nullptr;
	const core::vector3df* upper = Holds(other.Upper) ? &other.Upper : other.Holds(Upper) ? &Upper : nullptr;
	if (!lower || !upper || turnFromAbove(*lower, *upper) < -Slack)
		return other;
	return ViewArc(*lower, *upper);
}

ViewArc ViewArc::Join(const ViewArc& other) const
{
	if (Everywhere || other.Everywhere)
		return ViewArc();
	if (Holds(other.Lower) && Holds(other.Upper))
		return *this;
	if (other.Holds(Lower) && other.Holds(Upper))
		return other;
	// From the first's lower end round to the second's upper one, when that is less than a half turn
	// and holds the first's upper end and the second's lower one; of two such, the narrower.
	const auto spans = [](const ViewArc& first, const ViewArc& second) {
		if (turnFromAbove(first.Lower, second.Upper) <= Slack)
			return false;
		const ViewArc joined(first.Lower, second.Upper);
		return joined.Holds(first.Upper) && joined.Holds(second.Lower);
	};
	const bool thisFirst = spans(*this, other);
	const bool otherFirst = spans(other, *this);
	if (thisFirst && otherFirst)
		return alongFromAbove(Lower, other.Upper) >= alongFromAbove(other.Lower, Upper) ? ViewArc(Lower, other.Upper)
																					: ViewArc(other.Lower, Upper);
	if (thisFirst)
		return ViewArc(Lower, other.Upper);
	if (otherFirst)
		return ViewArc(other.Lower, Upper);
	return ViewArc();
}

PortalWay PortalWay::OfView(const core::plane3df& side1, const core::plane3df& side2)
{
	// seen from above, the turn from the first side's outward normal to the second's goes the way
	// round that the first side lies from the view's direction; looking straight up or down the two
	// point apart along one line and the turn vanishes
	PortalWay way;
	const core::vector3df& a = side1.normal;
	const core::vector3df& b = side2.normal;
	const f32 turn = turnFromAbove(a, b);
	const f32 size = std::sqrt((a.X * a.X + a.Z * a.Z) * (b.X * b.X + b.Z * b.Z));
	way.Sense = std::fabs(turn) > 1e-4f * size ? (turn > 0 ? 1.f : -1.f) : 0.f;
	return way;
}

void PortalWay::Pass(const core::vector3df& P, const core::vector3df& a, const core::vector3df& b, int sides,
	core::plane3df side[2])
{
	const ViewArc opening = ViewArc::Through(P, a, b);
	// on the opening's line seen from above no upright plane through the camera bounds a side
	if (opening.IsEverywhere())
		return;
	Arc = Arc.Meet(opening);
	if (Sense == 0)
		return;
	// the first side lies the sense way round: its edge is the end furthest that way, and its
	// outward normal a quarter turn further round
	const core::vector3df& first = Sense > 0 ? opening.GetUpper() : opening.GetLower();
	const core::vector3df& second = Sense > 0 ? opening.GetLower() : opening.GetUpper();
	if (sides & FirstSide)
		side[0] = core::plane3df(P, core::vector3df(first.Z, 0, -first.X) * Sense);
	if (sides & SecondSide)
		side[1] = core::plane3df(P, core::vector3df(second.Z, 0, -second.X) * -Sense);
	Narrowed |= sides & (FirstSide | SecondSide);
}

void PortalWay::Widen(core::plane3df side[2], const PortalWay& other, const core::plane3df otherSide[2],
	const core::plane3df view[2])
{
	for (int k = 0; k < 2; ++k)
	{
		const int which = k == 0 ? FirstSide : SecondSide;
		if (!IsNarrowed(which) || other.Arc.InsideOf(side[k].normal))
			continue;
		if (other.IsNarrowed(which) && Arc.InsideOf(otherSide[k].normal))
			side[k] = otherSide[k];
		else
		{
			side[k] = view[k];
			Narrowed &= ~which;
		}
	}
	Arc = Arc.Join(other.Arc);
}
