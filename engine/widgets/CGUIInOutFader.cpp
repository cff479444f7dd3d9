#include "engine/widgets/CGUIInOutFader.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace gui
{

namespace
{
u32 lerpChannel(u32 from, u32 to, f32 k)
{
	const f32 v = static_cast<f32>(from) + k * (static_cast<f32>(to) - static_cast<f32>(from));
	return v < 0.f ? 0u : v >= 255.f ? 255u : static_cast<u32>(v);
}
} // namespace

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle)
	: IGUIInOutFader(environment, parent, id, rectangle), StartTime(0), EndTime(0), Action(EFA_NOTHING),
	  FullColor(0), TransColor(0)
{
	Color[0] = video::SColor(0xFF000000u);
	Color[1] = video::SColor(0u);
	setColor(Color[0], Color[1]);
}

video::SColor CGUIInOutFader::getColor() const { return Color[1]; }

void CGUIInOutFader::setColor(video::SColor color)
{
	video::SColor opaque = color;
	video::SColor transparent = color;
	opaque.setAlpha(255);
	transparent.setAlpha(0);
	setColor(opaque, transparent);
}

void CGUIInOutFader::setColor(video::SColor opaque, video::SColor transparent)
{
	Color[0] = opaque;
	Color[1] = transparent;
	if (Action == EFA_FADE_OUT)
	{
		FullColor = Color[1];
		TransColor = Color[0];
	}
	else if (Action == EFA_FADE_IN)
	{
		FullColor = Color[0];
		TransColor = Color[1];
	}
}

void CGUIInOutFader::start(EFadeAction action, u32 time)
{
	StartTime = os::Timer::getTime();
	EndTime = StartTime + time;
	Action = action;
	setColor(Color[0], Color[1]);
}

void CGUIInOutFader::fadeIn(u32 time) { start(EFA_FADE_IN, time); }

void CGUIInOutFader::fadeOut(u32 time) { start(EFA_FADE_OUT, time); }

bool CGUIInOutFader::isReady() const { return os::Timer::getTime() > EndTime; }

void CGUIInOutFader::draw()
{
	if (!isVisible() || Action == EFA_NOTHING)
		return;
	const u32 now = os::Timer::getTime();
	if (now > EndTime && Action == EFA_FADE_IN)
	{
		Action = EFA_NOTHING;
		return;
	}
	if (video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr)
	{
		f32 remaining;
		if (now > EndTime)
			remaining = 0.f;
		else if (EndTime == StartTime)
			remaining = 1.f;
		else
		{
			remaining = static_cast<f32>(EndTime - now) / static_cast<f32>(EndTime - StartTime);
			remaining = remaining < 0.f ? 0.f : remaining > 1.f ? 1.f : remaining;
		}
		const f32 k = 1.f - remaining;
		const video::SColor c(lerpChannel(FullColor.getAlpha(), TransColor.getAlpha(), k),
			lerpChannel(FullColor.getRed(), TransColor.getRed(), k),
			lerpChannel(FullColor.getGreen(), TransColor.getGreen(), k),
			lerpChannel(FullColor.getBlue(), TransColor.getBlue(), k));
		driver->draw2DRectangle(c, AbsoluteRect, &AbsoluteClipRect);
	}
	IGUIElement::draw();
}

void CGUIInOutFader::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIInOutFader::serializeAttributes(out, options);
	out->addColor("FullColor", FullColor);
	out->addColor("TransColor", TransColor);
}

void CGUIInOutFader::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIInOutFader::deserializeAttributes(in, options);
	FullColor = in->getAttributeAsColor("FullColor");
	TransColor = in->getAttributeAsColor("TransColor");
}

} // namespace gui
} // namespace ruv
