#ifndef RUV_WIDGETS_CGUISCROLLBAR_H_INCLUDED
#define RUV_WIDGETS_CGUISCROLLBAR_H_INCLUDED

#include "engine/gui/IGUIScrollBar.h"

namespace ruv
{
namespace gui
{

class IGUIButton;

//! A track with an arrow button at each end and a thumb; arrows, keys, the
//! wheel, the thumb and the track move it, and each change is reported.
class CGUIScrollBar : public IGUIScrollBar
{
public:
	CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool noclip = false);
	~CGUIScrollBar() override;

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	s32 getMax() const override;
	void setMax(s32 max) override;
	s32 getSmallStep() const override;
	void setSmallStep(s32 step) override;
	s32 getLargeStep() const override;
	void setLargeStep(s32 step) override;
	s32 getPos() const override;
	void setPos(s32 pos) override;

	//! The position under a mouse point, not limited; 0 on a bar too short for a track.
	s32 getPosFromMousePos(s32 x, s32 y) const;
	//! The thumb as last drawn, in screen pixels.
	const core::rect<s32>& getThumbRect() const { return SliderRect; }

private:
	void refreshControls();
	//! The position plus delta, in 64 bits, limited to 0..maximum.
	void movePos(s64 delta);
	void updateThumb();
	void reportChange();
	s32 thickness() const;
	s32 length() const;

	IGUIButton* UpButton;
	IGUIButton* DownButton;
	core::rect<s32> SliderRect;
	bool Dragging;
	bool Horizontal;
	bool DraggedBySlider;
	bool TrayClick;
	s32 Pos;
	s32 DrawPos;
	s32 DrawHeight;
	s32 Max;
	s32 SmallStep;
	s32 LargeStep;
	s32 DesiredPos;
	u32 LastChange;
};

} // namespace gui
} // namespace ruv

#endif
