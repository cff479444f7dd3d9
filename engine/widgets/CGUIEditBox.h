#ifndef RUV_WIDGETS_CGUIEDITBOX_H_INCLUDED
#define RUV_WIDGETS_CGUIEDITBOX_H_INCLUDED

#include "engine/gui/IGUIEditBox.h"

namespace ruv
{
namespace gui
{

//! A single-line edit box: typed characters are appended up to the maximum,
//! backspace removes the last one; in password mode it shows the mask.
class CGUIEditBox : public IGUIEditBox
{
public:
	CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void setText(const wchar_t* text) override;
	void setMax(u32 max) override;
	u32 getMax() const override;
	void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
	bool isPasswordBox() const override;

private:
	//! Cuts the text to the maximum.
	void applyMax();

	bool Border;
	u32 Max;
	bool PasswordBox;
	wchar_t PasswordChar;
};

} // namespace gui
} // namespace ruv

#endif
