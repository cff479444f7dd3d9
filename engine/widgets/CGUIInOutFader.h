#ifndef RUV_WIDGETS_CGUIINOUTFADER_H_INCLUDED
#define RUV_WIDGETS_CGUIINOUTFADER_H_INCLUDED

#include "engine/gui/IGUIInOutFader.h"

namespace ruv
{
namespace gui
{

//! Fills its rectangle with a colour moving between a transparent and an
//! opaque end over a time of the engine clock.
class CGUIInOutFader : public IGUIInOutFader
{
public:
	CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	video::SColor getColor() const override;
	void setColor(video::SColor color) override;
	void setColor(video::SColor opaque, video::SColor transparent) override;
	void fadeIn(u32 time) override;
	void fadeOut(u32 time) override;
	bool isReady() const override;

private:
	enum EFadeAction
	{
		EFA_NOTHING = 0,
		EFA_FADE_IN,
		EFA_FADE_OUT
	};

	void start(EFadeAction action, u32 time);

	u32 StartTime;
	u32 EndTime;
	s32 Action;
	video::SColor Color[2];
	video::SColor FullColor;
	video::SColor TransColor;
};

} // namespace gui
} // namespace ruv

#endif
