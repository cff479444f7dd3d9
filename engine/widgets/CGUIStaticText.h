#ifndef RUV_WIDGETS_CGUISTATICTEXT_H_INCLUDED
#define RUV_WIDGETS_CGUISTATICTEXT_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/gui/IGUIStaticText.h"

namespace ruv
{
namespace gui
{

//! A label in one line or word-wrapped, with an optional background and border.
class CGUIStaticText : public IGUIStaticText
{
public:
	CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool background = false);
	~CGUIStaticText() override;

	void draw() override;
	void setText(const wchar_t* text) override;
	void updateAbsolutePosition() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void setOverrideFont(IGUIFont* font = nullptr) override;
	IGUIFont* getOverrideFont() const override;
	void setOverrideColor(video::SColor color) override;
	video::SColor getOverrideColor() const override;
	void enableOverrideColor(bool enable) override;
	bool isOverrideColorEnabled() const override;
	void setBackgroundColor(video::SColor color) override;
	void setDrawBackground(bool draw) override;
	void setDrawBorder(bool draw) override;
	void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
	void setWordWrap(bool enable) override;
	bool isWordWrapEnabled() const override;
	s32 getTextHeight() const override;
	s32 getTextWidth() const override;

	//! The next draw of a wrapped text shows only the lines that start before character end.
	void setTrimmingPositions(s32 begin, s32 end);
	const core::array<core::stringw>& getBrokenLines() const { return BrokenText; }

private:
	void breakText();
	//! The override font, else the skin's default font.

	core::array<core::stringw> BrokenText;
	IGUIFont* OverrideFont;
	bool Border;
	//! GUI files may give -1: any value but lower right and centre lays out as upper left
	s32 HAlign;
	s32 VAlign;
	bool OverrideColorEnabled;
	bool WordWrap;
	bool Background;
	s32 TrimBegin;
	s32 TrimEnd;
	video::SColor OverrideColor;
	video::SColor BGColor;
	IGUIFont* LastBreakFont;
};

} // namespace gui
} // namespace ruv

#endif
