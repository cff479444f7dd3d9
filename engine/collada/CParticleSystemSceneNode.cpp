#include "engine/collada/CParticleSystemSceneNode.h"

#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"

namespace ruv
{
namespace collada
{

CParticleSystemSceneNode::CParticleSystemSceneNode(
	const CColladaDatabase& db, SEmitter& emitter, Ref names, IRootSceneNode* root)
	: CSceneNode(db, nullptr), Emitter(&emitter), Names(names), Root(root), Initialized(false), AttachCount(0)
{
	if (const c8* id = db.image().text(emitter.ID))
		UID = id;
	if (root)
		root->ParticleSystems.push_back(this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	for (u32 i = 0; i < Materials.size(); ++i)
		if (Materials[i])
			Materials[i]->drop();
}

void CParticleSystemSceneNode::attach(scene::ISceneNode*) { ++AttachCount; }

void CParticleSystemSceneNode::prepareMaterial()
{
	for (u32 i = 0; i < MaterialRecords.size(); ++i)
	{
		SMaterial* record = MaterialRecords[i];
		const c8* id = record ? Database.image().text(record->ID) : nullptr;
		CMaterial* material = Root && id ? Root->findMaterial(id) : nullptr;
		if (material)
			material->grab();
		else if (record)
		{
			material = Database.constructMaterial(record, Root);
			if (material && Root)
			{
				Root->Materials.push_back(material);
				material->grab();
			}
		}
		Materials.push_back(material);
	}
}

} // namespace collada
} // namespace ruv
