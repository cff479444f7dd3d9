#include "engine/collada/CForceSceneNode.h"

#include <cstring>

namespace ruv
{
namespace particle_system
{

CForceSceneNode::CForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: scene::CEmptySceneNode(-1), collada::IObject(db), Force(force), Frame(AbsoluteTransformation)
{
}

scene::ESCENE_NODE_TYPE CForceSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(scene::makeNodeTypeCode('d', 'a', 'e', 'f'));
}

u32 CForceSceneNode::param(u32 i) const
{
	const u32* block = Force ? Database.image().array<u32>(Force->Params, 7) : nullptr;
	return block && i >= 1 && i <= 7 ? block[i - 1] : 0;
}

f32 CForceSceneNode::paramf(u32 i) const
{
	const u32 bits = param(i);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	return v;
}

CGravityForceSceneNode::CGravityForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: CForceSceneNode(db, force), Strength(paramf(1)), Decay(paramf(2)), Type(static_cast<s32>(param(3)))
{
}

CWindForceSceneNode::CWindForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: CForceSceneNode(db, force), Strength(paramf(1)), Decay(paramf(2)), Turbulence(paramf(4)),
	  Frequency(paramf(5)), Scale(paramf(6)), Type(static_cast<s32>(param(3)))
{
}

CDeflectorForceSceneNode::CDeflectorForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: CForceSceneNode(db, force), Bounce(paramf(1)), Variation(paramf(2)), Chaos(paramf(3)), Friction(paramf(4)),
	  InheritVelocity(paramf(5)), Width(paramf(6)), Length(paramf(7))
{
}

} // namespace particle_system
} // namespace ruv
