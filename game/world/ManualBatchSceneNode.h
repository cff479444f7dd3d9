#ifndef GAME_WORLD_MANUALBATCHSCENENODE_H_INCLUDED
#define GAME_WORLD_MANUALBATCHSCENENODE_H_INCLUDED

#include "engine/batch/CBatchMesh.h"
#include "engine/batch/CBatchSceneNode.h"

#include <map>

//! One segment of the room batch mesh.
struct BatchSegmentId
{
	BatchSegmentId(ruv::u32 b = 0, ruv::u32 s = 0) : batch(b), segment(s) {}
	bool operator==(const BatchSegmentId& o) const { return batch == o.batch && segment == o.segment; }

	ruv::u32 batch;
	ruv::u32 segment;
};

class ManualBatchSceneNode;

//! The segments that came from one scene node and its descendants, and their box.
struct BatchSegmentGroup
{
	BatchSegmentGroup();
	void ComputeBoundingBox(const ManualBatchSceneNode& node);

	ruv::core::array<BatchSegmentId> ids;
	ruv::core::aabbox3df box;
};

//! A batch scene node whose visible segments the game names each frame.
class ManualBatchSceneNodeBase : public ruv::scene::CBatchSceneNode<ruv::scene::SNodeSegment>
{
public:
	ManualBatchSceneNodeBase(int id, ruv::scene::IBatchMesh* mesh);
	~ManualBatchSceneNodeBase() override;

	void BeginRegistering();
	//! Adds the segment to this frame's visible set, unless some node took it this frame.
	void RegisterSegmentId(const BatchSegmentId& id);
	const ruv::core::aabbox3df& GetSegmentBoundingBox(const BatchSegmentId& id) const;
	void OnRegisterSceneNode() override;
};

//! The node that compiles the level and knows the segments of every scene node.
class ManualBatchSceneNode : public ManualBatchSceneNodeBase
{
public:
	ManualBatchSceneNode(int id, ruv::scene::IBatchMesh* mesh);
	~ManualBatchSceneNode() override;

	//! Files every segment under its source node and that node's ancestors.
	void EndCompilation();
	//! Null when no segment came from the node or below it.
	BatchSegmentGroup* GetSegmentGroup(ruv::scene::ISceneNode* node);
	void BeginNodeCompilation(ruv::scene::ISceneNode* node) { CurrentCompiledNode = node; }
	void EndNodeCompilation() { CurrentCompiledNode = nullptr; }

private:
	std::map<ruv::scene::ISceneNode*, BatchSegmentGroup> Groups;
	ruv::scene::ISceneNode* CurrentCompiledNode;
};

//! The same batch mesh drawn under another parent, with its own visibility records.
class ManualBatchSceneNodeInstance : public ManualBatchSceneNodeBase
{
public:
	ManualBatchSceneNodeInstance(ManualBatchSceneNode* source, ruv::scene::ISceneNode* parent);
	~ManualBatchSceneNodeInstance() override;

private:
	// the segment boxes the instance reads belong to the source node
	ManualBatchSceneNode* Source;
};

#endif
