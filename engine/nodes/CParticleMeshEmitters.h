#ifndef RUV_NODES_CPARTICLEMESHEMITTERS_H_INCLUDED
#define RUV_NODES_CPARTICLEMESHEMITTERS_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/nodes/CParticleEmitterBase.h"
#include "engine/nodes/IParticleMeshEmitter.h"

namespace ruv
{
namespace scene
{

class IAnimatedMesh;
class IMeshBuffer;

//! What both mesh emitters share: the vertex choice and the particle made from a vertex.
struct SParticleMeshEmission
{
	SParticleMeshEmission(bool useNormalDirection, f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex)
		: BufferCount(0), MBNumber(mbNumber), EveryMeshVertex(everyMeshVertex),
		  UseNormalDirection(useNormalDirection), NormalDirectionModifier(normalDirectionModifier)
	{
	}

	//! count iterations over mesh (null emits nothing), into Particles.
	void emit(const SParticleEmitterCore& core, IMesh* mesh, u32 count, u32 now);

	u32 BufferCount;
	s32 MBNumber;
	bool EveryMeshVertex;
	bool UseNormalDirection;
	f32 NormalDirectionModifier;
	core::array<SParticle> Particles;

private:
	void emitFrom(const SParticleEmitterCore& core, IMeshBuffer* buffer, u32 vertex, u32 now);
};

//! Emits from the vertices of a mesh it does not hold a reference on.
class CParticleMeshEmitter : public CParticleEmitterBase<IParticleMeshEmitter>
{
public:
	CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
		f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minPPS, u32 maxPPS,
		const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle);

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

	void setMesh(IMesh* mesh) override;
	void setUseNormalDirection(bool v) override { E.UseNormalDirection = v; }
	void setNormalDirectionModifier(f32 v) override { E.NormalDirectionModifier = v; }
	void setEveryMeshVertex(bool v) override { E.EveryMeshVertex = v; }
	IMesh* getMesh() const override { return Mesh; }
	bool isUsingNormalDirection() const override { return E.UseNormalDirection; }
	f32 getNormalDirectionModifier() const override { return E.NormalDirectionModifier; }
	bool getEveryMeshVertex() const override { return E.EveryMeshVertex; }
	bool getUseNormalDirection() const { return E.UseNormalDirection; }
	s32 getMBNumber() const override { return E.MBNumber; }

private:
	IMesh* Mesh;
	SParticleMeshEmission E;
};

//! Emits from the vertices of the current frame of an animated mesh node. The node is
//! not held, except one handed over with keepNode (the node's copy of an emitter).
class CParticleAnimatedMeshSceneNodeEmitter : public CParticleEmitterBase<IParticleAnimatedMeshSceneNodeEmitter>
{
public:
	CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
		const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
		u32 minPPS, u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife,
		u32 maxLife, s32 maxAngle);
	~CParticleAnimatedMeshSceneNodeEmitter() override;

	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

	void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) override;
	void setUseNormalDirection(bool v) override { E.UseNormalDirection = v; }
	void setNormalDirectionModifier(f32 v) override { E.NormalDirectionModifier = v; }
	void setEveryMeshVertex(bool v) override { E.EveryMeshVertex = v; }
	IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const override { return Node; }
	bool isUsingNormalDirection() const override { return E.UseNormalDirection; }
	f32 getNormalDirectionModifier() const override { return E.NormalDirectionModifier; }
	bool getEveryMeshVertex() const override { return E.EveryMeshVertex; }
	bool getUseNormalDirection() const { return E.UseNormalDirection; }
	s32 getMBNumber() const override { return E.MBNumber; }

	//! Takes over the caller's reference on node, dropped when the emitter goes.
	void keepNode(IAnimatedMeshSceneNode* node);

private:
	IAnimatedMeshSceneNode* Node;
	IAnimatedMesh* AnimatedMesh;
	IMesh* BaseMesh;
	IAnimatedMeshSceneNode* KeptNode;
	SParticleMeshEmission E;
};

} // namespace scene
} // namespace ruv

#endif
