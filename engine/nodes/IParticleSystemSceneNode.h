#ifndef RUV_NODES_IPARTICLESYSTEMSCENENODE_H_INCLUDED
#define RUV_NODES_IPARTICLESYSTEMSCENENODE_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/nodes/IParticleAffector.h"
#include "engine/nodes/IParticleMeshEmitter.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

//! How particle quads are turned; every value but 1 behaves as camera-facing.
enum E_PARTICLE_BILLBOARD_TYPE
{
	//! parallel to the view plane
	EPBT_CAMERA_FACING = 0,
	//! lying in the plane across the camera's up vector
	EPBT_UP_FACING = 1
};

//! A scene node of particles made by one emitter and changed by a list of affectors.
//! The create operations return a new object with one reference for the caller.
class IParticleSystemSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	virtual void setParticleSize(const core::dimension2d<f32>& size) = 0;
	virtual void setParticlesAreGlobal(bool global) = 0;
	//! No reference is added; null when there is none.
	virtual IParticleEmitter* getEmitter() = 0;
	//! Takes a reference on the new emitter (null allowed) and drops the old one.
	virtual void setEmitter(IParticleEmitter* emitter) = 0;
	//! Takes a reference and appends; an affector may be in several lists.
	virtual void addAffector(IParticleAffector* affector) = 0;
	virtual void removeAllAffectors() = 0;

	virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node,
		bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber,
		bool everyMeshVertex, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) = 0;
	virtual IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
		u32 minPPS, u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife,
		u32 maxLife, s32 maxAngle) = 0;
	virtual IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& normal, f32 length, bool outlineOnly, const core::vector3df& direction, u32 minPPS,
		u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife,
		s32 maxAngle) = 0;
	virtual IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection,
		const core::vector3df& direction, f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
		u32 minPPS, u32 maxPPS, const video::SColor& minColor, const video::SColor& maxColor, u32 minLife,
		u32 maxLife, s32 maxAngle) = 0;
	virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minPPS, u32 maxPPS,
		const video::SColor& minColor, const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) = 0;
	virtual IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
		const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) = 0;
	virtual IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
		const core::vector3df& direction, u32 minPPS, u32 maxPPS, const video::SColor& minColor,
		const video::SColor& maxColor, u32 minLife, u32 maxLife, s32 maxAngle) = 0;

	virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed,
		bool attract, bool affectX, bool affectY, bool affectZ) = 0;
	virtual IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
		u32 timeNeededToFadeOut) = 0;
	virtual IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) = 0;
	virtual IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
		const core::vector3df& pivotPoint) = 0;
	virtual IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
		u32 fadeForTime) = 0;
	virtual IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) = 0;

	virtual u32 getNumberOfParticles() const = 0;
	virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
	//! Below 1, drawn particles are pulled toward the fade target colour.
	virtual void setTransparency(f32 transparency) = 0;
};

} // namespace scene
} // namespace ruv

#endif
