#ifndef RUV_COLLADA_CCOLLADAMESHSCENENODE_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMESHSCENENODE_H_INCLUDED

#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CRootLink.h"
#include "engine/scene/IMeshSceneNode.h"

namespace ruv
{

namespace collada
{
class CMaterial;
class IRootSceneNode;
} // namespace collada

//! A scene node showing an asset mesh ("daem"). Every buffer registers on its
//! own, in the solid or the transparent pass by its asset material, which the
//! nodes of one scene share through the scene root's registry; the render data
//! of an entry is the buffer index plus one.
class CColladaMeshSceneNode : public scene::IMeshSceneNode
{
public:
	CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* node, s32 id,
		const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);
	~CColladaMeshSceneNode() override;

	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	s32 getRenderVertexCount(void* renderData) const override;
	//! The mesh's box.
	const core::aabbox3df& getBoundingBox() const override;
	//! The node record's unique id; without a record the mesh's.
	const c8* getUID() const override;
	video::SMaterial* getMaterial(u32 index) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	void notifyMaterialChanged() override { MaterialsChanged = true; }
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_MESH; }
	//! Recomputes which buffers are drawn transparent.
	void onMaterialChanged() override;

	//! The mesh cannot be replaced.
	void setMesh(scene::IMesh*) override {}
	IColladaMesh* getMesh() override { return Mesh; }
	IColladaMesh* getMesh() const { return Mesh; }
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
	virtual scene::IMeshBuffer* getMeshBuffer(u32 index);

	//! Finds or builds the asset material of every buffer (called once after creation).
	void prepareMaterial();
	//! The asset material of buffer i, or null.
	collada::CMaterial* getColladaMaterial(u32 i) const { return i < Materials.size() ? Materials[i] : nullptr; }
	u32 getTransparentCount() const { return TransparentCount; }
	u32 getSolidCount() const { return SolidCount; }
	collada::SNode* getNodeRecord() const { return Node; }

protected:
	//! The material buffer i is drawn with: its asset material's, or its own.
	const video::SMaterial* bufferMaterial(u32 i);
	//! Draws buffer i, first preparing it when asked (and giving back what that took).
	void drawBuffer(video::IVideoDriver* driver, u32 i, bool prepare);

	collada::SNode* Node;
	IColladaMesh* Mesh;
	//! Cleared when the root goes first.
	collada::CRootLink Root;
	bool ReadOnlyMaterials;
	bool MaterialsChanged;
	u32 TransparentCount;
	u32 SolidCount;
	//! One per buffer; null where the buffer's material could not be built.
	core::array<collada::CMaterial*> Materials;
	core::array<s8> Transparent;
};

} // namespace ruv

#endif
