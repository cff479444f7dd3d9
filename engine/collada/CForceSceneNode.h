#ifndef RUV_COLLADA_CFORCESCENENODE_H_INCLUDED
#define RUV_COLLADA_CFORCESCENENODE_H_INCLUDED

#include "engine/collada/IObject.h"
#include "engine/ps/PForces.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace collada
{
class CParticleSystemSceneNode;
} // namespace collada

namespace particle_system
{

//! A particle force built from a force record (type "daef"); its force works in
//! the node's own world frame, so moving the node moves the force.
class CForceSceneNode : public scene::ISceneNode, public collada::IObject
{
public:
	CForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);

	//! Draws nothing.
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override;
	scene::ESCENE_NODE_TYPE getType() const override;
	//! Hands the particle system of node one force that reads this node's parameters.
	virtual void bind(collada::CParticleSystemSceneNode* node) {}

	collada::SForce* Force;

protected:
	//! Value i (1 to 7) of the record's parameter block, as its bits.
	u32 param(u32 i) const;
	f32 paramf(u32 i) const;
};

class CGravityForceSceneNode : public CForceSceneNode
{
public:
	CGravityForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void bind(collada::CParticleSystemSceneNode* node) override;

	ps::PGravityParams Params;
};

class CWindForceSceneNode : public CForceSceneNode
{
public:
	CWindForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void bind(collada::CParticleSystemSceneNode* node) override;

	ps::PWindParams Params;
};

class CDeflectorForceSceneNode : public CForceSceneNode
{
public:
	CDeflectorForceSceneNode(const collada::CColladaDatabase& db, collada::SForce* force);

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void bind(collada::CParticleSystemSceneNode* node) override;

	ps::PDeflectorParams Params;
};

} // namespace particle_system
} // namespace ruv

#endif
