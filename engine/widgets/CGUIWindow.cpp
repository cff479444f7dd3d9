#include "engine/widgets/CGUIWindow.h"

#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"

namespace ruv
{
namespace gui
{

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIWindow(environment, parent, id, rectangle)
{
}

CGUIWindow::CGUIWindow(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIWindow(environment, parent, id, rectangle, type)
{
}

void CGUIWindow::draw()
{
	if (!isVisible())
		return;
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
	{
		core::rect<s32> title = skin->draw3DWindowBackground(this, true, skin->getColor(EGDC_ACTIVE_BORDER),
			AbsoluteRect, &AbsoluteClipRect);
		if (Text.size())
			if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
			{
				title.topLeft.X = clampToS32(s64(title.topLeft.X) + skin->getSize(EGDS_TEXT_DISTANCE_X));
				font->draw(Text.c_str(), title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &AbsoluteClipRect);
			}
	}
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv
