#ifndef RUV_NODES_CMESHSCENENODE_H_INCLUDED
#define RUV_NODES_CMESHSCENENODE_H_INCLUDED

#include "engine/scene/IMeshSceneNode.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

//! A node drawing a static mesh (type "mesh") with its own copy of every buffer's
//! material, or the buffers' own materials in read-only mode. Detached at construction;
//! holds a reference on its mesh.
class CMeshSceneNode : public IMeshSceneNode
{
public:
	CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position, const core::quaternion& rotation,
		const core::vector3df& scale);
	CMeshSceneNode(IMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
		const core::quaternion& rotation, const core::vector3df& scale);
	~CMeshSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_MESH; }
	ISceneNode* clone() override;

	void setMesh(IMesh* mesh) override;
	IMesh* getMesh() override { return Mesh; }
	IMesh* getMesh() const { return Mesh; }
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

protected:
	void copyMaterials();
	//! The material a buffer is drawn with: its own in read-only mode or past the copies.
	const video::SMaterial& drawMaterial(u32 i, const IMeshBuffer* mb) const;
	void renderDebugData();

	core::array<video::SMaterial> Materials;
	core::aabbox3df Box;
	video::SMaterial ReadOnlyMaterial;
	IMesh* Mesh;
	s32 PassCount;
	bool ReadOnlyMaterials;
};

} // namespace scene
} // namespace ruv

#endif
