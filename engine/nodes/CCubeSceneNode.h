#ifndef RUV_NODES_CCUBESCENENODE_H_INCLUDED
#define RUV_NODES_CCUBESCENENODE_H_INCLUDED

#include "engine/mesh/CMeshBuffer.h"
#include "engine/scene/IMeshSceneNode.h"

namespace ruv
{
namespace scene
{

class SMesh;

//! An axis-aligned cube of one edge length centred on the node (type "cube"); detached
//! at construction.
class CCubeSceneNode : public IMeshSceneNode
{
public:
	CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
		const core::vector3df& scale);
	~CCubeSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
	ISceneNode* clone() override;

	//! The node's mesh; a taker who keeps it grabs it like any other mesh.
	IMesh* getMesh() override;
	void setMesh(IMesh* mesh) override {}
	void setReadOnlyMaterials(bool readonly) override {}
	bool isReadOnlyMaterials() const override { return false; }

	//! Rebuilds the 12 vertices from the stored size.
	void setSize();
	f32 getSize() const { return Size; }

private:
	// held by reference rather than by value, so that a taker of getMesh() may outlive the node
	SMesh* Mesh;
	SMeshBuffer* Buffer;
	f32 Size;
};

} // namespace scene
} // namespace ruv

#endif
