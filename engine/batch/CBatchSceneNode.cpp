#include "engine/batch/CBatchSceneNode.h"

#include "engine/batch/CBatchMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace scene
{

namespace
{
//! Outside as soon as the box's nearest corner lies in front of one of the planes.
bool insidePlanes(const core::aabbox3d<f32>& box, const SViewFrustum& f, const u32* planes, u32 count)
{
	for (u32 k = 0; k < count; ++k)
	{
		const core::plane3df& p = f.planes[planes[k]];
		const core::vector3df c(p.normal.X >= 0 ? box.minCorner.X : box.maxCorner.X,
			p.normal.Y >= 0 ? box.minCorner.Y : box.maxCorner.Y, p.normal.Z >= 0 ? box.minCorner.Z : box.maxCorner.Z);
		if (p.normal.dotProduct(c) + p.d > 0)
			return false;
	}
	return true;
}

const u32 AllPlanes[6] = {0, 1, 2, 3, 4, 5};
const u32 ThreePlanes[3] = {2, 3, 0};
} // namespace

template <class T>
void CBatchSceneNode<T>::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	ISceneManager* smgr = getSceneManager();
	// nothing is known of the batches before postCompile: only the children register
	if (!smgr || !BatchMesh || !BatchInfos)
	{
		ISceneNode::OnRegisterSceneNode();
		return;
	}
	const u32 n = clearVisibleSegments();
	if (smgr->isCulled(this))
	{
		ISceneNode::OnRegisterSceneNode();
		return;
	}
	const bool culling = smgr->isCullingEnabled();
	s32 batchTest = 0, segmentTest = 0;
	const SViewFrustum* frustum = nullptr;
	if (culling)
	{
		batchTest = BatchAutomaticCulling;
		segmentTest = SegmentAutomaticCulling;
		const ICameraSceneNode* camera = smgr->getActiveCamera();
		frustum = camera ? camera->getViewFrustum() : nullptr;
		smgr->disableCulling();
	}
	const u32 frame = os::Timer::TickCount;
	for (u32 j = 0; j < n; ++j)
	{
		if (batchTest && smgr->isCulled(BatchMesh->getBatchBoundingBox(j), (E_CULLING_TYPE)batchTest))
			continue;
		SBatchInfo& info = *getBatchInfo(j);
		u32* list = BatchInfos + info.ListOffset;
		const u32 count = BatchMesh->getSegmentCount(j);
		// the geometric test of a segment; without a camera there is no frustum to test against
		const u32* planes = nullptr;
		u32 planeCount = 0;
		bool boxTest = false;
		switch (segmentTest)
		{
		case 0:
		case 4:
			if (!HasVisibleIndexCache)
			{
				for (u32 s = 0; s < count; ++s)
					list[s] = s;
				info.VisibleCount = count;
				continue;
			}
			break;
		case 1:
			boxTest = frustum != nullptr;
			break;
		case 2:
			planes = frustum ? AllPlanes : nullptr;
			planeCount = frustum ? 6 : 0;
			break;
		case 8:
			planes = frustum ? ThreePlanes : nullptr;
			planeCount = frustum ? 3 : 0;
			break;
		default:
			continue;
		}
		for (u32 s = 0; s < count; ++s)
		{
			T& r = *static_cast<T*>(BatchMesh->getSegmentData(j, s));
			if (r.FrameStamp == frame || !r.Enabled)
				continue;
			bool visible;
			if (r.SourceBuffer)
				visible = r.SourceBuffer->Visible;
			else if (!r.SegmentBox)
				visible = true;
			else if (boxTest)
				visible = r.SegmentBox->intersectsWithBox(frustum->boundingBox);
			else if (planeCount)
				visible = insidePlanes(*r.SegmentBox, *frustum, planes, planeCount);
			else
				visible = true;
			if (!visible)
				continue;
			if (r.FrameStamp != info.LastFrame)
				info.Flags |= 1;
			r.FrameStamp = frame;
			list[info.VisibleCount++] = s;
		}
	}
	if (!RegisterSolidBatchesOnce)
		registerSolidBatches();
	else if (updateInfo(0, core::min_(SolidBatchCount, n)))
		smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_AUTOMATIC, nullptr, RENDERING_LAYER_OF_NODE);
	registerTransparentBatches();
	if (culling)
		smgr->enableCulling();
	ISceneNode::OnRegisterSceneNode();
}

template <class T>
void CBatchSceneNode<T>::postCompile()
{
	IBatchSceneNode::postCompile();
	OwnBoxes.clear();
	const u32 n = BatchMesh ? BatchMesh->getBatchCount() : 0;
	u32 missing = 0;
	for (u32 b = 0; b < n; ++b)
		for (u32 s = 0; s < BatchMesh->getSegmentCount(b); ++s)
			if (!static_cast<const T*>(BatchMesh->getSegmentData(b, s))->SegmentBox)
				++missing;
	OwnBoxes.reallocate(missing);
	for (u32 b = 0; b < n; ++b)
	{
		for (u32 s = 0; s < BatchMesh->getSegmentCount(b); ++s)
		{
			if (static_cast<const T*>(BatchMesh->getSegmentData(b, s))->SegmentBox)
				continue;
			core::aabbox3d<f32> box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f);
			BatchMesh->getSegmentBoundingBox(b, s, box);
			OwnBoxes.push_back(box);
		}
	}
	// the array no longer grows: its elements keep their addresses
	u32 k = 0;
	for (u32 b = 0; b < n; ++b)
		for (u32 s = 0; s < BatchMesh->getSegmentCount(b); ++s)
		{
			T& r = *static_cast<T*>(BatchMesh->getSegmentData(b, s));
			if (!r.SegmentBox)
				r.SegmentBox = &OwnBoxes[k++];
		}
}

template <class T>
void CBatchSceneNode<T>::renderBatchBBoxes(video::IVideoDriver* driver, u32 batch)
{
	if (!driver || !BatchMesh || !BatchInfos || batch >= BatchMesh->getBatchCount())
		return;
	video::SMaterial m;
	m.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(m);
	driver->draw3DBox(BatchMesh->getBatchBoundingBox(batch), video::SColor(255, 0, 0, 255));
	const SBatchInfo& info = *getBatchInfo(batch);
	const u32* list = BatchInfos + info.ListOffset;
	for (u32 k = 0; k < info.VisibleCount; ++k)
		if (const core::aabbox3d<f32>* box = static_cast<const T*>(BatchMesh->getSegmentData(batch, list[k]))->SegmentBox)
			driver->draw3DBox(*box, video::SColor(255, 0, 255, 0));
}

template <class T>
IBatchMesh* CBatchSceneNode<T>::allocateDefaultBatchMesh() const
{
	// the mesh holds the node's own record type: users of the records cast to it
	return new (EMH_DEFAULT) CBatchMesh<T>();
}

template class CBatchSceneNode<SBoundedSegment>;
template class CBatchSceneNode<SNodeSegment>;

} // namespace scene
} // namespace ruv
