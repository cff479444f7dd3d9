#ifndef RUV_WIDGETS_CGUITOOLBAR_H_INCLUDED
#define RUV_WIDGETS_CGUITOOLBAR_H_INCLUDED

#include "engine/gui/IGUIToolBar.h"

namespace ruv
{
namespace gui
{

//! A strip across its parent below the full-width bars at its top, holding
//! buttons added from left to right.
class CGUIToolBar : public IGUIToolBar
{
public:
	CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;
	IGUIButton* addButton(s32 id = -1, const wchar_t* text = nullptr, const wchar_t* tooltiptext = nullptr,
		video::ITexture* img = nullptr, video::ITexture* pressedimg = nullptr, bool isPushButton = false,
		bool useAlphaChannel = false) override;

private:
	s32 ButtonX;
};

} // namespace gui
} // namespace ruv

#endif
