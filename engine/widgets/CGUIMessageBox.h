#ifndef RUV_WIDGETS_CGUIMESSAGEBOX_H_INCLUDED
#define RUV_WIDGETS_CGUIMESSAGEBOX_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/widgets/CGUIWindow.h"

namespace ruv
{
namespace gui
{

class IGUIStaticText;

//! The answers a message box offers, as a bit set.
enum EMESSAGE_BOX_FLAG
{
	EMBF_OK = 1,
	EMBF_CANCEL = 2,
	EMBF_YES = 4,
	EMBF_NO = 8
};

//! A window with a message above a centred row of answer buttons; it answers
//! its parent once and removes itself.
class CGUIMessageBox : public CGUIWindow
{
public:
	CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
		IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIMessageBox() override;

	bool OnEvent(const SEvent& event) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	IGUIButton* getButton(s32 flag) const;
	IGUIStaticText* getMessageTextElement() const { return StaticText; }

private:
	void refreshControls();
	bool answer(s32 kind);

	IGUIButton* OkButton;
	IGUIButton* CancelButton;
	IGUIButton* YesButton;
	IGUIButton* NoButton;
	IGUIStaticText* StaticText;
	s32 Flags;
	core::stringw MessageText;
	bool Pressed;
};

} // namespace gui
} // namespace ruv

#endif
