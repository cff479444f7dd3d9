#ifndef RUV_NODES_IBILLBOARD_H_INCLUDED
#define RUV_NODES_IBILLBOARD_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace scene
{

//! A camera-facing rectangle's size and its top and bottom colours.
class IBillboard
{
public:
	virtual void setSize(const core::dimension2d<f32>& size) = 0;
	virtual const core::dimension2d<f32>& getSize() const = 0;
	virtual void setColor(const video::SColor& overallColor) = 0;
	virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
	virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;

protected:
	~IBillboard() = default;
};

//! A scene node that is a billboard.
class IBillboardSceneNode : public IBillboard, public ISceneNode
{
public:
	using ISceneNode::ISceneNode;
};

} // namespace scene
} // namespace ruv

#endif
