#include "engine/collada/CColladaMeshSceneNode.h"

#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"

namespace ruv
{

using namespace collada;

CColladaMeshSceneNode::CColladaMeshSceneNode(IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: CSceneNode(mesh ? mesh->Database : CColladaDatabase(), node), Mesh(mesh), Root(root)
{
	setID(id);
	setPosition(position);
	setRotation(rotation);
	setScale(scale);
	if (Mesh)
		Mesh->grab();
}

CColladaMeshSceneNode::~CColladaMeshSceneNode()
{
	for (u32 i = 0; i < Materials.size(); ++i)
		if (Materials[i])
			Materials[i]->drop();
	if (Mesh)
		Mesh->drop();
}

void CColladaMeshSceneNode::prepareMaterial()
{
	for (u32 i = 0; i < Materials.size(); ++i)
		if (Materials[i])
			Materials[i]->drop();
	Materials.clear();
	if (!Mesh)
		return;
	for (u32 i = 0; i < Mesh->Materials.size(); ++i)
	{
		SMaterial* record = Mesh->Materials[i];
		CMaterial* material = nullptr;
		if (record)
		{
			// the record may be another file's: build it through the handle that holds it
			const CColladaDatabase* db = Mesh->findDatabase(record);
			const c8* id = db ? db->image().text(record->ID) : nullptr;
			material = Root && id ? Root->findMaterial(id) : nullptr;
			if (material)
				material->grab();
			else if (db)
			{
				material = db->constructMaterial(record, Root);
				if (material && Root)
				{
					// the registry keeps the creation reference, the node one more
					Root->Materials.push_back(material);
					material->grab();
				}
			}
		}
		Materials.push_back(material);
	}
}

video::SMaterial* CColladaMeshSceneNode::getMaterial(u32 index)
{
	CMaterial* m = getColladaMaterial(index);
	return m ? &m->getMaterial() : nullptr;
}

const core::aabbox3df& CColladaMeshSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : CSceneNode::getBoundingBox();
}

} // namespace ruv
