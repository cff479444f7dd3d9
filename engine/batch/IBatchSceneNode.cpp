#include "engine/batch/IBatchSceneNode.h"

#include "engine/batch/IBatchMesh.h"
#include "engine/batch/CProcessBufferBlock.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

namespace
{
//! Stores the layer of the entry being drawn as the new segment's, then calls the callback
//! installed before.
struct SSetSegmentLayerCompileCallback : public IBatchCompileCallback
{
	SSetSegmentLayerCompileCallback(ISceneManager* smgr, IBatchMesh* mesh, IBatchCompileCallback* previous)
		: SceneManager(smgr), Mesh(mesh), Previous(previous)
	{
	}
	void operator()(IBatchList* list, u32 batch, u32 segment, const SCompileInfo& info) override
	{
		s32 layer = 0;
		SceneManager->getCurrentRenderedNode(nullptr, &layer);
		Mesh->setRenderLayer(batch, segment, (s16)layer);
		if (Previous)
			(*Previous)(list, batch, segment, info);
	}
	ISceneManager* SceneManager;
	IBatchMesh* Mesh;
	IBatchCompileCallback* Previous;
};

//! Points a batch buffer's index storage at other memory and puts it back when done.
class CIndexStorage
{
public:
	explicit CIndexStorage(video::CBatchBuffer* buffer)
		: Buffer(buffer), Begin(buffer->Buffers.IndexBegin), End(buffer->Buffers.IndexEnd),
		  Capacity(buffer->Buffers.IndexCapacityEnd), Owns(buffer->Buffers.OwnsIndices)
	{
	}
	~CIndexStorage()
	{
		Buffer->Buffers.IndexBegin = Begin;
		Buffer->Buffers.IndexEnd = End;
		Buffer->Buffers.IndexCapacityEnd = Capacity;
		Buffer->Buffers.OwnsIndices = Owns;
	}
	void point(u16* begin, u32 written, u32 capacity)
	{
		Buffer->Buffers.IndexBegin = begin;
		Buffer->Buffers.IndexEnd = begin + written;
		Buffer->Buffers.IndexCapacityEnd = begin + capacity;
		Buffer->Buffers.OwnsIndices = false;
	}
	u16* ownIndices() const { return Begin; }

private:
	video::CBatchBuffer* Buffer;
	u16* Begin;
	u16* End;
	u16* Capacity;
	bool Owns;
};

const u32 UnknownCount = 0xFFFFFFFFu;
} // namespace

IBatchSceneNode::IBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce)
	: IMeshSceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1.f, 1.f, 1.f)),
	  BatchMesh(mesh), BatchAutomaticCulling(EAC_FRUSTUM_BOX), SegmentAutomaticCulling(EAC_FRUSTUM_BOX),
	  MaxSolidIndexCount(0), MaxTransparentIndexCount(0), SolidBatchCount(UnknownCount),
	  RegisterSolidBatchesOnce(registerSolidBatchesOnce), HasVisibleIndexCache(true), VisibleIndexCache(nullptr),
	  BatchInfos(nullptr), CurrentTransparentBatch(UnknownCount), CacheRebuilds(0), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
	if (BatchMesh)
		BatchMesh->grab();
}

IBatchSceneNode::~IBatchSceneNode()
{
	delete[] BatchInfos;
	delete[] VisibleIndexCache;
	if (BatchMesh)
		BatchMesh->drop();
}

IMesh* IBatchSceneNode::getMesh()
{
	return BatchMesh;
}

const core::aabbox3df& IBatchSceneNode::getBoundingBox() const
{
	return BatchMesh ? BatchMesh->getBoundingBox() : Box;
}

const core::aabbox3df& IBatchSceneNode::getTransformedBoundingBox() const
{
	return getBoundingBox();
}

u32 IBatchSceneNode::getMaterialCount() const
{
	return BatchMesh ? BatchMesh->getMeshBufferCount() : 0;
}

video::SMaterial* IBatchSceneNode::getMaterial(u32 i)
{
	video::CBatchBuffer* b = (BatchMesh && i < BatchMesh->getBatchCount()) ? BatchMesh->getBuffer(i) : nullptr;
	return b ? &b->getMaterial() : nullptr;
}

IBatchSceneNode::SBatchInfo* IBatchSceneNode::getBatchInfo(u32 batch) const
{
	return BatchInfos ? reinterpret_cast<SBatchInfo*>(BatchInfos) + batch : nullptr;
}

const u32* IBatchSceneNode::getVisibleSegments(u32 batch) const
{
	return BatchInfos ? BatchInfos + getBatchInfo(batch)->ListOffset : nullptr;
}

void IBatchSceneNode::compile(ISceneNode* root, bool skipPostCompile, u32 vertexBytes, u32 indexBytes)
{
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	if (!driver)
		return;
	if (!root)
		root = smgr->getRootSceneNode();
	const bool wasVisible = isVisible();
	if (wasVisible)
		setVisible(false);
	if (!BatchMesh)
		BatchMesh = allocateDefaultBatchMesh();
	if (!BatchMesh)
		return;
	BatchMesh->clear();
	const bool wasSolid = smgr->isTransparentPassRegisteredAsSolid();
	if (!wasSolid)
		smgr->setRegisterTransparentPassAsSolid(true);
	IBatchCompileCallback* previous = BatchMesh->CompileCallback;
	SSetSegmentLayerCompileCallback layers(smgr, BatchMesh, previous);
	BatchMesh->setCompileCallback(&layers);

	CBatchListCompileData data(BatchMesh, vertexBytes, indexBytes);
	driver->beginCompile(&data);
	smgr->drawAll(root);
	driver->endCompile();
	BatchMesh->setCompileCallback(previous);
	if (!wasSolid)
		smgr->setRegisterTransparentPassAsSolid(false);

	SolidBatchCount = BatchMesh->sort(driver);
	CurrentTransparentBatch = SolidBatchCount;
	BatchMesh->updateBoundingBox();
	if (wasVisible)
		setVisible(true);
	if (!skipPostCompile)
		postCompile();
}

void IBatchSceneNode::postCompile()
{
	const u32 n = BatchMesh ? BatchMesh->getBatchCount() : 0;
	video::IVideoDriver* driver = getSceneManager() ? getSceneManager()->getVideoDriver() : nullptr;
	if (SolidBatchCount == UnknownCount)
	{
		u32 limit = n;
		u32 i = 0;
		while (i < limit)
		{
			const video::CBatchBuffer* b = BatchMesh->getBuffer(i);
			video::IMaterialRenderer* r =
				(driver && b) ? driver->getMaterialRenderer(b->getMaterial().getMaterialType()) : nullptr;
			if (r && r->isTransparent())
				--limit;
			else
				++i;
		}
		SolidBatchCount = limit;
		CurrentTransparentBatch = limit;
	}
	delete[] BatchInfos;
	BatchInfos = nullptr;
	u32 segments = 0;
	for (u32 i = 0; i < n; ++i)
		segments += BatchMesh->getSegmentCount(i);
	BatchInfos = new (EMH_DEFAULT) u32[5 * (size_t)n + segments + 1];
	MaxSolidIndexCount = 0;
	MaxTransparentIndexCount = 0;
	u32 offset = 5 * n;
	for (u32 i = 0; i < n; ++i)
	{
		SBatchInfo& info = *getBatchInfo(i);
		info.VisibleCount = 0;
		info.DrawnCount = 0;
		info.LastFrame = 0;
		info.Flags = 1;
		info.ListOffset = offset;
		offset += BatchMesh->getSegmentCount(i);
		const video::CBatchBuffer* b = BatchMesh->getBuffer(i);
		const u32 indices = b ? b->getIndexCount() : 0;
		u32& max = i < SolidBatchCount ? MaxSolidIndexCount : MaxTransparentIndexCount;
		if (indices > max)
			max = indices;
	}
	CacheRebuilds = 0;
	allocateVisibleIndexCache();
}

void IBatchSceneNode::allocateVisibleIndexCache()
{
	// before the solid count is known there is nothing to size the cache by
	if (!HasVisibleIndexCache || !BatchMesh || SolidBatchCount == 0 || SolidBatchCount == UnknownCount)
		return;
	const u32 solid = core::min_(SolidBatchCount, BatchMesh->getBatchCount());
	u64 words = 4 * (u64)solid;
	for (u32 i = 0; i < solid; ++i)
		if (const video::CBatchBuffer* b = BatchMesh->getBuffer(i))
			words += b->getIndexCount();
	delete[] VisibleIndexCache;
	VisibleIndexCache = new (EMH_DEFAULT) u16[words];
	if (!VisibleIndexCache)
		return;
	u32* header = reinterpret_cast<u32*>(VisibleIndexCache);
	u32 offset = 4 * solid;
	for (u32 i = 0; i < solid; ++i)
	{
		header[2 * i] = 0;
		header[2 * i + 1] = offset;
		if (const video::CBatchBuffer* b = BatchMesh->getBuffer(i))
			offset += b->getIndexCount();
		if (SBatchInfo* info = getBatchInfo(i))
			info->Flags |= 1;
	}
}

void IBatchSceneNode::setVisibleIndexCache(bool on)
{
	if (on == HasVisibleIndexCache)
		return;
	HasVisibleIndexCache = on;
	if (on)
	{
		if (BatchMesh && BatchMesh->getBatchCount())
			allocateVisibleIndexCache();
	}
	else
	{
		delete[] VisibleIndexCache;
		VisibleIndexCache = nullptr;
	}
}

void IBatchSceneNode::invalidateVisibleIndexCache(u32 batch)
{
	if (!VisibleIndexCache)
		return;
	if (batch == UnknownCount)
	{
		if (SolidBatchCount != 0)
			allocateVisibleIndexCache();
		return;
	}
	if (SBatchInfo* info = (BatchMesh && batch < BatchMesh->getBatchCount()) ? getBatchInfo(batch) : nullptr)
		info->Flags |= 1;
}

u32 IBatchSceneNode::clearVisibleSegments()
{
	const u32 n = (BatchMesh && BatchInfos) ? BatchMesh->getBatchCount() : 0;
	for (u32 i = 0; i < n; ++i)
		getBatchInfo(i)->VisibleCount = 0;
	return n;
}

u32 IBatchSceneNode::updateInfo(u32 first, u32 end)
{
	u32 sum = 0;
	for (u32 i = first; i < end; ++i)
	{
		SBatchInfo& info = *getBatchInfo(i);
		if (!info.VisibleCount)
			continue;
		info.LastFrame = os::Timer::TickCount;
		if (info.VisibleCount != info.DrawnCount)
			info.Flags |= 1;
		sum += info.VisibleCount;
	}
	return sum;
}

void IBatchSceneNode::registerSolidBatches()
{
	ISceneManager* smgr = getSceneManager();
	for (u32 i = 0; i < SolidBatchCount; ++i)
	{
		SBatchInfo& info = *getBatchInfo(i);
		if (info.VisibleCount)
			smgr->registerNodeForRendering(this, &BatchMesh->getBuffer(i)->getMaterial(), (void*)(uintptr_t)(i + 1),
				ESNRP_SOLID, nullptr, RENDERING_LAYER_OF_NODE);
		info.LastFrame = os::Timer::TickCount;
		if (info.VisibleCount != info.DrawnCount)
			info.Flags |= 1;
	}
}

void IBatchSceneNode::registerTransparentBatches()
{
	ISceneManager* smgr = getSceneManager();
	const u32 n = BatchMesh->getBatchCount();
	for (u32 i = SolidBatchCount; i < n; ++i)
	{
		SBatchInfo& info = *getBatchInfo(i);
		const u32* list = BatchInfos + info.ListOffset;
		for (u32 k = 0; k < info.VisibleCount; ++k)
		{
			const u32 s = list[k];
			const core::vector3df centre = BatchMesh->getSegmentCenter(i, s);
			smgr->registerNodeForRendering(this, &BatchMesh->getBuffer(i)->getMaterial(),
				(void*)(uintptr_t)(i | (s + 1) << 16), ESNRP_TRANSPARENT, &centre,
				(s32)BatchMesh->getRenderLayer(i, s));
		}
		info.VisibleCount = 0;
		info.LastFrame = os::Timer::TickCount;
	}
}

void IBatchSceneNode::appendListed(u32 batch, video::CBatchBuffer* buffer, const u16* indices, u32 count)
{
	const u32* list = BatchInfos + getBatchInfo(batch)->ListOffset;
	for (u32 k = 0; k < count; ++k)
	{
		u32 start = 0, end = 0;
		BatchMesh->getSegmentIndexRange(batch, list[k], start, end);
		buffer->append(indices + start, (u16)buffer->getVertexCount(), (end - start) / 3, EPT_TRIANGLES);
	}
	getBatchInfo(batch)->Flags = 0;
}

void IBatchSceneNode::updateIndices(u32 batch, video::CBatchBuffer* buffer, const u16* indices)
{
	buffer->Buffers.IndexEnd = buffer->Buffers.IndexBegin;
	appendListed(batch, buffer, indices, getBatchInfo(batch)->VisibleCount);
}

void IBatchSceneNode::render(void* renderData)
{
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	if (!driver || !BatchMesh || !BatchInfos)
		return;
	driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
	const bool batching = driver->getOption(video::EDO_BATCHING);
	if (batching)
		driver->setOption(video::EDO_BATCHING, false);
	const uintptr_t code = (uintptr_t)renderData;
	const u32 n = BatchMesh->getBatchCount();
	if (code == 0)
	{
		for (u32 i = 0; i < SolidBatchCount && i < n; ++i)
			renderSolidBatch(driver, i);
	}
	else if (code <= 0xFFFF)
	{
		if (code - 1 < n)
			renderSolidBatch(driver, (u32)(code - 1));
	}
	else
	{
		const u32 b = (u32)(code & 0xFFFF);
		const u32 s = (u32)(code >> 16) - 1;
		if (b < n && s < BatchMesh->getSegmentCount(b))
		{
			SBatchInfo& info = *getBatchInfo(b);
			if (!info.VisibleCount)
			{
				flushTransparentBatch(driver);
				CurrentTransparentBatch = b;
			}
			BatchInfos[info.ListOffset + info.VisibleCount++] = s;
			if (smgr->getNextRenderedNode(nullptr, nullptr) != this)
				flushTransparentBatch(driver);
		}
	}
	if (batching)
		driver->setOption(video::EDO_BATCHING, true);
}

void IBatchSceneNode::renderSolidBatch(video::IVideoDriver* driver, u32 batch)
{
	SBatchInfo& info = *getBatchInfo(batch);
	video::CBatchBuffer* buffer = BatchMesh->getBuffer(batch);
	if (!info.VisibleCount || !buffer)
	{
		info.DrawnCount = 0;
		return;
	}
	if (info.VisibleCount >= BatchMesh->getSegmentCount(batch))
	{
		driver->setMaterial(buffer->getMaterial());
		driver->drawMeshBuffer(buffer);
		info.DrawnCount = info.VisibleCount;
		return;
	}
	const u32 full = buffer->getIndexCount();
	CIndexStorage storage(buffer);
	if (VisibleIndexCache)
	{
		u32* header = reinterpret_cast<u32*>(VisibleIndexCache) + 2 * batch;
		storage.point(VisibleIndexCache + header[1], header[0], full);
		if (info.Flags & 1)
		{
			updateIndices(batch, buffer, storage.ownIndices());
			header[0] = buffer->getIndexCount();
			++CacheRebuilds;
		}
		driver->setMaterial(buffer->getMaterial());
		driver->drawMeshBuffer(buffer);
	}
	else
	{
		CProcessBufferBlock scratch(2 * (u64)MaxSolidIndexCount);
		// without scratch memory the batch is not drawn this frame
		if (scratch.get<u16>())
		{
			storage.point(scratch.get<u16>(), 0, MaxSolidIndexCount);
			updateIndices(batch, buffer, storage.ownIndices());
			driver->setMaterial(buffer->getMaterial());
			driver->drawMeshBuffer(buffer);
		}
	}
	info.DrawnCount = info.VisibleCount;
}

void IBatchSceneNode::flushTransparentBatch(video::IVideoDriver* driver)
{
	const u32 b = CurrentTransparentBatch;
	if (!BatchMesh || !BatchInfos || b >= BatchMesh->getBatchCount())
		return;
	SBatchInfo& info = *getBatchInfo(b);
	video::CBatchBuffer* buffer = BatchMesh->getBuffer(b);
	if (!info.VisibleCount || !buffer)
		return;
	{
		CIndexStorage storage(buffer);
		if (info.VisibleCount == 1)
		{
			u32 start = 0, end = 0;
			BatchMesh->getSegmentIndexRange(b, BatchInfos[info.ListOffset], start, end);
			storage.point(storage.ownIndices() + start, end - start, end - start);
			driver->setMaterial(buffer->getMaterial());
			driver->drawMeshBuffer(buffer);
		}
		else
		{
			CProcessBufferBlock scratch(2 * (u64)MaxTransparentIndexCount);
			if (scratch.get<u16>())
			{
				storage.point(scratch.get<u16>(), 0, MaxTransparentIndexCount);
				appendListed(b, buffer, storage.ownIndices(), info.VisibleCount);
				driver->setMaterial(buffer->getMaterial());
				driver->drawMeshBuffer(buffer);
			}
		}
	}
	info.VisibleCount = 0;
}

void IBatchSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addEnum("SegmentAutomaticCulling", (s32)SegmentAutomaticCulling, AutomaticCullingNames);
	out->addBool("RegisterSolidBatchesOnce", RegisterSolidBatchesOnce);
	out->addBool("HasVisibleIndexCache", HasVisibleIndexCache);
	out->addInt("Max index count (solid)", (s32)MaxSolidIndexCount, true);
	out->addInt("Max index count (transparent)", (s32)MaxTransparentIndexCount, true);
	out->addInt("Solid batch count", (s32)SolidBatchCount, true);
}

void IBatchSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	ISceneNode::deserializeAttributes(in, options);
	SegmentAutomaticCulling = (E_CULLING_TYPE)in->getAttributeAsEnumeration("SegmentAutomaticCulling",
		AutomaticCullingNames);
	RegisterSolidBatchesOnce = in->getAttributeAsBool("RegisterSolidBatchesOnce");
	setVisibleIndexCache(in->getAttributeAsBool("HasVisibleIndexCache"));
}

} // namespace scene
} // namespace ruv
