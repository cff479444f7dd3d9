#ifndef RUV_COLLADA_CSKINNEDMESHSCENENODE_H_INCLUDED
#define RUV_COLLADA_CSKINNEDMESHSCENENODE_H_INCLUDED

#include "engine/collada/CColladaMeshSceneNode.h"

namespace ruv
{
class CColladaModularSkinnedMesh;

namespace collada
{
class IColladaSkinnedMesh;

//! The node of a skinned asset mesh ("daes"). Skinned vertices are in world
//! space: while skinning is on it draws them with the identity and reports its
//! box untransformed; with skinning off it draws the source vertices through
//! its own transformation and the skin's bind shape. With a mesh that is not
//! skinned it behaves as the plain mesh node.
class CSkinnedMeshSceneNode : public CColladaMeshSceneNode
{
public:
	CSkinnedMeshSceneNode(IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
		const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);

	void render(void* renderData) override;
	const core::aabbox3df& getTransformedBoundingBox() const override;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_SKIN_MESH; }

	void setIsSkinningEnabled(bool enabled);
	//! The mesh when it is a skinned or a modular skinned one, else null.
	IColladaSkinnedMesh* getSkinnedMesh() const;
};

//! The node of a modular skinned mesh ("daeM"): the skinned node with access to
//! the mesh's categories and modules, and one enumeration attribute per
//! category holding the module shown. Category operations on another kind of
//! mesh do nothing and answer none.
class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode
{
public:
	using CSkinnedMeshSceneNode::CSkinnedMeshSceneNode;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_MODULAR_SKIN; }

	s32 getCategoryCount() const;
	const c8* getCategoryName(s32 category) const;
	s32 getCategoryId(const c8* name) const;
	s32 getCategoryModuleCount(s32 category) const;
	const c8* getModuleName(s32 category, s32 module) const;
	s32 getModuleId(const c8* name) const;
	s32 getCurrentModuleId(s32 category) const;
	const c8* getCurrentModuleName(s32 category) const;
	//! Selects through the mesh, then rebuilds the node's materials.
	void setCategoryModule(s32 category, s32 module);
	void setCategoryModule(const c8* category, const c8* module);

	//! The literal that stands for no module.
	static const c8* const NotUsed;

private:
	CColladaModularSkinnedMesh* modular() const;
};

} // namespace collada
} // namespace ruv

#endif
