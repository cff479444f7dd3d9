#ifndef RUV_WIDGETS_CGUIBUTTON_H_INCLUDED
#define RUV_WIDGETS_CGUIBUTTON_H_INCLUDED

#include "engine/gui/IGUIButton.h"

namespace ruv
{
namespace gui
{

//! A push button: a raised pane with its caption.
class CGUIButton : public IGUIButton
{
public:
	CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool noclip = false);

	void draw() override;
};

} // namespace gui
} // namespace ruv

#endif
