#ifndef RUV_BATCH_IBATCH_SCENE_NODE_H_INCLUDED
#define RUV_BATCH_IBATCH_SCENE_NODE_H_INCLUDED

#include "engine/scene/IMeshSceneNode.h"

namespace ruv
{
namespace video
{
class CBatchBuffer;
class IVideoDriver;
} // namespace video

namespace scene
{

class IBatchMesh;

//! A node that compiles a scene subtree once into a batch mesh and then draws the batch
//! mesh: solid batches whole or by their visible segments (from a per-batch index cache),
//! transparent segments one by one, merged into runs when drawn.
class IBatchSceneNode : public IMeshSceneNode
{
public:
	//! Visibility of one batch in the current frame.
	struct SBatchInfo
	{
		u32 VisibleCount;
		u32 DrawnCount;
		u32 LastFrame;
		//! Bit 0: the visible set changed since the cached indices were built.
		u32 Flags;
		//! Where the batch's visible-segment list starts, in u32 from the block start.
		u32 ListOffset;
	};

	IBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce);
	~IBatchSceneNode() override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	//! The compiled geometry already lies in world space: the box as it is.
	const core::aabbox3df& getTransformedBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override;

	void setMesh(IMesh* mesh) override {}
	IMesh* getMesh() override;
	const IBatchMesh* getMesh() const { return BatchMesh; }
	void setReadOnlyMaterials(bool readonly) override {}
	bool isReadOnlyMaterials() const override { return true; }

	//! Draws the subtree of root (the scene root when null) into the batch mesh.
	virtual void compile(ISceneNode* root, bool skipPostCompile, u32 vertexBytes, u32 indexBytes);
	//! Per-batch records, lists and caches for the compiled mesh.
	virtual void postCompile();
	virtual void renderBatchBBoxes(video::IVideoDriver* driver, u32 batch) = 0;
	virtual IBatchMesh* allocateDefaultBatchMesh() const = 0;

	IBatchMesh* getBatchMesh() const { return BatchMesh; }
	void setBatchAutomaticCulling(E_CULLING_TYPE type) { BatchAutomaticCulling = type; }
	void setSegmentAutomaticCulling(E_CULLING_TYPE type) { SegmentAutomaticCulling = type; }
	E_CULLING_TYPE getSegmentAutomaticCulling() const { return SegmentAutomaticCulling; }
	void setVisibleIndexCache(bool on);
	bool hasVisibleIndexCache() const { return HasVisibleIndexCache; }
	//! Marks one batch's cached indices stale, or rebuilds the whole cache for 0xffffffff.
	void invalidateVisibleIndexCache(u32 batch);
	u32 clearVisibleSegments();
	void registerSolidBatches();
	void registerTransparentBatches();
	u32 updateInfo(u32 first, u32 end);
	void updateIndices(u32 batch, video::CBatchBuffer* buffer, const u16* indices);
	void renderSolidBatch(video::IVideoDriver* driver, u32 batch);
	void flushTransparentBatch(video::IVideoDriver* driver);

	u32 getSolidBatchCount() const { return SolidBatchCount; }
	u32 getMaxSolidIndexCount() const { return MaxSolidIndexCount; }
	u32 getMaxTransparentIndexCount() const { return MaxTransparentIndexCount; }
	//! Null before postCompile.
	SBatchInfo* getBatchInfo(u32 batch) const;
	//! The batch's visible-segment list (VisibleCount entries).
	const u32* getVisibleSegments(u32 batch) const;
	//! How often a batch's cached indices were rebuilt since postCompile.
	u32 getCacheRebuildCount() const { return CacheRebuilds; }

protected:
	void allocateVisibleIndexCache();
	//! Appends the batch's listed segments' triangles to the buffer's written indices.
	void appendListed(u32 batch, video::CBatchBuffer* buffer, const u16* indices, u32 count);

	IBatchMesh* BatchMesh;
	E_CULLING_TYPE BatchAutomaticCulling;
	E_CULLING_TYPE SegmentAutomaticCulling;
	u32 MaxSolidIndexCount;
	u32 MaxTransparentIndexCount;
	u32 SolidBatchCount;
	bool RegisterSolidBatchesOnce;
	bool HasVisibleIndexCache;
	u16* VisibleIndexCache;
	u32* BatchInfos;
	u32 CurrentTransparentBatch;
	u32 CacheRebuilds;
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
