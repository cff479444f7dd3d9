#ifndef RUV_BATCH_CBATCHSCENENODE_H_INCLUDED
#define RUV_BATCH_CBATCHSCENENODE_H_INCLUDED

#include "engine/batch/IBatchSceneNode.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/ruvArray.h"

namespace ruv
{
namespace scene
{

//! The batch scene node over one segment record type (type "basn"): culls its batches and
//! segments each frame and gives boxes to segments that have none.
template <class T>
class CBatchSceneNode : public IBatchSceneNode
{
public:
	CBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce)
		: IBatchSceneNode(id, mesh, registerSolidBatchesOnce)
	{
	}
	~CBatchSceneNode() override;

	void OnRegisterSceneNode() override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_BATCH; }
	void postCompile() override;
	void renderBatchBBoxes(video::IVideoDriver* driver, u32 batch) override;
	IBatchMesh* allocateDefaultBatchMesh() const override;

	u32 getOwnBoxCount() const { return OwnBoxes.size(); }

protected:
	//! Clears the records' links into OwnBoxes, then the boxes.
	void releaseOwnBoxes();

	core::array<core::aabbox3d<f32> > OwnBoxes;
};

struct SBoundedSegment;
struct SNodeSegment;
extern template class CBatchSceneNode<SBoundedSegment>;
extern template class CBatchSceneNode<SNodeSegment>;

} // namespace scene
} // namespace ruv

#endif
