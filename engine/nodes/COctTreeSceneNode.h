#ifndef RUV_NODES_COCTTREESCENENODE_H_INCLUDED
#define RUV_NODES_COCTTREESCENENODE_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/nodes/OctTree.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace scene
{

class IMesh;

//! A static mesh drawn through an octree (type "octt"): only the boxes the camera's
//! frustum does not exclude are drawn, one draw per chunk. Detached at construction.
class COctTreeSceneNode : public ISceneNode
{
public:
	COctTreeSceneNode(s32 id, s32 minimalPolysPerNode);
	~COctTreeSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	ESCENE_NODE_TYPE getType() const override { return ESNT_OCT_TREE; }

	//! Replaces the geometry with the mesh's; false, changing nothing, for a null mesh.
	bool createTree(IMesh* mesh);
	void deleteTree();

	s32 getVertexType() const { return VertexType; }
	s32 getMinimalPolysPerNode() const { return MinimalPolysPerNode; }
	//! The tree's node count; 0 without a tree.
	u32 getNodeCount() const;

protected:
	template <class T>
	bool buildTree(IMesh* mesh, OctTree<T>*& tree, core::array<typename OctTree<T>::SMeshChunk>& chunks, u32& polys);
	template <class T>
	void draw(OctTree<T>* tree, const core::array<typename OctTree<T>::SMeshChunk>& chunks, bool transparentPass);
	void drawDebug(const core::aabbox3df& frustumBox);

	core::aabbox3df Box;
	OctTree<video::S3DVertex>* StdOctTree;
	core::array<OctTree<video::S3DVertex>::SMeshChunk> StdMeshes;
	OctTree<video::S3DVertex2TCoords>* LightMapOctTree;
	core::array<OctTree<video::S3DVertex2TCoords>::SMeshChunk> LightMapMeshes;
	OctTree<video::S3DVertexTangents>* TangentsOctTree;
	core::array<OctTree<video::S3DVertexTangents>::SMeshChunk> TangentsMeshes;
	s32 VertexType;
	core::array<video::SMaterial> Materials;
	core::stringc MeshName;
	s32 MinimalPolysPerNode;
	s32 PassCount;
	//! The frustum of the current draw in the mesh's coordinates.
	SViewFrustum ObjectFrustum;
};

} // namespace scene
} // namespace ruv

#endif
