#include "engine/widgets/CGUIToolBar.h"

namespace ruv
{
namespace gui
{

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIToolBar(environment, parent, id, rectangle)
{}

} // namespace gui
} // namespace ruv
