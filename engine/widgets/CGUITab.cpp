#include "engine/widgets/CGUITab.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISkin.h"
#include "engine/xml/IAttributes.h"
#include "engine/widgets/CGUITabControl.h"

namespace ruv
{
namespace gui
{

CGUITab::CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
	s32 id)
	: IGUITab(environment, parent, id, rectangle), Number(number), DrawBackground(false), BackColor(0),
	  TextColor(255, 0, 0, 0)
{
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
		TextColor = skin->getColor(EGDC_BUTTON_TEXT);
}

s32 CGUITab::getNumber() const { return Number; }

void CGUITab::setNumber(s32 n) { Number = n; }

void CGUITab::setDrawBackground(bool draw) { DrawBackground = draw; }

void CGUITab::setBackgroundColor(video::SColor c) { BackColor = c; }

bool CGUITab::isDrawingBackground() const { return DrawBackground; }

video::SColor CGUITab::getBackgroundColor() const { return BackColor; }

void CGUITab::setTextColor(video::SColor c) { TextColor = c; }

video::SColor CGUITab::getTextColor() const { return TextColor; }

void CGUITab::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (skin && DrawBackground)
		skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClipRect);
	IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUITab::serializeAttributes(out, options);
	out->addInt("TabNumber", Number);
	out->addBool("DrawBackground", DrawBackground);
	out->addColor("BackColor", BackColor);
	out->addColor("TextColor", TextColor);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUITab::deserializeAttributes(in, options);
	setNumber(in->getAttributeAsInt("TabNumber"));
	setDrawBackground(in->getAttributeAsBool("DrawBackground"));
	setBackgroundColor(in->getAttributeAsColor("BackColor"));
	setTextColor(in->getAttributeAsColor("TextColor"));
	// only the tab control class makes elements of its type
	if (Parent && Parent->getType() == EGUIET_TAB_CONTROL)
	{
		CGUITabControl* control = static_cast<CGUITabControl*>(Parent);
		control->addTab(this);
		if (isVisible())
			control->setActiveTab(this);
	}
}

} // namespace gui
} // namespace ruv
