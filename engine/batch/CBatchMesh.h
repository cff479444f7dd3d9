#ifndef RUV_BATCH_CBATCH_MESH_H_INCLUDED
#define RUV_BATCH_CBATCH_MESH_H_INCLUDED

#include "engine/batch/IBatchMesh.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/ruvArray.h"

namespace ruv
{
namespace video
{
class CBatchBuffer;
}

namespace scene
{

class ISceneNode;

//! A segment of a batch: its vertex and index ranges in the batch buffer, where it
//! started, its source buffer when it is tracked, its culling box and its frame stamp.
struct SBoundedSegment
{
	SBoundedSegment()
		: RenderLayer(0), VertexStart(0), VertexEnd(0), CompiledVertexEnd(0), IndexStart(0), IndexEnd(0),
		  CompiledIndexEnd(0), SourceBuffer(0), SegmentBox(0), FrameStamp(0), Enabled(true)
	{
	}

	s16 RenderLayer;
	u16 VertexStart;
	u16 VertexEnd;
	u16 CompiledVertexEnd;
	u32 IndexStart;
	u32 IndexEnd;
	u32 CompiledIndexEnd;
	const IMeshBuffer* SourceBuffer;
	const core::aabbox3d<f32>* SegmentBox;
	u32 FrameStamp;
	bool Enabled;
};

//! A segment that also names the scene node it was compiled from (not owned).
struct SNodeSegment : SBoundedSegment
{
	SNodeSegment() : Node(0) {}

	ISceneNode* Node;
};

namespace detail
{

//! Batch storage, boxes and the solid-before-transparent partition.
class CBatchMeshBase : public IBatchMesh
{
public:
	struct SBatch
	{
		explicit SBatch(u16 first = 0);
		SBatch(const SBatch& other);
		SBatch& operator=(const SBatch& other);
		~SBatch();
		void setBuffer(video::CBatchBuffer* buffer);

		video::CBatchBuffer* Buffer;
		u16 FirstSegment;
		u16 EndSegment;
		u16 StaticSegmentCount;
		core::aabbox3d<f32> Box;
	};

	CBatchMeshBase();
	~CBatchMeshBase() override;

	u32 getMeshBufferCount() const override { return Batches.size(); }
	IMeshBuffer* getMeshBuffer(u32 i) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3d<f32>& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3d<f32>& box) override;
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool on) override {}
	const core::aabbox3d<f32>& getBatchBoundingBox(u32 batch) const override;

	u32 getBatchCount() const override { return Batches.size(); }
	void setBuffer(u32 batch, video::CBatchBuffer* buffer) override;
	video::CBatchBuffer* getBuffer(u32 batch) const override;
	//! Only batches without tracked segments: updateSegmentContent writes into the others.
	void quantizeComponents(bool wideNormals, bool quantizePositions) override;

	//! Partitions the batches solid first; order[i] receives the old index of batch i.
	u32 sort(const video::IVideoDriver* driver, u32* order);
	using IBatchMesh::sort;

	u32 getTrackedBatchCount() const { return TrackedBatchCount; }

protected:
	//! Refreshes the boxes when sorted since, or once a frame with tracked segments.
	void refreshBoxes() const;

	core::array<SBatch> Batches;
	core::aabbox3d<f32> StaticBox;
	core::aabbox3d<f32> BoundingBox;
	u32 TrackedBatchCount;
	u32 BoxFrame;
	bool BoxesDirty;
};

} // namespace detail

//! A batch mesh over one segment record type.
template <class T>
class CBatchMesh : public detail::CBatchMeshBase
{
public:
	CBatchMesh() {}
	~CBatchMesh() override;

	void updateBoundingBox() override;
	bool clear() override;
	u32 sort(const video::IVideoDriver* driver) override;
	void updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* source, u32 attributeMask,
		bool updateIndices, bool useMaterial) override;
	void setRenderLayer(u32 batch, u32 segment, s16 layer) override;
	s16 getRenderLayer(u32 batch, u32 segment) const override;

	u32 addBatch() override;
	u32 addSegment(u32 batch, u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd) override;
	u32 getSegmentCount(u32 batch) const override;
	void getSegmentVertexRange(u32 batch, u32 segment, u16& start, u16& end) const override;
	void getSegmentIndexRange(u32 batch, u32 segment, u32& start, u32& end) const override;
	void* getSegmentData(u32 batch, u32 segment) override;
	const void* getSegmentData(u32 batch, u32 segment) const override;
	void getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3d<f32>& box) const override;
	core::vector3d<f32> getSegmentCenter(u32 batch, u32 segment) const override;
	void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info) override;

	//! Segment records are 16-bit positions in the batch records.
	static constexpr u32 MaxSegments = 0xFFFF;
	//! The value addSegment returns when it refuses a segment.
	static constexpr u32 RefusedSegment = 0xFFFFFFFFu;

protected:
	T& record(u32 batch, u32 segment) { return Segments[Batches[batch].FirstSegment + segment]; }
	const T& record(u32 batch, u32 segment) const { return Segments[Batches[batch].FirstSegment + segment]; }
	//! Moves the batch's data so that its records' ranges follow their order, from a copy.
	bool repack(u32 batch);
	//! Unhooks the driver bindings that name this list and releases the tracked sources.
	void releaseSources();

	core::array<T> Segments;
	//! The tracked source buffers, each held by one reference while the list names them.
	core::array<const IMeshBuffer*> Sources;
	bool RefusedLogged = false;
};

extern template class CBatchMesh<SBoundedSegment>;
extern template class CBatchMesh<SNodeSegment>;

} // namespace scene
} // namespace ruv

#endif
