#ifndef RUV_NODES_ITEXTSCENENODE_H_INCLUDED
#define RUV_NODES_ITEXTSCENENODE_H_INCLUDED

#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace scene
{

//! A line of text and its colour.
class IText
{
public:
	virtual void setText(const wchar_t* text) = 0;
	virtual void setTextColor(video::SColor color) = 0;

protected:
	~IText() = default;
};

//! A scene node that shows a text.
class ITextSceneNode : public IText, public ISceneNode
{
public:
	using ISceneNode::ISceneNode;
};

} // namespace scene
} // namespace ruv

#endif
