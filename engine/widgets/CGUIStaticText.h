#ifndef RUV_WIDGETS_CGUISTATICTEXT_H_INCLUDED
#define RUV_WIDGETS_CGUISTATICTEXT_H_INCLUDED

#include "engine/gui/IGUIStaticText.h"

namespace ruv
{
namespace gui
{

//! A text with an optional background and border.
class CGUIStaticText : public IGUIStaticText
{
public:
	CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool background = false);
	~CGUIStaticText() override;

	void draw() override;
	void setOverrideFont(IGUIFont* font = nullptr) override;
	void setOverrideColor(video::SColor color) override;
	void setBackgroundColor(video::SColor color) override;
	void setWordWrap(bool enable) override;
	s32 getTextHeight() const override;

	bool isWordWrapEnabled() const { return WordWrap; }

private:
	//! The override font, else the skin's default font.
	IGUIFont* activeFont() const;

	bool Border;
	bool Background;
	bool WordWrap;
	bool OverrideColorEnabled;
	video::SColor OverrideColor;
	video::SColor BGColor;
	IGUIFont* OverrideFont;
};

} // namespace gui
} // namespace ruv

#endif
