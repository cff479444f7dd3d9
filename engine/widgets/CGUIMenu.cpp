#include "engine/widgets/CGUIMenu.h"

namespace ruv
{
namespace gui
{

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: CGUIContextMenu(EGUIET_MENU, environment, parent, id, rectangle, false, true)
{
}

} // namespace gui
} // namespace ruv
