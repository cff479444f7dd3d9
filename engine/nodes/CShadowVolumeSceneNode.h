#ifndef RUV_NODES_CSHADOWVOLUMESCENENODE_H_INCLUDED
#define RUV_NODES_CSHADOWVOLUMESCENENODE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/nodes/IShadowVolumeSceneNode.h"

namespace ruv
{
namespace scene
{

//! Builds, per light, the shadow volume of its parent's mesh in the parent's object space
//! and draws it into the stencil buffer in the shadow pass (type "shdw").
class CShadowVolumeSceneNode : public IShadowVolumeSceneNode
{
public:
	struct SShadowVolume
	{
		core::vector3df* vertices = nullptr;
		s32 count = 0;
		s32 size = 0;
	};

	//! The index that marks an edge without a neighbouring face.
	static constexpr u16 NoNeighbour = 0xffff;

	CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
		bool zfailmethod = true, f32 infinity = 10000.0f);
	~CShadowVolumeSceneNode() override;

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SHADOW_VOLUME; }

	void setShadowMesh(const IMesh* mesh) override;
	void updateShadowVolumes() override;

	s32 getVolumeCount() const { return ShadowVolumesUsed; }
	const SShadowVolume& getVolume(s32 i) const { return ShadowVolumes[(u32)i]; }
	s32 getIndexCount() const { return IndexCount; }
	s32 getVertexCount() const { return VertexCount; }
	//! One entry per face edge; NoNeighbour where no other face shares the edge.
	const u16* getAdjacency() const { return Adjacency; }

protected:
	void createShadowVolume(const core::vector3df& light);
	void createZPassVolume(s32 faceCount, s32& numEdges, core::vector3df light, SShadowVolume* svp, bool caps);
	void createZFailVolume(s32 faceCount, s32& numEdges, const core::vector3df& light, SShadowVolume* svp);
	void calculateAdjacency(f32 epsilon = 0.0001f);

private:
	core::aabbox3df Box;
	core::array<SShadowVolume> ShadowVolumes;
	core::vector3df* Vertices;
	u16* Indices;
	u16* Adjacency;
	u16* Edges;
	bool* FaceData;
	const IMesh* ShadowMesh;
	s32 IndexCountAllocated;
	s32 VertexCountAllocated;
	s32 IndexCount;
	s32 VertexCount;
	s32 EdgeCount;
	s32 ShadowVolumesUsed;
	f32 Infinity;
	bool UseZFailMethod;
};

} // namespace scene
} // namespace ruv

#endif
