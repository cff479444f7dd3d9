#ifndef RUV_NODES_CPARTICLESYSTEMSCENENODE_H_INCLUDED
#define RUV_NODES_CPARTICLESYSTEMSCENENODE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvList.h"
#include "engine/nodes/IParticleSystemSceneNode.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{

template <class T>
class CMeshBuffer;

//! Up to MAX_PARTICLES particles ticked by the engine timer and drawn as camera-facing
//! quads of one buffer in one call (type "ptcl"); detached at construction.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
	CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale);
	~CParticleSystemSceneNode() override;

	void setParticleSize(const core::dimension2d<f32>& size) override { ParticleSize = size; }
	void setParticlesAreGlobal(bool global) override { ParticlesAreGlobal = global; }
	IParticleEmitter* getEmitter() override { return Emitter; }
	void setEmitter(IParticleEmitter* emitter) override;
	void addAffector(IParticleAffector* affector) override;
	void removeAllAffectors() override;

	IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node,
		bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber,
		bool everyMeshVertex, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) override;
	IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, u32 minPPS,
		u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
		s32 maxAngle) override;
	IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& normal, f32 length, bool outlineOnly, const core::vector3df& direction, u32 minPPS,
		u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
		s32 maxAngle) override;
	IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
		f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minPPS, u32 maxPPS,
		const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
		s32 maxAngle) override;
	IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minPPS, u32 maxPPS,
		const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
		s32 maxAngle) override;
	IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) override;
	IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) override;

	IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
		bool affectX, bool affectY, bool affectZ) override;
	IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
		u32 timeNeededToFadeOut) override;
	IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
	IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
		const core::vector3df& pivotPoint) override;
	IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
		u32 fadeForTime) override;
	IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) override;

	u32 getNumberOfParticles() const override { return Particles.size(); }
	void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { BillboardType = type; }
	void setTransparency(f32 transparency) override { Transparency = transparency; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void OnRegisterSceneNode() override;
	//! Ticks with the engine timer's time (not timeMs) unless the timer is stopped.
	void OnAnimate(u32 timeMs) override;
	//! Rebuilds the quads; draws them unless renderData is null.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
	ISceneNode* clone() override;

	//! One tick at the given timer time: emission, affectors, ageing and movement.
	void doParticleSystem(u32 now);

	// For tests and tools that look at the state directly.
	const core::array<SParticle>& getParticles() const { return Particles; }
	const core::list<IParticleAffector*>& getAffectors() const { return Affectors; }
	const core::dimension2d<f32>& getParticleSize() const { return ParticleSize; }
	bool getParticlesAreGlobal() const { return ParticlesAreGlobal; }
	u32 getLastUpdateTime() const { return LastUpdateTime; }
	const CMeshBuffer<video::S3DVertex>* getBuffer() const { return Buffer; }

private:
	void reallocateBuffers();

	core::list<IParticleAffector*> Affectors;
	IParticleEmitter* Emitter;
	core::array<SParticle> Particles;
	core::dimension2d<f32> ParticleSize;
	u32 LastUpdateTime;
	CMeshBuffer<video::S3DVertex>* Buffer;
	E_PARTICLE_BILLBOARD_TYPE BillboardType;
	bool ParticlesAreGlobal;
	f32 Transparency;
};

} // namespace scene
} // namespace ruv

#endif
