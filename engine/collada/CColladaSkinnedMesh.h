#ifndef RUV_COLLADA_CCOLLADASKINNEDMESH_H_INCLUDED
#define RUV_COLLADA_CCOLLADASKINNEDMESH_H_INCLUDED

#include "engine/collada/CRootLink.h"
#include "engine/collada/IColladaSkinnedMesh.h"
#include "engine/core/CMatrix4.h"

namespace ruv
{

namespace collada
{
class CMeshBufferProxy;
struct SSkin;
} // namespace collada

//! The mesh of a skin controller: a source mesh (static or morphing) deformed
//! on the CPU by the joint nodes found below the node given to attach. Skinned
//! vertices are in world space, so the box is a world-space box built from the
//! joints. A skin whose records do not hold (spans outside the image, indices
//! past the joints, non-float positions) has no buffers.
class CColladaSkinnedMesh : public collada::IColladaSkinnedMesh
{
public:
	CColladaSkinnedMesh(const collada::CColladaDatabase& db, collada::SController& controller, collada::Ref names,
		collada::IRootSceneNode* root, bool perFrameBuffers, video::IVideoDriver* driver);
	~CColladaSkinnedMesh() override;

	u32 getMeshBufferCount() const override { return Buffers.size(); }
	using IColladaMesh::getMeshBuffer;
	scene::IMeshBuffer* getMeshBuffer(u32 index) const override;
	//! Recomputed from the joints when the cache is dirty.
	const core::aabbox3df& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3df&) override {}
	u32 getType() const override { return 2; }
	void onAnimate(u32 timeMs) override;
	u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 bufferIndex) override;
	void releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex) override;
	void skin(u32 bufferIndex) override;
	void setIsSkinningEnabled(bool enabled) override;

	//! Looks the joints up below node (again on every call).
	virtual void attach(scene::ISceneNode* node);
	//! How often it was bound.
	u32 getAttachCount() const { return AttachCount; }
	//! The node below which the joints were looked up, or null.
	scene::ISceneNode* getAttachNode() const { return AttachNode; }
	//! Takes a mesh about to go (its last reference) out of the root's lists of
	//! skinned and morphing meshes, which hold no reference of their own.
	static void forgetInRoot(collada::IRootSceneNode* root, IColladaMesh* mesh);

	bool isBindShapeIdentity() const { return BindShapeIdentity; }
	const core::matrix4& getBindShapeMatrix() const { return BindShape; }
	IColladaMesh* getSourceMesh() const { return Source; }
	//! The joint's current skinning matrix.
	const core::matrix4& getSkinningMatrix(u32 joint) const { return Cache[joint].Matrix; }
	u32 getJointCount() const { return Cache.size(); }

	//! The root whose skinned-mesh list holds the mesh (IRootSceneNode::addSkinnedMesh).
	collada::CRootLink RootEntry;

private:
	struct SMatrixCacheEntry
	{
		core::matrix4 Matrix;
		//! The joint node's own absolute transformation; null when not found.
		const core::matrix4* JointTransform;
	};
	struct SBuffer
	{
		collada::CMeshBufferProxy* Buffer;
		//! Index of the buffer's first vertex in the influence pairs.
		u32 FirstInfluence;
	};

	bool instanciateMesh(collada::IRootSceneNode* root);
	//! Points buffer i's proxy at the source buffer's current positions and normals, or at none.
	void showSourceArrays(u32 i, bool show);
	//! Checks every span and index the skinning will read; logs and answers false.
	bool checkSkin();
	void prepareSkinBuffers(bool perFrameBuffers, video::IVideoDriver* driver);
	void prepareSkeletonMtxPtrCache();
	void prepareSkeletonMtxCache();
	void computeBoundingBox();
	const core::matrix4& jointTransform(u32 joint) const;

	bool BindShapeIdentity;
	bool CacheDirty;
	bool JointsUnresolved;
	bool SourcePrepared;
	core::array<SMatrixCacheEntry> Cache;
	//! The cache's matrices, 16 floats each, as the vertex loop reads them.
	core::array<f32> Packed;
	core::array<SBuffer> Buffers;
	IColladaMesh* Source;
	collada::SSkin* Skin;
	collada::Ref Names;
	scene::ISceneNode* AttachNode;
	core::matrix4 BindShape;
	// the skin's arrays, checked against the image at construction
	const collada::Ref* JointNames;
	const f32* InverseBind;
	const f32* Weights;
	const u8* InfluenceCounts;
	const u16* Influences;
	const f32* JointBoxes;
	u32 AttachCount;
};

} // namespace ruv

#endif
