#include "engine/batch/CBatchSceneNode.h"

#include "engine/batch/CBatchMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/IVideoDriver.h"

#include <functional>

namespace ruv
{
namespace scene
{

namespace
{
//! A frustum plane with the box corner nearest to its inner side chosen once a frame: the
//! offsets pick minimum (0) or maximum (3) of each axis from a box read as six floats.
struct SCullPlane
{
	core::vector3df Normal;
	f32 D;
	u32 X, Y, Z;
};

//! The side planes first: for a camera inside the scene they reject the most boxes.
const u32 AllPlanes[6] = {SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_FAR_PLANE,
	SViewFrustum::VF_NEAR_PLANE, SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_TOP_PLANE};
const u32 ThreePlanes[3] = {SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_FAR_PLANE};

u32 preparePlanes(const SViewFrustum& f, const u32* planes, u32 count, SCullPlane* out)
{
	for (u32 k = 0; k < count; ++k)
	{
		const core::plane3df& p = f.planes[planes[k]];
		out[k] = {p.normal, p.d, p.normal.X >= 0 ? 0u : 3u, p.normal.Y >= 0 ? 1u : 4u, p.normal.Z >= 0 ? 2u : 5u};
	}
	return count;
}

//! Outside as soon as the box's nearest corner lies in front of one of the planes.
bool insidePlanes(const core::aabbox3d<f32>& box, const SCullPlane* planes, u32 count)
{
	static_assert(sizeof(core::aabbox3d<f32>) == 6 * sizeof(f32), "a box is six floats");
	const f32* b = &box.minCorner.X;
	for (u32 k = 0; k < count; ++k)
	{
		const SCullPlane& p = planes[k];
		if (p.Normal.X * b[p.X] + p.Normal.Y * b[p.Y] + p.Normal.Z * b[p.Z] + p.D > 0)
			return false;
	}
	return true;
}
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
	SCullPlane cullPlanes[6];
	for (u32 j = 0; j < n; ++j)
	{
		if (batchTest && smgr->isCulled(BatchMesh->getBatchBoundingBox(j), (E_CULLING_TYPE)batchTest))
			continue;
		SBatchInfo& info = *getBatchInfo(j);
		u32* list = BatchInfos + info.ListOffset;
		const u32 count = BatchMesh->getSegmentCount(j);
		// the geometric test of a segment; without a camera there is no frustum to test against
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
			planeCount = frustum ? preparePlanes(*frustum, AllPlanes, 6, cullPlanes) : 0;
			break;
		case 8:
			planeCount = frustum ? preparePlanes(*frustum, ThreePlanes, 3, cullPlanes) : 0;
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
				visible = insidePlanes(*r.SegmentBox, cullPlanes, planeCount);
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
CBatchSceneNode<T>::~CBatchSceneNode()
{
	// the batch mesh may outlive the node
	releaseOwnBoxes();
}

template <class T>
void CBatchSceneNode<T>::releaseOwnBoxes()
{
	const u32 n = BatchMesh ? BatchMesh->getBatchCount() : 0;
	const core::aabbox3d<f32>* first = OwnBoxes.const_pointer();
	const core::aabbox3d<f32>* end = first + OwnBoxes.size();
	for (u32 b = 0; first && b < n; ++b)
		for (u32 s = 0; s < BatchMesh->getSegmentCount(b); ++s)
		{
			T& r = *static_cast<T*>(BatchMesh->getSegmentData(b, s));
			if (std::less_equal<const void*>()(first, r.SegmentBox) && std::less<const void*>()(r.SegmentBox, end))
				r.SegmentBox = nullptr;
		}
	OwnBoxes.clear();
}

template <class T>
void CBatchSceneNode<T>::postCompile()
{
	IBatchSceneNode::postCompile();
	// records still pointing into the boxes of an earlier postCompile get new ones
	releaseOwnBoxes();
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
