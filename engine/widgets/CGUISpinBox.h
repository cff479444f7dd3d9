#ifndef RUV_WIDGETS_CGUISPINBOX_H_INCLUDED
#define RUV_WIDGETS_CGUISPINBOX_H_INCLUDED

#include "engine/gui/IGUISpinBox.h"

namespace ruv
{
namespace gui
{

class IGUIButton;

//! An edit box holding a number with an up and a down button beside it.
class CGUISpinBox : public IGUISpinBox
{
public:
	CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);
	~CGUISpinBox() override;

	bool OnEvent(const SEvent& event) override;
	void setText(const wchar_t* text) override;
	const wchar_t* getText() const override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	IGUIEditBox* getEditBox() const override;
	void setValue(f32 value) override;
	f32 getValue() const override;
	void setRange(f32 min, f32 max) override;
	f32 getMin() const override;
	f32 getMax() const override;
	void setStepSize(f32 step = 1.f) override;
	void setDecimalPlaces(s32 places) override;
	f32 getStepSize() const override;

	//! Brings the value into the range, once: a reversed range settles on the minimum.
	virtual void verifyValueRange();

private:
	//! Writes the value as the edit box's text without checking the range.
	void writeValue(f32 value);

	IGUIEditBox* EditBox;
	IGUIButton* ButtonSpinUp;
	IGUIButton* ButtonSpinDown;
	f32 StepSize;
	f32 RangeMin;
	f32 RangeMax;
	s32 DecimalPlaces;
};

} // namespace gui
} // namespace ruv

#endif
