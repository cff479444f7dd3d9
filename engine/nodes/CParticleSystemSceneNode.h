#ifndef RUV_NODES_CPARTICLESYSTEMSCENENODE_H_INCLUDED
#define RUV_NODES_CPARTICLESYSTEMSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! A particle system with its emitter and affectors (type "ptcl"); detached at construction.
class CParticleSystemSceneNode : public ISceneNode
{
public:
	CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale)
		: ISceneNode(id, position, core::quaternion(rotation), scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
