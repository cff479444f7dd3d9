#include "engine/widgets/CGUIToolBar.h"

#include "engine/core/ruvMemory.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/os/SEvent.h"
#include "engine/video/ITexture.h"
#include "engine/widgets/CGUIButton.h"
#include "engine/widgets/GUIInputCodes.h"

namespace ruv
{
namespace gui
{

using namespace input;

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIToolBar(environment, parent, id, rectangle), ButtonX(5)
{
	s32 width = 100, y = 0;
	if (Parent)
	{
		width = Parent->getAbsolutePosition().getWidth();
		const core::list<IGUIElement*>& children = Parent->getChildren();
		for (core::list<IGUIElement*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		{
			const core::rect<s32>& r = (*it)->getAbsolutePosition();
			if (r.topLeft.X == 0 && r.topLeft.Y <= y && r.bottomRight.X == width)
				y = r.bottomRight.Y;
		}
	}
	// without a skin the bar keeps the height it was given
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s64 height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : rectangle.getHeight();
	setRelativePosition(core::rect<s32>(0, y, width, clampCoordinate(y + height)));
}

IGUIButton* CGUIToolBar::addButton(s32 id, const wchar_t* text, const wchar_t* tooltiptext, video::ITexture* img,
	video::ITexture* pressedimg, bool isPushButton, bool useAlphaChannel)
{
	const s64 x = s64(ButtonX) + 3;
	core::rect<s32> r;
	if (img)
	{
		const core::dimension2d<s32>& size = img->getOriginalSize();
		r = core::rect<s32>(clampCoordinate(x), 2, clampCoordinate(x + size.width + 8),
			clampCoordinate(s64(size.height) + 8));
		ButtonX = clampCoordinate(x + size.width + 8);
	}
	else
	{
		// a text button gets its caption's width and an image button row's height, so
		// that the next button starts past it instead of overlapping it
		IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
		IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : nullptr;
		const s64 w = (font && text ? s64(font->getDimension(text).width) : 0) + 8;
		const s64 h = s64(RelativeRect.getHeight()) - 4;
		r = core::rect<s32>(clampCoordinate(x), 2, clampCoordinate(x + w), clampCoordinate(2 + (h > 0 ? h : 0)));
		ButtonX = clampCoordinate(x + w);
	}

	CGUIButton* button = new (EMH_DEFAULT) CGUIButton(Environment, this, id, r);
	button->drop();
	if (text)
		button->setText(text);
	if (tooltiptext)
		button->setToolTipText(tooltiptext);
	if (img)
		button->setImage(img);
	if (pressedimg)
		button->setPressedImage(pressedimg);
	if (isPushButton)
		button->setIsPushButton(true);
	if (useAlphaChannel)
		button->setUseAlphaChannel(true);
	return button;
}

bool CGUIToolBar::OnEvent(const SEvent& event)
{
	if (isEnabled() && event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == MousePressed)
	{
		if (AbsoluteClipRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
			return true;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIToolBar::updateAbsolutePosition()
{
	if (Parent)
	{
		RequestedRect.topLeft.X = 0;
		RequestedRect.bottomRight.X = Parent->getAbsolutePosition().getWidth();
	}
	IGUIElement::updateAbsolutePosition();
}

void CGUIToolBar::draw()
{
	if (!isVisible())
		return;
	// without a skin only the children draw
	if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
		skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClipRect);
	IGUIElement::draw();
}

} // namespace gui
} // namespace ruv
