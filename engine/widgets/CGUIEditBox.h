#ifndef RUV_WIDGETS_CGUIEDITBOX_H_INCLUDED
#define RUV_WIDGETS_CGUIEDITBOX_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/gui/IGUIEditBox.h"

namespace ruv
{

class IOSOperator;

namespace gui
{

//! An edit box: typing with cursor and selection, clipboard keys, word
//! wrapping, automatic scrolling, a maximum length and password mode.
class CGUIEditBox : public IGUIEditBox
{
public:
	CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);
	~CGUIEditBox() override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;
	void setText(const wchar_t* text) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void setOverrideFont(IGUIFont* font = nullptr) override;
	void setOverrideColor(video::SColor color) override;
	void enableOverrideColor(bool enable) override;
	void setDrawBorder(bool border) override;
	void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
	void setWordWrap(bool enable) override;
	bool isWordWrapEnabled() const override;
	void setMultiLine(bool enable) override;
	bool isMultiLineEnabled() const override;
	void setAutoScroll(bool enable) override;
	bool isAutoScrollEnabled() const override;
	void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
	bool isPasswordBox() const override;
	core::dimension2d<s32> getTextDimension() override;
	void setMax(u32 max) override;
	u32 getMax() const override;

	s32 getCursorPosition() const { return CursorPos; }
	s32 getMarkBegin() const { return MarkBegin; }
	s32 getMarkEnd() const { return MarkEnd; }

private:
	void breakText();
	void setTextRect(s32 line);
	s32 getLineFromPos(s32 pos) const;
	s32 getCursorPos(s32 x, s32 y);
	void calculateScrollPos();
	bool processMouse(const SEvent& event);
	bool processKey(const SEvent& event);
	void inputChar(wchar_t c);

	//! Whether layout uses the broken lines: word wrap or multi-line, outside password mode.
	bool drawsLines() const;
	//! The lines laid out: the broken ones, or the whole text as one line when there are none.
	s32 lineCount() const;
	core::stringw lineText(s32 line) const;
	s32 lineStart(s32 line) const;
	//! The index clamped into 0..length.
	s32 clampIndex(s32 index) const;
	void clearMarks() { MarkBegin = MarkEnd = 0; }
	void shrinkFrame();
	void copySelection() const;
	//! Replaces the characters from begin to end (clamped, in any order) with insert.
	void replaceRange(s32 begin, s32 end, const core::stringw& insert);

	bool MouseMarking;
	bool Border;
	bool OverrideColorEnabled;
	s32 MarkBegin;
	s32 MarkEnd;
	video::SColor OverrideColor;
	IGUIFont* OverrideFont;
	IGUIFont* LastBreakFont;
	IOSOperator* Operator;
	u32 BlinkStartTime;
	s32 CursorPos;
	s32 HScrollPos;
	s32 VScrollPos;
	u32 Max;
	bool WordWrap;
	bool MultiLine;
	bool AutoScroll;
	bool PasswordBox;
	wchar_t PasswordChar;
	//! GUI files may give -1: any value but lower right and centre lays out as upper left
	s32 HAlign;
	s32 VAlign;
	core::array<core::stringw> BrokenText;
	core::array<s32> BrokenTextPositions;
	core::rect<s32> CurrentTextRect;
	core::rect<s32> FrameRect;
};

} // namespace gui
} // namespace ruv

#endif
