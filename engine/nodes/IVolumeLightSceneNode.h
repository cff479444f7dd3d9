#ifndef RUV_NODES_IVOLUMELIGHTSCENENODE_H_INCLUDED
#define RUV_NODES_IVOLUMELIGHTSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace scene
{

//! A light shaft of slanted quads rising from a foot rectangle.
class IVolumeLightSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
	virtual void setSubDivideU(u32 inU) = 0;
	virtual void setSubDivideV(u32 inV) = 0;
	virtual u32 getSubDivideU() const = 0;
	virtual u32 getSubDivideV() const = 0;
	virtual void setFootColour(video::SColor inColour) = 0;
	virtual void setTailColour(video::SColor inColour) = 0;
	virtual video::SColor getFootColour() const = 0;
	virtual video::SColor getTailColour() const = 0;
};

} // namespace scene
} // namespace ruv

#endif
