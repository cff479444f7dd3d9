#include "engine/collada/CBillboardSceneNode.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"

#include <cmath>

namespace ruv
{
namespace collada
{

namespace
{

// A zero vector stays zero.
core::vector3df unit(const core::vector3df& v)
{
	const f32 l = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
	return l > 0.f ? core::vector3df(v.X / l, v.Y / l, v.Z / l) : core::vector3df(0, 0, 0);
}

// The matrix whose columns (first three elements of each group of four) are a, b, c.
core::matrix4 columns(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
	core::matrix4 m;
	f32* e = m.pointer();
	e[0] = a.X, e[1] = a.Y, e[2] = a.Z;
	e[4] = b.X, e[5] = b.Y, e[6] = b.Z;
	e[8] = c.X, e[9] = c.Y, e[10] = c.Z;
	return m;
}

} // namespace

void CBillboardSceneNode::updateAbsolutePosition(bool updateChildren)
{
	if (!SceneManager)
	{
		if (updateChildren)
			for (auto it = Children.begin(); it != Children.end(); ++it)
				(*it)->updateAbsolutePosition(true);
		return;
	}
	scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	const SBillboard* record = Node ? Database.image().ref<SBillboard>(Node->Billboard) : nullptr;
	// nothing to turn toward or from: the plain scene-node transformation
	if (!Parent || !camera || !record)
	{
		CSceneNode::updateAbsolutePosition(updateChildren);
		return;
	}

	core::matrix4 P = Parent->getAbsoluteTransformation();
	const core::vector3df p = P.getTranslation();
	P[12] = P[13] = P[14] = 0.f;
	const core::vector3df c = camera->getAbsolutePosition();
	const f32* V = camera->getViewMatrix().pointer();

	core::vector3df a(record->FirstAxis[0], record->FirstAxis[1], record->FirstAxis[2]);
	core::vector3df b(record->SecondAxis[0], record->SecondAxis[1], record->SecondAxis[2]);
	P.rotateVect(a);
	P.rotateVect(b);
	a = unit(a);
	b = unit(b);
	const core::vector3df dir =
		record->Facing == 2 ? core::vector3df(-V[2], -V[6], -V[10]) : unit(c - p);

	core::matrix4 R;
	if (record->Mode == 2)
	{
		const core::vector3df u = unit(b.crossProduct(dir).crossProduct(b));
		const core::vector3df w = unit(b.crossProduct(a).crossProduct(b));
		// rounding can put the product just outside [-1, 1], where acos gives NaN
		const f32 d = core::clamp(u.dotProduct(w), -1.f, 1.f);
		f32 angle = std::acos(d);
		if (w.crossProduct(u).dotProduct(b) >= 0.f)
			angle = -angle;
		const f32 s = std::sin(angle / 2);
		core::quaternion(s * b.X, s * b.Y, s * b.Z, std::cos(angle / 2)).getTransposedMatrix(R);
	}
	else
	{
		const core::vector3df right0 = unit(b.crossProduct(a));
		const core::vector3df up0 = unit(a.crossProduct(right0));
		core::vector3df right, up;
		if (record->Facing == 2)
		{
			right.set(V[0], V[4], V[8]);
			up.set(V[1], V[5], V[9]);
		}
		else
		{
			right = unit(core::vector3df(V[1], V[5], V[9]).crossProduct(dir));
			up = unit(dir.crossProduct(right));
		}
		const core::matrix4 B = columns(right0, up0, a);
		// a degenerate record (parallel axes) keeps B as its own inverse
		core::matrix4 inverse = B;
		if (!B.getInverse(inverse))
			inverse = B;
		R = columns(right, up, dir) * inverse;
	}
	core::matrix4 T;
	T.setTranslation(p);
	AbsoluteTransformation = T * R * P * getRelativeTransformation();
	Flags |= scene::ESNF_ABSOLUTE_CHANGED | scene::ESNF_BOX_STALE;

	if (updateChildren)
		for (auto it = Children.begin(); it != Children.end(); ++it)
			(*it)->updateAbsolutePosition(true);
}

} // namespace collada
} // namespace ruv
