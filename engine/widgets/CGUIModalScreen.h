#ifndef RUV_WIDGETS_CGUIMODALSCREEN_H_INCLUDED
#define RUV_WIDGETS_CGUIMODALSCREEN_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! An invisible element over its whole parent that keeps the focus among its
//! children, swallows input, flashes their outlines at refused clicks and
//! removes itself with its last child.
class CGUIModalScreen : public IGUIElement
{
public:
	CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	//! Gives the new child the focus.
	void addChild(IGUIElement* child) override;
	//! Removes the modal screen too when no child is left.
	void removeChild(IGUIElement* child) override;
	void draw() override;
	//! A modal screen is not saved.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	//! Whether element is this screen or one of its descendants.
	bool isInside(const IGUIElement* element) const;

	u32 MouseDownTime;
};

} // namespace gui
} // namespace ruv

#endif
