#include "game/world/PortalWay.h"

#include <cmath>

using namespace ruv;

namespace
{

f32 alongFromAbove(const Heading& a, const Heading& b)
{
	return a.X * b.X + a.Z * b.Z;
}

} // namespace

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
	const Heading a = headingOf(side1.normal), b = headingOf(side2.normal);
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
	const Heading& first = Sense > 0 ? opening.GetUpper() : opening.GetLower();
	const Heading& second = Sense > 0 ? opening.GetLower() : opening.GetUpper();
	if (sides & FirstSide)
		side[0] = core::plane3df(P, core::vector3df(first.Z, 0, -first.X) * Sense);
	if (sides & SecondSide)
		side[1] = core::plane3df(P, core::vector3df(second.Z, 0, -second.X) * -Sense);
	Narrowed = (unsigned char)(Narrowed | (sides & (FirstSide | SecondSide)));
}

bool PortalWay::Widen(core::plane3df side[2], const PortalWay& other, const core::plane3df otherSide[2],
	const core::plane3df view[2])
{
	// the sides that let in all of other's arc, as LetsIn asks: those keep their planes
	const bool keeps[2] = {!IsNarrowed(FirstSide) || other.Arc.InsideOf(side[0].normal),
		!IsNarrowed(SecondSide) || other.Arc.InsideOf(side[1].normal)};
	if (Sense == 0 || (keeps[0] && keeps[1]))
		return false;
	for (int k = 0; k < 2; ++k)
	{
		const int which = k == 0 ? FirstSide : SecondSide;
		if (keeps[k])
			continue;
		if (other.IsNarrowed(which) && Arc.InsideOf(otherSide[k].normal))
			side[k] = otherSide[k];
		else
		{
			side[k] = view[k];
			Narrowed = (unsigned char)(Narrowed & ~which);
		}
	}
	Arc = Arc.Join(other.Arc);
	return true;
}
