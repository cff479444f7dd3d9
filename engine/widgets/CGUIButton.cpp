#include "engine/widgets/CGUIButton.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"

namespace ruv
{
namespace gui
{

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool noclip)
	: IGUIButton(environment, parent, id, rectangle)
{
	setNotClipped(noclip);
}

void CGUIButton::draw()
{
	if (!isVisible())
		return;
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
	{
		skin->draw3DButtonPaneStandard(this, AbsoluteRect, &AbsoluteClipRect);
		if (Text.size())
			if (IGUIFont* font = skin->getFont(EGDF_BUTTON))
				font->draw(Text.c_str(), AbsoluteRect, skin->getColor(EGDC_BUTTON_TEXT), true, true, &AbsoluteClipRect);
	}
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv
