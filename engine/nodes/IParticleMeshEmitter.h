#ifndef RUV_NODES_IPARTICLEMESHEMITTER_H_INCLUDED
#define RUV_NODES_IPARTICLEMESHEMITTER_H_INCLUDED

#include "engine/nodes/IParticleEmitter.h"

namespace ruv
{
namespace scene
{

class IMesh;
class IAnimatedMeshSceneNode;

//! Emits from the vertices of a static mesh.
class IParticleMeshEmitter : public IParticleEmitter
{
public:
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_MESH; }
	virtual void setMesh(IMesh* mesh) = 0;
	virtual void setUseNormalDirection(bool useNormalDirection) = 0;
	virtual void setNormalDirectionModifier(f32 modifier) = 0;
	virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;
	virtual IMesh* getMesh() const = 0;
	virtual bool isUsingNormalDirection() const = 0;
	virtual f32 getNormalDirectionModifier() const = 0;
	virtual bool getEveryMeshVertex() const = 0;
	//! The buffer drawn from; negative for a random buffer per particle.
	virtual s32 getMBNumber() const = 0;
};

//! Emits from the vertices of the current frame of an animated mesh node.
class IParticleAnimatedMeshSceneNodeEmitter : public IParticleEmitter
{
public:
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_ANIMATED_MESH; }
	virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
	virtual void setUseNormalDirection(bool useNormalDirection) = 0;
	virtual void setNormalDirectionModifier(f32 modifier) = 0;
	virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;
	virtual IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;
	virtual bool isUsingNormalDirection() const = 0;
	virtual f32 getNormalDirectionModifier() const = 0;
	virtual bool getEveryMeshVertex() const = 0;
	virtual s32 getMBNumber() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
