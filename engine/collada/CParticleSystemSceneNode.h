#ifndef RUV_COLLADA_CPARTICLESYSTEMSCENENODE_H_INCLUDED
#define RUV_COLLADA_CPARTICLESYSTEMSCENENODE_H_INCLUDED

#include "engine/collada/CSceneNode.h"

namespace ruv
{
namespace ps
{
class CPSQuadMeshBuffer;
class IParticleSystem;
} // namespace ps

namespace collada
{

class CMaterial;
class IRootSceneNode;

//! An emitter of an asset scene (type "daep"): a particle system filled from the
//! emitter record, advanced in the animation pass and drawn in world space as
//! one list of camera-facing quads with the emitter instance's material.
class CParticleSystemSceneNode : public CSceneNode
{
public:
	//! Enters the root's list of particle systems.
	CParticleSystemSceneNode(const CColladaDatabase& db, SEmitter& emitter, Ref names, IRootSceneNode* root);
	//! Leaves the root's list.
	~CParticleSystemSceneNode() override;

	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	scene::ESCENE_NODE_TYPE getType() const override;
	//! A particle node cannot be copied.
	ISceneNode* clone() override { return nullptr; }
	ISceneNode* clone(ISceneNode*, scene::ISceneManager*) override { return nullptr; }

	//! Builds the system from the emitter record.
	virtual void initParticleSystem();
	u32 getParticleCount() const;
	//! Builds its materials from the material records bound to it.
	virtual void prepareMaterial();
	//! Binds the force nodes its emitter instance names, found below root.
	virtual void attach(scene::ISceneNode* root);

	ps::IParticleSystem* getParticleSystem() const { return System; }
	//! The root whose list holds the node; null once the root is gone.
	IRootSceneNode* getRoot() const { return Root; }
	void clearRoot() { Root = nullptr; }
	//! The asset materials, one reference each.
	const core::array<CMaterial*>& getMaterials() const { return Materials; }

	//! Material records appended from an emitter instance's bindings.
	core::array<SMaterial*> MaterialRecords;

private:
	ps::IParticleSystem* System;
	ps::CPSQuadMeshBuffer* Quad;
	u32 LastTime;
	core::CMatrix4<f32>* ViewMatrix;
	SEmitter* Emitter;
	Ref Names;
	IRootSceneNode* Root;
	//! One reference each.
	core::array<CMaterial*> Materials;
	//! The material's texture animation is carried by the particles' texture coordinates.
	bool TextureAnimation;
};

} // namespace collada
} // namespace ruv

#endif
