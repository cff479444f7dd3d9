#ifndef RUV_COLLADA_CPARTICLESYSTEMSCENENODE_H_INCLUDED
#define RUV_COLLADA_CPARTICLESYSTEMSCENENODE_H_INCLUDED

#include "engine/collada/CSceneNode.h"

namespace ruv
{
namespace collada
{

class CMaterial;
class IRootSceneNode;

//! A particle system built from an emitter record; it enters the root's list.
class CParticleSystemSceneNode : public CSceneNode
{
public:
	CParticleSystemSceneNode(const CColladaDatabase& db, SEmitter& emitter, Ref names, IRootSceneNode* root);
	~CParticleSystemSceneNode() override;

	void initParticleSystem() { Initialized = true; }
	//! Binds the force nodes its emitter names, found under node.
	void attach(scene::ISceneNode* node);
	//! Builds its materials from the material records bound to it.
	virtual void prepareMaterial();

	//! Material records appended from an emitter instance's bindings.
	core::array<SMaterial*> MaterialRecords;
	core::array<CMaterial*> Materials;
	SEmitter* Emitter;
	Ref Names;
	IRootSceneNode* Root;
	bool Initialized;
	u32 AttachCount;
};

} // namespace collada
} // namespace ruv

#endif
