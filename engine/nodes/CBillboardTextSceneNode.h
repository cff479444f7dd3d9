#ifndef RUV_NODES_CBILLBOARDTEXTSCENENODE_H_INCLUDED
#define RUV_NODES_CBILLBOARDTEXTSCENENODE_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace gui
{
class IGUIFont;
} // namespace gui
namespace scene
{

//! A text drawn on a camera-facing rectangle (type "text"); detached at construction.
class CBillboardTextSceneNode : public ISceneNode
{
public:
	CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3df& position,
		const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom)
		: ISceneNode(id, position, core::quaternion(), core::vector3df(1.f, 1.f, 1.f)), Box(-1.f, -1.f, -1.f, 1.f,
			1.f, 1.f)
	{
	}

	void render(void* renderData) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }

protected:
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
