#ifndef RUV_BATCH_IBATCH_MESH_H_INCLUDED
#define RUV_BATCH_IBATCH_MESH_H_INCLUDED

#include "engine/batch/IBatchList.h"
#include "engine/mesh/IMesh.h"

namespace ruv
{
namespace scene
{

class IBatchMesh;

//! Told that a segment moved during a sort; meshes never delete it.
class IBatchSortCallback
{
public:
	virtual void operator()(IBatchMesh* mesh, u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment) = 0;
};

//! Told after a segment's content was rewritten; meshes never delete it.
class IBatchSegmentContentUpdateCallback
{
public:
	virtual void operator()(IBatchMesh* mesh, u32 batch, u32 segment, bool verticesChanged, bool indicesChanged) = 0;
};

//! A batch list that is a mesh: its buffers are the batch buffers.
class IBatchMesh : public IMesh, public IBatchList
{
public:
	IBatchMesh() : SortCallback(0), SegmentContentUpdateCallback(0) {}

	virtual void updateBoundingBox() = 0;
	virtual const core::aabbox3d<f32>& getBatchBoundingBox(u32 batch) const = 0;
	//! Drops every batch and segment; callbacks stay installed.
	virtual bool clear() = 0;
	//! Solid batches first, static segments first in each batch; returns the solid count.
	virtual u32 sort(const video::IVideoDriver* driver) = 0;
	//! Rewrites a segment from a buffer of vertex type 3; refused when it does not fit.
	virtual void updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* source, u32 attributeMask,
		bool updateIndices, bool useMaterial) = 0;
	virtual void setRenderLayer(u32 batch, u32 segment, s16 layer) = 0;
	virtual s16 getRenderLayer(u32 batch, u32 segment) const = 0;

	void setSortCallback(IBatchSortCallback* callback) { SortCallback = callback; }
	void sortCallback(u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment)
	{
		if (SortCallback)
			(*SortCallback)(this, oldBatch, oldSegment, newBatch, newSegment);
	}
	void setSegmentContentUpdateCallback(IBatchSegmentContentUpdateCallback* callback)
	{
		SegmentContentUpdateCallback = callback;
	}
	void segmentContentUpdateCallback(u32 batch, u32 segment, bool verticesChanged, bool indicesChanged)
	{
		if (SegmentContentUpdateCallback)
			(*SegmentContentUpdateCallback)(this, batch, segment, verticesChanged, indicesChanged);
	}

	IBatchSortCallback* SortCallback;
	IBatchSegmentContentUpdateCallback* SegmentContentUpdateCallback;
};

} // namespace scene
} // namespace ruv

#endif
