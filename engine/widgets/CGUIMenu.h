#ifndef RUV_WIDGETS_CGUIMENU_H_INCLUDED
#define RUV_WIDGETS_CGUIMENU_H_INCLUDED

#include "engine/widgets/CGUIContextMenu.h"

namespace ruv
{
namespace gui
{

//! A menu bar across the top of its parent: its items lie side by side and open
//! their sub menus below it.
class CGUIMenu : public CGUIContextMenu
{
public:
	CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	bool OnEvent(const SEvent& event) override;
	void updateAbsolutePosition() override;
	void draw() override;
	void recalculateSize() override;
	core::rect<s32> getHRect(u32 item, const core::rect<s32>& absolute) const override;
	core::rect<s32> getRect(u32 item, const core::rect<s32>& absolute) const override;
};

} // namespace gui
} // namespace ruv

#endif
