#ifndef RUV_WIDGETS_CGUICHECKBOX_H_INCLUDED
#define RUV_WIDGETS_CGUICHECKBOX_H_INCLUDED

#include "engine/gui/IGUICheckBox.h"

namespace ruv
{
namespace gui
{

//! A sunken square with a caption; a completed press flips it and reports the change.
class CGUICheckBox : public IGUICheckBox
{
public:
	CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	void setChecked(bool checked) override;
	bool isChecked() const override;

private:
	//! Flips the state and tells the parent.
	void toggle();

	bool Pressed;
	bool Checked;
	u32 CheckTime;
};

} // namespace gui
} // namespace ruv

#endif
