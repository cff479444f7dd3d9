#include "engine/batch/CBatchMesh.h"

#include "engine/batch/CProcessBufferBlock.h"
#include "engine/core/ruvMath.h"
#include "engine/os/os.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/IMaterialRenderer.h"

#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{
const core::aabbox3d<f32> UnitBox(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f);

// Rebased indices outside the source's vertex range would name a neighbour's
// vertices, or vertices past the batch buffer.
bool indicesInside(const u16* indices, u32 count, u32 first, u32 end)
{
	for (u32 i = 0; i < count; ++i)
		if (indices[i] < first || indices[i] >= end)
			return false;
	return true;
}

} // namespace

namespace detail
{

CBatchMeshBase::SBatch::SBatch(u16 first)
	: Buffer(0), FirstSegment(first), EndSegment(first), StaticSegmentCount(0), Box(UnitBox)
{
}

CBatchMeshBase::SBatch::SBatch(const SBatch& other)
	: Buffer(other.Buffer), FirstSegment(other.FirstSegment), EndSegment(other.EndSegment),
	  StaticSegmentCount(other.StaticSegmentCount), Box(UnitBox)
{
	if (Buffer)
		Buffer->grab();
}

CBatchMeshBase::SBatch& CBatchMeshBase::SBatch::operator=(const SBatch& other)
{
	setBuffer(other.Buffer);
	FirstSegment = other.FirstSegment;
	EndSegment = other.EndSegment;
	StaticSegmentCount = other.StaticSegmentCount;
	return *this;
}

CBatchMeshBase::SBatch::~SBatch()
{
	if (Buffer)
		Buffer->drop();
}

void CBatchMeshBase::SBatch::setBuffer(video::CBatchBuffer* buffer)
{
	if (buffer)
		buffer->grab();
	if (Buffer)
		Buffer->drop();
	Buffer = buffer;
}

CBatchMeshBase::CBatchMeshBase()
	: StaticBox(UnitBox), BoundingBox(UnitBox), TrackedBatchCount(0), BoxFrame(0xFFFFFFFFu), BoxesDirty(true)
{
}

CBatchMeshBase::~CBatchMeshBase() {}

IMeshBuffer* CBatchMeshBase::getMeshBuffer(u32 i) const
{
	return i < Batches.size() ? Batches[i].Buffer : nullptr;
}

IMeshBuffer* CBatchMeshBase::getMeshBuffer(const video::SMaterial& material) const
{
	for (u32 i = 0; i < Batches.size(); ++i)
		if (Batches[i].Buffer && Batches[i].Buffer->getMaterial() == material)
			return Batches[i].Buffer;
	return nullptr;
}

void CBatchMeshBase::refreshBoxes() const
{
	if (BoxesDirty || (TrackedBatchCount && BoxFrame != os::Timer::TickCount))
		const_cast<CBatchMeshBase*>(this)->updateBoundingBox();
}

const core::aabbox3d<f32>& CBatchMeshBase::getBoundingBox() const
{
	refreshBoxes();
	return BoundingBox;
}

void CBatchMeshBase::setBoundingBox(const core::aabbox3d<f32>& box)
{
	BoundingBox = box;
	BoxFrame = os::Timer::TickCount;
}

const core::aabbox3d<f32>& CBatchMeshBase::getBatchBoundingBox(u32 batch) const
{
	refreshBoxes();
	const SBatch& b = Batches[batch];
	return b.Buffer ? b.Buffer->getBoundingBox() : b.Box;
}

void CBatchMeshBase::setBuffer(u32 batch, video::CBatchBuffer* buffer)
{
	Batches[batch].setBuffer(buffer);
}

video::CBatchBuffer* CBatchMeshBase::getBuffer(u32 batch) const
{
	return Batches[batch].Buffer;
}

void CBatchMeshBase::quantizeComponents(bool wideNormals, bool quantizePositions)
{
	for (u32 i = 0; i < Batches.size(); ++i)
	{
		const SBatch& b = Batches[i];
		if (b.Buffer && b.StaticSegmentCount == (u32)(b.EndSegment - b.FirstSegment))
			b.Buffer->quantizeComponents(wideNormals, quantizePositions);
	}
}

u32 CBatchMeshBase::sort(const video::IVideoDriver* driver, u32* order)
{
	const u32 n = Batches.size();
	if (!n)
		return 0;
	for (u32 i = 0; i < n; ++i)
		order[i] = i;
	u32 j = 0, i = n;
	while (j < i)
	{
		const video::CBatchBuffer* b = Batches[j].Buffer;
		video::IMaterialRenderer* r =
			(driver && b) ? driver->getMaterialRenderer(b->getMaterial().getMaterialType()) : nullptr;
		if (r && r->isTransparent())
		{
			--i;
			// the records exchange buffers and segment fields; the boxes are recomputed after
			const SBatch t(Batches[j]);
			Batches[j] = Batches[i];
			Batches[i] = t;
			const u32 o = order[j];
			order[j] = order[i];
			order[i] = o;
		}
		else
			++j;
	}
	return i;
}

} // namespace detail

template <class T>
CBatchMesh<T>::~CBatchMesh()
{
	releaseSources();
}

template <class T>
void CBatchMesh<T>::releaseSources()
{
	for (u32 i = 0; i < Sources.size(); ++i)
	{
		const IMeshBuffer* mb = Sources[i];
		video::IBatchBinding* bb = mb->Binding ? mb->Binding->getBatchBinding() : nullptr;
		if (bb && bb->BatchList == this)
			bb->BatchList = 0;
		mb->drop();
	}
	Sources.clear();
}

template <class T>
bool CBatchMesh<T>::clear()
{
	releaseSources();
	Batches.clear();
	Segments.clear();
	return true;
}

template <class T>
u32 CBatchMesh<T>::addBatch()
{
	Batches.push_back(SBatch((u16)Segments.size()));
	return Batches.size() - 1;
}

template <class T>
u32 CBatchMesh<T>::addSegment(u32 batch, u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd)
{
	// the batch records count segments in 16 bits, and so do the render-data codes
	if (Segments.size() >= MaxSegments)
	{
		if (!RefusedLogged)
			os::Printer::log("Batch mesh is full, segment not compiled", ELL_WARNING);
		RefusedLogged = true;
		return RefusedSegment;
	}
	T r;
	r.VertexStart = vertexStart;
	r.VertexEnd = r.CompiledVertexEnd = vertexEnd;
	r.IndexStart = indexStart;
	r.IndexEnd = r.CompiledIndexEnd = indexEnd;
	Segments.push_back(r);
	SBatch& b = Batches[batch];
	++b.EndSegment;
	return (u32)(b.EndSegment - b.FirstSegment) - 1;
}

template <class T>
u32 CBatchMesh<T>::getSegmentCount(u32 batch) const
{
	return (u32)(Batches[batch].EndSegment - Batches[batch].FirstSegment);
}

template <class T>
void CBatchMesh<T>::getSegmentVertexRange(u32 batch, u32 segment, u16& start, u16& end) const
{
	const T& r = record(batch, segment);
	start = r.VertexStart;
	end = r.VertexEnd;
}

template <class T>
void CBatchMesh<T>::getSegmentIndexRange(u32 batch, u32 segment, u32& start, u32& end) const
{
	const T& r = record(batch, segment);
	start = r.IndexStart;
	end = r.IndexEnd;
}

template <class T>
void* CBatchMesh<T>::getSegmentData(u32 batch, u32 segment)
{
	return &record(batch, segment);
}

template <class T>
const void* CBatchMesh<T>::getSegmentData(u32 batch, u32 segment) const
{
	return &record(batch, segment);
}

template <class T>
void CBatchMesh<T>::getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3d<f32>& box) const
{
	const T& r = record(batch, segment);
	if (const video::CBatchBuffer* b = Batches[batch].Buffer)
		b->getBoundingBox(r.VertexStart, r.VertexEnd, box);
}

template <class T>
core::vector3d<f32> CBatchMesh<T>::getSegmentCenter(u32 batch, u32 segment) const
{
	const T& r = record(batch, segment);
	core::aabbox3d<f32> computed(UnitBox);
	const core::aabbox3d<f32>* box = r.SegmentBox;
	if (!box)
	{
		getSegmentBoundingBox(batch, segment, computed);
		box = &computed;
	}
	return core::vector3d<f32>((box->minCorner.X + box->maxCorner.X) * 0.5f,
		(box->minCorner.Y + box->maxCorner.Y) * 0.5f, (box->minCorner.Z + box->maxCorner.Z) * 0.5f);
}

template <class T>
void CBatchMesh<T>::setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info)
{
	IBatchList::setSegmentCompileInfo(batch, segment, info);
	const IMeshBuffer* mb = info.MeshBuffer;
	if (!mb)
		return;
	if (mb->BatchTracking)
	{
		T& r = record(batch, segment);
		r.SourceBuffer = mb;
		r.SegmentBox = &mb->getBoundingBox();
		// the driver's binding names this list by address: keep the buffer alive and unhook
		// it when the list goes
		mb->grab();
		Sources.push_back(mb);
		return;
	}
	// a static segment keeps no link to its buffer: no binding may outlive the list naming it
	video::IBatchBinding* bb = mb->Binding ? mb->Binding->getBatchBinding() : nullptr;
	if (bb && bb->BatchList == this)
		bb->BatchList = 0;
}

template <class T>
void CBatchMesh<T>::setRenderLayer(u32 batch, u32 segment, s16 layer)
{
	record(batch, segment).RenderLayer = layer;
}

template <class T>
s16 CBatchMesh<T>::getRenderLayer(u32 batch, u32 segment) const
{
	return record(batch, segment).RenderLayer;
}

template <class T>
u32 CBatchMesh<T>::sort(const video::IVideoDriver* driver)
{
	TrackedBatchCount = 0;
	BoxesDirty = true;
	const u32 n = Batches.size();
	if (!n)
		return 0;
	CProcessBufferBlock orderBlock((u64)n * 4);
	u32* order = orderBlock.get<u32>();
	if (!order)
	{
		os::Printer::log("No memory to sort a batch mesh", ELL_ERROR);
		return 0;
	}
	const u32 solid = detail::CBatchMeshBase::sort(driver, order);
	for (u32 b = 0; b < n; ++b)
	{
		SBatch& batch = Batches[b];
		const u32 count = (u32)(batch.EndSegment - batch.FirstSegment);
		batch.StaticSegmentCount = 0;
		CProcessBufferBlock segBlock((u64)count * 4);
		u32* segOrder = segBlock.get<u32>();
		if (count && !segOrder)
		{
			os::Printer::log("No memory to sort a batch mesh", ELL_ERROR);
			continue;
		}
		for (u32 s = 0; s < count; ++s)
			segOrder[s] = s;
		u32 k = 0, j = count;
		while (k < j)
		{
			if (!record(b, k).SourceBuffer)
				++k;
			else
			{
				--j;
				const T t = record(b, k);
				record(b, k) = record(b, j);
				record(b, j) = t;
				const u32 o = segOrder[k];
				segOrder[k] = segOrder[j];
				segOrder[j] = o;
			}
		}
		batch.StaticSegmentCount = (u16)j;
		const bool tracked = j < count;
		if (tracked)
			++TrackedBatchCount;
		if (tracked && j > 0)
			repack(b);
		if (order[b] != b || tracked)
		{
			for (u32 s = 0; s < count; ++s)
			{
				const T& r = record(b, s);
				if (r.SourceBuffer && r.SourceBuffer->Binding)
				{
					if (video::IBatchBinding* bb = r.SourceBuffer->Binding->getBatchBinding())
					{
						bb->BatchList = this;
						bb->BatchId = b;
						bb->SegmentId = s;
					}
				}
				if (segOrder[s] != s)
					sortCallback(order[b], segOrder[s], b, s);
			}
		}
	}
	return solid;
}

template <class T>
bool CBatchMesh<T>::repack(u32 b)
{
	SBatch& batch = Batches[b];
	video::CBatchBuffer* buffer = batch.Buffer;
	if (!buffer || !buffer->Buffers.VertexBegin)
		return false;
	const u32 count = (u32)(batch.EndSegment - batch.FirstSegment);
	const u32 stride = buffer->getVertexStride();
	const u32 vcount = buffer->getVertexCount();
	const u32 icount = buffer->getIndexCount();
	u64 vneed = 0, ineed = 0;
	for (u32 s = 0; s < count; ++s)
	{
		const T& r = record(b, s);
		if (r.CompiledVertexEnd < r.VertexStart || r.CompiledVertexEnd > vcount || r.CompiledIndexEnd < r.IndexStart ||
			r.CompiledIndexEnd > icount)
			return false;
		vneed += r.CompiledVertexEnd - r.VertexStart;
		ineed += r.CompiledIndexEnd - r.IndexStart;
	}
	if (vneed > vcount || ineed > icount)
		return false;

	// every segment is written from a copy: a segment moved first must not overwrite one
	// that has not moved yet
	CProcessBufferBlock vertices((u64)vcount * stride);
	CProcessBufferBlock indices((u64)icount * 2);
	if ((vcount && !vertices.get<u8>()) || (icount && !indices.get<u16>()))
	{
		os::Printer::log("No memory to re-pack a batch", ELL_ERROR);
		return false;
	}
	u8* vdata = buffer->Buffers.VertexBegin;
	u16* idata = buffer->Buffers.IndexBegin;
	std::memcpy(vertices.get<u8>(), vdata, (size_t)vcount * stride);
	std::memcpy(indices.get<u16>(), idata, (size_t)icount * 2);
	u32 v = 0, i = 0;
	for (u32 s = 0; s < count; ++s)
	{
		T& r = record(b, s);
		const u32 vn = (u32)(r.CompiledVertexEnd - r.VertexStart);
		const u32 in = r.CompiledIndexEnd - r.IndexStart;
		std::memcpy(vdata + (size_t)v * stride, vertices.get<u8>() + (size_t)r.VertexStart * stride,
			(size_t)vn * stride);
		const s32 delta = (s32)v - (s32)r.VertexStart;
		const u16* src = indices.get<u16>() + r.IndexStart;
		for (u32 x = 0; x < in; ++x)
			idata[i + x] = (u16)(src[x] + delta);
		r.VertexEnd = (u16)(r.VertexEnd + delta);
		r.CompiledVertexEnd = (u16)(r.CompiledVertexEnd + delta);
		r.VertexStart = (u16)v;
		const s64 idelta = (s64)i - (s64)r.IndexStart;
		r.IndexEnd = (u32)(r.IndexEnd + idelta);
		r.CompiledIndexEnd = (u32)(r.CompiledIndexEnd + idelta);
		r.IndexStart = i;
		v += vn;
		i += in;
	}
	return true;
}

template <class T>
void CBatchMesh<T>::updateBoundingBox()
{
	const u32 n = Batches.size();
	if (BoxesDirty)
	{
		for (u32 b = 0; b < n; ++b)
		{
			SBatch& batch = Batches[b];
			core::aabbox3d<f32> box(UnitBox);
			for (u32 s = 0; s < batch.StaticSegmentCount; ++s)
			{
				core::aabbox3d<f32> sb(UnitBox);
				getSegmentBoundingBox(b, s, sb);
				if (s == 0)
					box = sb;
				else
					box.addInternalBox(sb);
			}
			batch.Box = box;
			if (batch.Buffer)
				batch.Buffer->setBoundingBox(box);
		}
		if (n)
		{
			StaticBox = Batches[0].Box;
			for (u32 b = 1; b < n; ++b)
				StaticBox.addInternalBox(Batches[b].Box);
		}
		BoundingBox = StaticBox;
		BoxesDirty = false;
		BoxFrame = os::Timer::TickCount;
	}
	if (TrackedBatchCount)
	{
		const bool all = TrackedBatchCount >= n;
		if (!all)
			BoundingBox = StaticBox;
		u32 handled = 0;
		for (u32 b = 0; b < n && handled < TrackedBatchCount; ++b)
		{
			SBatch& batch = Batches[b];
			const u32 count = (u32)(batch.EndSegment - batch.FirstSegment);
			if (batch.StaticSegmentCount >= count)
				continue;
			core::aabbox3d<f32> box = batch.StaticSegmentCount ? batch.Box : *record(b, 0).SegmentBox;
			for (u32 s = batch.StaticSegmentCount; s < count; ++s)
				if (const IMeshBuffer* src = record(b, s).SourceBuffer)
					box.addInternalBox(src->getBoundingBox());
			if (batch.Buffer)
				batch.Buffer->setBoundingBox(box);
			if (all && handled == 0)
				BoundingBox = box;
			else
				BoundingBox.addInternalBox(box);
			++handled;
		}
		BoxFrame = os::Timer::TickCount;
	}
}

template <class T>
void CBatchMesh<T>::updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* source, u32 attributeMask,
	bool updateIndices, bool useMaterial)
{
	T& r = record(batch, segment);
	video::CBatchBuffer* buffer = Batches[batch].Buffer;
	if (!source || !buffer)
		return;
	const u32 vs = source->getVertexIndexStart();
	const u32 ve = source->getVertexIndexEnd();
	const u32 n = updateIndices ? source->getIndexCount() / 3 * 3 : 0;
	// content past the segment's compiled space would overwrite its neighbours
	if (attributeMask &&
		(source->getVertexType() != video::EVT_COMPONENT_ARRAYS || ve < vs ||
			ve - vs > (u32)(u16)(r.CompiledVertexEnd - r.VertexStart) || !buffer->Buffers.VertexBegin))
	{
		os::Printer::log("Segment content does not fit its batch, not updated", ELL_WARNING);
		return;
	}
	// the segment's vertices after this update: the source's range when it is written, else those it holds
	const u32 held = attributeMask ? ve - vs : (u32)(u16)(r.VertexEnd - r.VertexStart);
	const u32 indexEnd = ve < vs ? vs : vs + core::min_(ve - vs, held);
	if (updateIndices && (n > r.CompiledIndexEnd - r.IndexStart || (n && !source->getIndices()) ||
							 (n && !indicesInside(source->getIndices(), n, vs, indexEnd))))
	{
		os::Printer::log("Segment indices do not fit their batch, not updated", ELL_WARNING);
		return;
	}
	if (attributeMask)
	{
		u8* dest = buffer->Buffers.VertexBegin + (size_t)r.VertexStart * buffer->getVertexStride();
		buffer->overwrite(*static_cast<const video::S3DVertexComponentArrays*>(source->getVertices()), (u16)vs,
			(u16)ve, dest, attributeMask, useMaterial ? &source->getMaterial() : nullptr);
		r.VertexEnd = (u16)(r.VertexStart + (ve - vs));
	}
	if (updateIndices)
	{
		u16* dest = buffer->Buffers.IndexBegin + r.IndexStart;
		video::CBatchBuffer::overwrite(source->getIndices(), (s32)r.VertexStart - (s32)vs, n, EPT_TRIANGLES, dest);
		r.IndexEnd = r.IndexStart + n;
		// the rest of the compiled range collapses, so whole-batch draws show no old content
		for (u32 x = r.IndexEnd; x < r.CompiledIndexEnd; ++x)
			buffer->Buffers.IndexBegin[x] = r.VertexStart;
	}
	segmentContentUpdateCallback(batch, segment, attributeMask != 0, updateIndices);
}

template class CBatchMesh<SBoundedSegment>;
template class CBatchMesh<SNodeSegment>;

} // namespace scene
} // namespace ruv
