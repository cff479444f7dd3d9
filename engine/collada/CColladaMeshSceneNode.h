#ifndef RUV_COLLADA_CCOLLADAMESHSCENENODE_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMESHSCENENODE_H_INCLUDED

#include "engine/collada/CSceneNode.h"

namespace ruv
{
class IColladaMesh;

namespace collada
{
class CMaterial;
class IRootSceneNode;
} // namespace collada

//! A scene node showing an asset mesh, with one asset material per buffer taken
//! from the scene root's registry (built there when missing).
class CColladaMeshSceneNode : public collada::CSceneNode
{
public:
	CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* node, s32 id,
		const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);
	~CColladaMeshSceneNode() override;

	//! Builds the buffers' materials from the mesh's material records.
	virtual void prepareMaterial();

	IColladaMesh* getMesh() const { return Mesh; }
	video::SMaterial* getMaterial(u32 index) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	//! The asset material of buffer i, or null.
	collada::CMaterial* getColladaMaterial(u32 i) const { return i < Materials.size() ? Materials[i] : nullptr; }
	const core::aabbox3df& getBoundingBox() const override;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_MESH; }

protected:
	IColladaMesh* Mesh;
	collada::IRootSceneNode* Root;
	core::array<collada::CMaterial*> Materials;
};

namespace collada
{

class CSkinnedMeshSceneNode : public CColladaMeshSceneNode
{
public:
	using CColladaMeshSceneNode::CColladaMeshSceneNode;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_SKIN_MESH; }
};

class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode
{
public:
	using CSkinnedMeshSceneNode::CSkinnedMeshSceneNode;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_MODULAR_SKIN; }
};

} // namespace collada
} // namespace ruv

#endif
