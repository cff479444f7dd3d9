#ifndef RUV_GUI_CGUISKIN_H_INCLUDED
#define RUV_GUI_CGUISKIN_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/gui/IGUISkin.h"

namespace ruv
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace gui
{

//! The built-in skin; its defaults come from its type. Drawing goes to the
//! driver, on which it holds no reference.
class CGUISkin : public IGUISkin
{
public:
	CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
	~CGUISkin() override;

	video::SColor getColor(EGUI_DEFAULT_COLOR color) const override;
	void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) override;
	s32 getSize(EGUI_DEFAULT_SIZE size) const override;
	const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT text) const override;
	void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText) override;
	void setSize(EGUI_DEFAULT_SIZE which, s32 size) override;
	IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const override;
	void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) override;
	IGUISpriteBank* getSpriteBank() const override;
	void setSpriteBank(IGUISpriteBank* bank) override;
	u32 getIcon(EGUI_DEFAULT_ICON icon) const override;
	void setIcon(EGUI_DEFAULT_ICON icon, u32 index) override;

	void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = nullptr) override;
	void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = nullptr) override;
	void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
		const core::rect<s32>& rect, const core::rect<s32>* clip = nullptr) override;
	core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
		const core::rect<s32>& rect, const core::rect<s32>* clip = nullptr) override;
	void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = nullptr) override;
	void draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect,
		const core::rect<s32>* clip = nullptr) override;
	void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
		const core::rect<s32>* clip = nullptr, EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
	void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
		const core::rect<s32>* clip = nullptr, s32 tabHeight = -1,
		EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
	void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position,
		u32 starttime = 0, u32 currenttime = 0, bool loop = false, const core::rect<s32>* clip = nullptr) override;
	void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& pos,
		const core::rect<s32>* clip = nullptr) override;

	EGUI_SKIN_TYPE getType() const override;

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	//! Fill c (l, t, r, b).
	void fill(video::SColor c, s32 l, s32 t, s32 r, s32 b, const core::rect<s32>* clip);
	//! Four corner colours: upper left, upper right, lower left, lower right.
	void shade(const core::rect<s32>& area, video::SColor ul, video::SColor ur, video::SColor ll, video::SColor lr,
		const core::rect<s32>* clip);

	video::SColor Colors[EGDC_COUNT];
	s32 Sizes[EGDS_COUNT];
	u32 Icons[EGDI_COUNT];
	IGUIFont* Fonts[EGDF_COUNT];
	IGUISpriteBank* SpriteBank;
	core::stringw Texts[EGDT_COUNT];
	video::IVideoDriver* Driver;
	bool UseGradient;
	EGUI_SKIN_TYPE Type;
};

} // namespace gui
} // namespace ruv

#endif
