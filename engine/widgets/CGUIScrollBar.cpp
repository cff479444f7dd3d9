#include "engine/widgets/CGUIScrollBar.h"

namespace ruv
{
namespace gui
{

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, bool noclip)
	: IGUIScrollBar(environment, parent, id, rectangle), Horizontal(horizontal)
{
	setNotClipped(noclip);
}

} // namespace gui
} // namespace ruv
