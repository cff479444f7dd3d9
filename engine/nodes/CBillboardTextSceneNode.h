#ifndef RUV_NODES_CBILLBOARDTEXTSCENENODE_H_INCLUDED
#define RUV_NODES_CBILLBOARDTEXTSCENENODE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/nodes/IBillboard.h"
#include "engine/nodes/ITextSceneNode.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace gui
{
class IGUIFont;
class IGUIFontBitmap;
} // namespace gui
namespace scene
{

class SMesh;

//! A text laid out in the scene as one camera-facing quad per character, textured from
//! a bitmap font's glyphs (type "text"); detached at construction.
class CBillboardTextSceneNode : public ITextSceneNode, public IBillboard
{
public:
	//! One character's quad.
	struct SSymbolInfo
	{
		u32 bufferIndex;
		f32 width;
		f32 kerning;
		u32 firstIndex;
		u32 firstVertex;
	};

	//! A font of another kind than bitmap is refused (logged); the node then stays empty.
	CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3df& position,
		const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom);
	~CBillboardTextSceneNode() override;

	//! Rebuilds the glyph quads; null stores the empty text.
	void setText(const wchar_t* text) override;
	void setTextColor(video::SColor color) override { TextColor = color; }

	void OnRegisterSceneNode() override;
	//! renderData is the buffer number plus one.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	//! A width or height of exactly 0 is stored as 1.
	void setSize(const core::dimension2d<f32>& size) override;
	const core::dimension2d<f32>& getSize() const override { return Size; }
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }
	void setColor(const video::SColor& overallColor) override;
	void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
	void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

	const core::array<SSymbolInfo>& getSymbols() const { return Symbols; }
	const SMesh* getMesh() const { return Mesh; }

private:
	core::stringw Text;
	video::SColor TextColor;
	gui::IGUIFontBitmap* Font;
	core::dimension2d<f32> Size;
	core::aabbox3df Box;
	video::SMaterial Material;
	video::SColor ColorTop;
	video::SColor ColorBottom;
	core::array<SSymbolInfo> Symbols;
	SMesh* Mesh;
};

} // namespace scene
} // namespace ruv

#endif
