#ifndef RUV_ANIMATORS_CCAMERATARGETTRACKERSCENENODE_H_INCLUDED
#define RUV_ANIMATORS_CCAMERATARGETTRACKERSCENENODE_H_INCLUDED

#include "engine/scene/CCameraSceneNode.h"

namespace ruv
{
namespace scene
{

//! A camera (type "camT") that keeps one reference on a tracked node and looks at it.
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
	CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, ISceneNode* target);
	~CCameraTargetTrackerSceneNode() override;

	const ISceneNode* getTargetNode() const override { return TargetNode; }
	ISceneNode* getTargetNode() override { return TargetNode; }
	//! Aims at the tracked node and turns toward it; the view built at registration
	//! used the previous aim, so the view follows one frame late.
	void render(void* renderData) override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_TARGET_TRACKER; }

protected:
	ISceneNode* TargetNode;
};

} // namespace scene
} // namespace ruv

#endif
