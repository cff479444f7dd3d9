#include "engine/widgets/CGUIContextMenu.h"

namespace ruv
{
namespace gui
{

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
	: CGUIContextMenu(EGUIET_CONTEXT_MENU, environment, parent, id, rectangle, getFocus, allowFocus)
{
}

CGUIContextMenu::CGUIContextMenu(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
	: IGUIContextMenu(environment, parent, id, rectangle, type), GetFocus(getFocus), AllowFocus(allowFocus)
{
}

} // namespace gui
} // namespace ruv
