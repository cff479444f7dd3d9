#ifndef RUV_NODES_CTEXTSCENENODE_H_INCLUDED
#define RUV_NODES_CTEXTSCENENODE_H_INCLUDED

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

class ISceneCollisionManager;

//! A text drawn at the screen position of a 3D point (type "text"); detached at construction.
class CTextSceneNode : public ISceneNode
{
public:
	CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
		const core::vector3df& position, const wchar_t* text, video::SColor color)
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
