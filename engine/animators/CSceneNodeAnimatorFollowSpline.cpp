#include "engine/animators/CSceneNodeAnimatorFollowSpline.h"

#include "engine/animators/AnimatorTime.h"
#include "engine/animators/NumberedAttributes.h"
#include "engine/scene/ISceneNode.h"
#include "engine/xml/IAttributeExchangingObject.h"
#include "engine/xml/IAttributes.h"

#include <cmath>
#include <cstdio>

namespace ruv
{
namespace scene
{

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTime,
	const core::array<core::vector3df>& points, f32 speed, f32 tightness)
	: Points(points), Speed(speed), Tightness(tightness), StartTime(startTime)
{
}

bool CSceneNodeAnimatorFollowSpline::getPointAt(f32 dt, core::vector3df& p) const
{
	const u32 n = Points.size();
	if (n == 0)
		return false;
	if (n == 1)
	{
		p = Points[0];
		return true;
	}
	// NaN or infinite: no segment to be on
	if (!std::isfinite(dt))
		return false;
	const f32 whole = std::floor(dt);
	const f32 u = dt - whole;
	// the whole segments modulo 2^32, as their 32-bit pattern would be; a float beyond the
	// 32-bit range has no integer conversion, so it is reduced first
	u32 pattern;
	if (whole >= -2147483648.f && whole < 2147483648.f)
		pattern = (u32)(s32)whole;
	else
	{
		f64 m = std::fmod((f64)whole, 4294967296.0);
		if (m < 0)
			m += 4294967296.0;
		pattern = (u32)m;
	}
	const s32 i = (s32)(pattern % n);
	const s32 sn = (s32)n;
	auto at = [&](s32 k) -> const core::vector3df& {
		const s32 j = i + k;
		return Points[(u32)(j < 0 ? j + sn : (j >= sn ? j - sn : j))];
	};
	const core::vector3df& p0 = at(-1);
	const core::vector3df& p1 = at(0);
	const core::vector3df& p2 = at(1);
	const core::vector3df& p3 = at(2);

	const f32 u2 = u * u;
	const f32 u3 = u2 * u;
	const f32 h1 = 2.f * u3 - 3.f * u2 + 1.f;
	const f32 h2 = -2.f * u3 + 3.f * u2;
	const f32 h3 = u3 - 2.f * u2 + u;
	const f32 h4 = u3 - u2;
	const core::vector3df t1 = (p2 - p0) * Tightness;
	const core::vector3df t2 = (p3 - p1) * Tightness;
	p = p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4;
	return true;
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const f32 dt = (f32)elapsedSince(timeMs, StartTime) * Speed * 0.001f;
	core::vector3df p;
	if (getPointAt(dt, p))
		node->setPosition(p);
}

namespace
{
void numberedName(c8* buf, size_t size, const c8* prefix, u32 k)
{
	std::snprintf(buf, size, "%s%u", prefix, k);
}
} // namespace

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
	io::SAttributeReadWriteOptions* options) const
{
	out->addFloat("Speed", Speed, false);
	out->addFloat("Tightness", Tightness, false);
	u32 count = Points.size();
	if (options && (options->Flags & 2))
		++count;
	c8 name[32];
	for (u32 k = 1; k <= count; ++k)
	{
		numberedName(name, sizeof(name), "Point", k);
		out->addVector3d(name, k <= Points.size() ? Points[k - 1] : core::vector3df(0, 0, 0), false);
	}
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
	io::SAttributeReadWriteOptions* options)
{
	Speed = in->getAttributeAsFloat("Speed");
	Tightness = in->getAttributeAsFloat("Tightness");
	Points.clear();
	core::array<s32> indices;
	findNumberedAttributes(in, "Point", indices);
	Points.reallocate(indices.size());
	for (u32 k = 0; k < indices.size(); ++k)
		Points.push_back(in->getAttributeAsVector3d(indices[k]));
	if (options && (options->Flags & 2))
		for (s32 drop = 0; drop < 2 && Points.size() > 2; ++drop)
		{
			if (!Points[Points.size() - 1].equals(core::vector3df(0, 0, 0), 0.000001f))
				break;
			Points.erase(Points.size() - 1);
		}
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone()
{
	return new (EMH_DEFAULT) CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

} // namespace scene
} // namespace ruv
