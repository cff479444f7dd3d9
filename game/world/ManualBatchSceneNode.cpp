#include "game/world/ManualBatchSceneNode.h"

#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"

using namespace ruv;
using namespace ruv::scene;

BatchSegmentGroup::BatchSegmentGroup() : box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f) {}

void BatchSegmentGroup::ComputeBoundingBox(const ManualBatchSceneNode& node)
{
	if (ids.empty())
	{
		box = core::aabbox3df(0, 0, 0, 0, 0, 0);
		return;
	}
	box = node.GetSegmentBoundingBox(ids[0]);
	for (u32 i = 1; i < ids.size(); ++i)
		box.addInternalBox(node.GetSegmentBoundingBox(ids[i]));
}

ManualBatchSceneNodeBase::ManualBatchSceneNodeBase(int id, IBatchMesh* mesh)
	: CBatchSceneNode<SNodeSegment>(id, mesh, true)
{
	setAutomaticCulling(EAC_OFF);
	setSegmentAutomaticCulling(EAC_OFF);
	setBatchAutomaticCulling(EAC_OFF);
}

ManualBatchSceneNodeBase::~ManualBatchSceneNodeBase() {}

void ManualBatchSceneNodeBase::BeginRegistering()
{
	clearVisibleSegments();
}

void ManualBatchSceneNodeBase::RegisterSegmentId(const BatchSegmentId& id)
{
	SNodeSegment& r = *static_cast<SNodeSegment*>(BatchMesh->getSegmentData(id.batch, id.segment));
	const u32 frame = os::Timer::TickCount;
	if (r.FrameStamp == frame || !r.Enabled)
		return;
	SBatchInfo& info = reinterpret_cast<SBatchInfo*>(BatchInfos)[id.batch];
	if (r.FrameStamp != info.LastFrame)
		info.Flags |= 1;
	r.FrameStamp = frame;
	BatchInfos[info.ListOffset + info.VisibleCount++] = id.segment;
}

const core::aabbox3df& ManualBatchSceneNodeBase::GetSegmentBoundingBox(const BatchSegmentId& id) const
{
	return *static_cast<const SNodeSegment*>(
		static_cast<const IBatchList*>(BatchMesh)->getSegmentData(id.batch, id.segment))
				->SegmentBox;
}

void ManualBatchSceneNodeBase::OnRegisterSceneNode()
{
	// before the post-compile step there are no records to register from
	if (!isVisible() || !BatchInfos || !getSceneManager())
		return;
	if (RegisterSolidBatchesOnce && SolidBatchCount != 0)
	{
		updateInfo(0, SolidBatchCount);
		getSceneManager()->registerNodeForRendering(this, nullptr, nullptr, ESNRP_AUTOMATIC, nullptr,
			RENDERING_LAYER_OF_NODE);
	}
	else
		registerSolidBatches();
	registerTransparentBatches();
}

ManualBatchSceneNode::ManualBatchSceneNode(int id, IBatchMesh* mesh)
	: ManualBatchSceneNodeBase(id, mesh), CurrentCompiledNode(nullptr)
{
	setName("RoomBatch");
}

ManualBatchSceneNode::~ManualBatchSceneNode() {}

void ManualBatchSceneNode::EndCompilation()
{
	if (!BatchMesh)
		return;
	const u32 n = BatchMesh->getMeshBufferCount();
	for (u32 b = 0; b < n; ++b)
	{
		const u32 count = BatchMesh->getSegmentCount(b);
		for (u32 s = 0; s < count; ++s)
		{
			const SNodeSegment* r = static_cast<const SNodeSegment*>(BatchMesh->getSegmentData(b, s));
			for (ISceneNode* node = r->Node; node; node = node->getParent())
				Groups[node].ids.push_back(BatchSegmentId(b, s));
		}
	}
	for (std::map<ISceneNode*, BatchSegmentGroup>::iterator it = Groups.begin(); it != Groups.end(); ++it)
		it->second.ComputeBoundingBox(*this);
	BatchMesh->quantizeComponents(false, false);
}

BatchSegmentGroup* ManualBatchSceneNode::GetSegmentGroup(ISceneNode* node)
{
	std::map<ISceneNode*, BatchSegmentGroup>::iterator it = Groups.find(node);
	return it == Groups.end() ? nullptr : &it->second;
}

ManualBatchSceneNodeInstance::ManualBatchSceneNodeInstance(ManualBatchSceneNode* source, ISceneNode* parent)
	: ManualBatchSceneNodeBase(-1, source ? source->getBatchMesh() : nullptr), Source(source)
{
	if (Source)
		Source->grab();
	setName("RoomBatchInstance");
	if (parent)
		parent->addChild(this);
	CBatchSceneNode<SNodeSegment>::postCompile();
}

ManualBatchSceneNodeInstance::~ManualBatchSceneNodeInstance()
{
	if (Source)
		Source->drop();
}
