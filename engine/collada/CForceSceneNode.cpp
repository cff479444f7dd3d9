#include "engine/collada/CForceSceneNode.h"

#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/core/ruvMemory.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/xml/IAttributes.h"

#include <cstring>

namespace ruv
{
namespace particle_system
{

CForceSceneNode::CForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
	  collada::IObject(db), Force(force)
{
}

const core::aabbox3df& CForceSceneNode::getBoundingBox() const
{
	static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	return box;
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

namespace
{

// The particle system a force is bound to, or null.
ps::IParticleSystem* systemOf(collada::CParticleSystemSceneNode* node)
{
	return node ? node->getParticleSystem() : nullptr;
}

} // namespace

// ---- gravity

CGravityForceSceneNode::CGravityForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: CForceSceneNode(db, force)
{
	Params.Matrix = &AbsoluteTransformation;
	Params.Strength = paramf(1);
	Params.Decay = paramf(2);
	Params.Type = static_cast<s32>(param(3));
}

void CGravityForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CForceSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("decay", Params.Decay);
	out->addFloat("strength", Params.Strength);
	out->addInt("type", Params.Type);
}

void CGravityForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	CForceSceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	Params.Decay = in->getAttributeAsFloat("decay");
	Params.Strength = in->getAttributeAsFloat("strength");
	Params.Type = in->getAttributeAsInt("type");
}

void CGravityForceSceneNode::bind(collada::CParticleSystemSceneNode* node)
{
	if (ps::IParticleSystem* system = systemOf(node))
		system->addPForce(new (EMH_DEFAULT) ps::PForceProxy<ps::PGravity>(&Params, 0, this));
}

// ---- wind

CWindForceSceneNode::CWindForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: CForceSceneNode(db, force)
{
	Params.Matrix = &AbsoluteTransformation;
	Params.Strength = paramf(1);
	Params.Decay = paramf(2);
	Params.Type = static_cast<s32>(param(3));
	Params.Turbulence = paramf(4);
	Params.Frequency = paramf(5);
	Params.Scale = paramf(6);
}

namespace
{

const c8* const WIND_KEYS[5] = {"strength", "decay", "turbulence", "frequency", "scale"};
const c8* const DEFLECTOR_KEYS[7] = {"bounce", "variation", "chaos", "friction", "inheritVelocity", "width", "length"};

} // namespace

void CWindForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CForceSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	const f32 values[5] = {Params.Strength, Params.Decay, Params.Turbulence, Params.Frequency, Params.Scale};
	for (u32 i = 0; i < 5; ++i)
		out->addFloat(WIND_KEYS[i], values[i]);
}

void CWindForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	CForceSceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	f32* values[5] = {&Params.Strength, &Params.Decay, &Params.Turbulence, &Params.Frequency, &Params.Scale};
	for (u32 i = 0; i < 5; ++i)
		*values[i] = in->getAttributeAsFloat(WIND_KEYS[i]);
}

void CWindForceSceneNode::bind(collada::CParticleSystemSceneNode* node)
{
	if (ps::IParticleSystem* system = systemOf(node))
		system->addPForce(new (EMH_DEFAULT) ps::PForceProxy<ps::PWind>(&Params, 0, this));
}

// ---- deflector

CDeflectorForceSceneNode::CDeflectorForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force)
	: CForceSceneNode(db, force)
{
	Params.Matrix = &AbsoluteTransformation;
	Params.Bounce = paramf(1);
	Params.Variation = paramf(2);
	Params.Chaos = paramf(3);
	Params.Friction = paramf(4);
	Params.InheritVelocity = paramf(5);
	Params.Width = paramf(6);
	Params.Length = paramf(7);
}

void CDeflectorForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CForceSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	const f32 values[7] = {Params.Bounce, Params.Variation, Params.Chaos, Params.Friction, Params.InheritVelocity,
		Params.Width, Params.Length};
	for (u32 i = 0; i < 7; ++i)
		out->addFloat(DEFLECTOR_KEYS[i], values[i]);
}

void CDeflectorForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	CForceSceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	f32* values[7] = {&Params.Bounce, &Params.Variation, &Params.Chaos, &Params.Friction, &Params.InheritVelocity,
		&Params.Width, &Params.Length};
	for (u32 i = 0; i < 7; ++i)
		*values[i] = in->getAttributeAsFloat(DEFLECTOR_KEYS[i]);
}

void CDeflectorForceSceneNode::bind(collada::CParticleSystemSceneNode* node)
{
	ps::IParticleSystem* system = systemOf(node);
	if (!system)
		return;
	ps::PForceProxy<ps::PDeflector>* proxy = new (EMH_DEFAULT) ps::PForceProxy<ps::PDeflector>(&Params, 1, this);
	proxy->Previous = AbsoluteTransformation;
	system->addPForce(proxy);
}

} // namespace particle_system
} // namespace ruv
