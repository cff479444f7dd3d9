#ifndef RUV_WIDGETS_CGUITAB_H_INCLUDED
#define RUV_WIDGETS_CGUITAB_H_INCLUDED

#include "engine/gui/IGUITab.h"

namespace ruv
{
namespace gui
{

//! A page of a tab control; read from a GUI file it registers itself with its
//! tab control.
class CGUITab : public IGUITab
{
public:
	CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id);

	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	s32 getNumber() const override;
	void setDrawBackground(bool draw = true) override;
	void setBackgroundColor(video::SColor c) override;
	bool isDrawingBackground() const override;
	video::SColor getBackgroundColor() const override;
	void setTextColor(video::SColor c) override;
	video::SColor getTextColor() const override;
	virtual void setNumber(s32 n);

private:
	s32 Number;
	bool DrawBackground;
	video::SColor BackColor;
	video::SColor TextColor;
};

} // namespace gui
} // namespace ruv

#endif
