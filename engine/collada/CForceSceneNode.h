#ifndef RUV_COLLADA_CFORCESCENENODE_H_INCLUDED
#define RUV_COLLADA_CFORCESCENENODE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/scene/CEmptySceneNode.h"

namespace ruv
{
namespace particle_system
{

//! A particle force built from a force record (type "daef"); its force works in
//! the node's own absolute frame.
class CForceSceneNode : public scene::CEmptySceneNode, public collada::IObject
{
public:
	CForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);
	scene::ESCENE_NODE_TYPE getType() const override;

	collada::SForce* Force;
	const core::matrix4& Frame;

protected:
	//! Value i (1 to 7) of the record's parameter block, as its bits.
	u32 param(u32 i) const;
	f32 paramf(u32 i) const;
};

class CGravityForceSceneNode : public CForceSceneNode
{
public:
	CGravityForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);
	f32 Strength, Decay;
	s32 Type;
};

class CWindForceSceneNode : public CForceSceneNode
{
public:
	CWindForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);
	f32 Strength, Decay, Turbulence, Frequency, Scale;
	s32 Type;
};

class CDeflectorForceSceneNode : public CForceSceneNode
{
public:
	CDeflectorForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);
	f32 Bounce, Variation, Chaos, Friction, InheritVelocity, Width, Length;
};

} // namespace particle_system
} // namespace ruv

#endif
