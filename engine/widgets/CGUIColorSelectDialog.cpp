#include "engine/widgets/CGUIColorSelectDialog.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/gui/IGUIButton.h"
#include "engine/gui/IGUIEditBox.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIImage.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUIStaticText.h"
#include "engine/image/IImage.h"
#include "engine/os/SEvent.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/GUIDialogParts.h"
#include "engine/widgets/GUIEventReport.h"
#include "engine/widgets/GUISelfHold.h"

#include <cmath>

namespace ruv
{
namespace gui
{

namespace
{

struct SColorRow
{
	const wchar_t* Label;
	const wchar_t* Initial;
	const wchar_t* Unit;
	s32 X, Y;
	s32 Lower, Upper;
};

const SColorRow Template[] = {
	{L"A:", L"0", nullptr, 20, 165, 0, 255},
	{L"R:", L"0", nullptr, 20, 205, 0, 255},
	{L"G:", L"0", nullptr, 20, 230, 0, 255},
	{L"B:", L"0", nullptr, 20, 255, 0, 255},
	{L"H:", L"0", L"\u00b0", 180, 205, 0, 360},
	{L"S:", L"0", L"%", 180, 230, 0, 100},
	{L"L:", L"0", L"%", 180, 255, 0, 100},
};

const f32 TwoPi = 6.2831855f;
const f32 HalfPi = 1.5707964f;
const f32 TwoThirdsPi = 2.0943952f;
const f32 ThirdPi = 1.0471976f;
const f32 Pi = 3.1415927f;
const f32 FourThirdsPi = 4.1887903f;

//! One channel of the hue wheel at angle h.
s32 hueChannel(f32 h)
{
	while (h < 0.f)
		h += TwoPi;
	while (h > TwoPi)
		h -= TwoPi;
	if (h < ThirdPi)
		return static_cast<s32>(255.f * h / ThirdPi);
	if (h < Pi)
		return 255;
	if (h < FourThirdsPi)
		return static_cast<s32>(255.f * (FourThirdsPi - h) / ThirdPi);
	return 0;
}

} // namespace

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment,
	IGUIElement* parent, s32 id)
	: IGUIColorSelectDialog(environment, parent, id, centredInParent(parent, 350, 300)), DragStart(0, 0),
	  Dragging(false), CloseButton(nullptr), OKButton(nullptr), CancelButton(nullptr), ColorRing(nullptr),
	  ColorRingTexture(nullptr)
{
	Text = title ? title : L"";
	addDialogButtons(this, CloseButton, OKButton, CancelButton);
	if (!Environment)
		return;

	video::IVideoDriver* driver = Environment->getVideoDriver();
	// the ring is computed once and kept by the driver under its name
	ColorRingTexture = driver ? driver->findTexture("#colorring") : nullptr;
	if (driver && !ColorRingTexture)
		buildColorRing(core::dimension2d<s32>(128, 128), 1);
	if (ColorRingTexture)
	{
		ColorRing = Environment->addImage(ColorRingTexture, core::position2d<s32>(20, 20), true, this);
		if (ColorRing)
		{
			ColorRing->setSubElement(true);
			ColorRing->grab();
		}
	}

	for (const SColorRow& row : Template)
	{
		const s32 x = row.X, y = row.Y;
		if (row.Label)
			if (IGUIStaticText* t = Environment->addStaticText(row.Label, core::rect<s32>(x, y, x + 15, y + 20),
					false, false, this))
				t->setSubElement(true);
		if (row.Unit)
			if (IGUIStaticText* t = Environment->addStaticText(row.Unit,
					core::rect<s32>(x + 52, y, x + 67, y + 20), false, false, this))
				t->setSubElement(true);
		SBatteryItem item;
		item.Edit = Environment->addEditBox(row.Initial, core::rect<s32>(x + 15, y, x + 50, y + 20), true, this);
		if (item.Edit)
		{
			item.Edit->setSubElement(true);
			item.Edit->grab();
		}
		item.Scrollbar = Environment->addScrollBar(true, core::rect<s32>(x + 70, y + 4, x + 130, y + 16), this);
		if (item.Scrollbar)
		{
			item.Scrollbar->setSubElement(true);
			item.Scrollbar->setMax(row.Upper - row.Lower);
			item.Scrollbar->setSmallStep(1);
			item.Scrollbar->grab();
		}
		Battery.push_back(item);
	}
	bringToFront(CancelButton);
	bringToFront(OKButton);
}

CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
	if (CloseButton)
		CloseButton->drop();
	if (OKButton)
		OKButton->drop();
	if (CancelButton)
		CancelButton->drop();
	for (u32 i = 0; i < Battery.size(); ++i)
	{
		if (Battery[i].Edit)
			Battery[i].Edit->drop();
		if (Battery[i].Scrollbar)
			Battery[i].Scrollbar->drop();
	}
	if (ColorRing)
		ColorRing->drop();
}

void CGUIColorSelectDialog::buildColorRing(const core::dimension2d<s32>& dim, s32 supersample)
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	const core::dimension2d<s32> d(dim.width * supersample, dim.height * supersample);
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, d);
	if (!image)
		return;
	const video::SColor fill(0, 128, 128, 128);
	for (s32 y = 0; y < d.height; ++y)
		for (s32 x = 0; x < d.width; ++x)
			image->setPixel(static_cast<u32>(x), static_cast<u32>(y), fill);

	const s32 radius = d.width / 2 - 4;
	const s32 centre = d.width / 2;
	for (s32 y = -radius; y <= radius; ++y)
		for (s32 x = -radius; x <= radius; ++x)
		{
			if (x * x + y * y >= radius * radius)
				continue;
			const f32 dist = std::sqrt(static_cast<f32>(x * x + y * y));
			const f32 r = dist / static_cast<f32>(radius);
			if (r < 0.5f)
				continue;
			f32 a = std::acos(-static_cast<f32>(x) / dist);
			if (y > 0)
				a = TwoPi - a;
			const f32 t = a - HalfPi;
			s32 alpha = 255;
			if (r <= 0.55f)
				alpha = static_cast<s32>((r - 0.5f) * 5100.f);
			if (r >= 0.95f)
				alpha = 255 - static_cast<s32>((r - 0.95f) * 5100.f);
			image->setPixel(static_cast<u32>(centre + x), static_cast<u32>(centre + y),
				video::SColor(static_cast<u32>(alpha), static_cast<u32>(hueChannel(t + TwoThirdsPi)),
					static_cast<u32>(hueChannel(t)), static_cast<u32>(hueChannel(t - TwoThirdsPi))));
		}

	if (supersample > 1)
	{
		video::IImage* small = driver->createImage(video::ECF_A8R8G8B8, dim);
		if (small)
		{
			image->copyToScaling(small);
			image->drop();
			image = small;
		}
	}

	const bool mipmaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
	driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
	ColorRingTexture = driver->addTexture("#colorring", image);
	image->drop();
	driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
}

void CGUIColorSelectDialog::sendSelectedEvent() { reportGUIEvent(Parent, this, EGET_FILE_SELECTED); }

void CGUIColorSelectDialog::sendCancelEvent() { reportGUIEvent(Parent, this, EGET_FILE_CHOOSE_DIALOG_CANCELLED); }

bool CGUIColorSelectDialog::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	// the report and the removal may release the last reference
	GUISelfHold hold(this);

	if (event.EventType == EET_GUI_EVENT)
	{
		const IGUIElement* caller = event.GUIEvent.Caller;
		switch (event.GUIEvent.EventType)
		{
		case EGET_BUTTON_CLICKED:
			if (caller && (caller == CloseButton || caller == CancelButton))
			{
				sendCancelEvent();
				remove();
				return true;
			}
			if (caller && caller == OKButton)
			{
				sendSelectedEvent();
				remove();
				return true;
			}
			break;
		case EGET_SCROLL_BAR_CHANGED:
			for (u32 i = 0; i < Battery.size(); ++i)
				if (Battery[i].Scrollbar && caller == Battery[i].Scrollbar && Battery[i].Edit)
				{
					const core::stringw value(Battery[i].Scrollbar->getPos() + Template[i].Lower);
					Battery[i].Edit->setText(value.c_str());
				}
			return true;
		case EGET_ELEMENT_FOCUS_LOST:
			Dragging = false;
			break;
		default:
			break;
		}
	}
	else if (dragDialog(this, event, DragStart, Dragging, EDDF_TAKE_AND_RELEASE_FOCUS))
		return true;
	return IGUIElement::OnEvent(event);
}

void CGUIColorSelectDialog::draw()
{
	if (!isVisible())
		return;
	drawDialogFrame(this);
}

} // namespace gui
} // namespace ruv
