#ifndef RUV_NODES_CTEXTSCENENODE_H_INCLUDED
#define RUV_NODES_CTEXTSCENENODE_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/nodes/ITextSceneNode.h"

namespace ruv
{
namespace gui
{
class IGUIFont;
} // namespace gui
namespace scene
{

class ISceneCollisionManager;

//! A text drawn with a GUI font, centred on the screen point of the node (type "text");
//! detached at construction.
class CTextSceneNode : public ITextSceneNode
{
public:
	CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
		const core::vector3df& position, const wchar_t* text, video::SColor color);
	~CTextSceneNode() override;

	//! Null stores the empty text.
	void setText(const wchar_t* text) override { Text = text ? text : L""; }
	void setTextColor(video::SColor color) override { Color = color; }

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }

	const core::stringw& getText() const { return Text; }

private:
	core::stringw Text;
	video::SColor Color;
	gui::IGUIFont* Font;
	ISceneCollisionManager* Coll;
	core::aabbox3df Box;
};

} // namespace scene
} // namespace ruv

#endif
