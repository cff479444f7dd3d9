#ifndef RUV_WIDGETS_CGUICONTEXTMENU_H_INCLUDED
#define RUV_WIDGETS_CGUICONTEXTMENU_H_INCLUDED

#include "engine/gui/IGUIContextMenu.h"

namespace ruv
{
namespace gui
{

//! A context menu; it keeps its two focus flags.
class CGUIContextMenu : public IGUIContextMenu
{
public:
	CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool getFocus = true, bool allowFocus = true);

protected:
	//! For menus of another type (the menu bar).
	CGUIContextMenu(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
		const core::rect<s32>& rectangle, bool getFocus, bool allowFocus);

private:
	bool GetFocus;
	bool AllowFocus;
};

} // namespace gui
} // namespace ruv

#endif
