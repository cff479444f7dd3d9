#include "engine/widgets/CGUITabControl.h"

namespace ruv
{
namespace gui
{

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, bool fillBackground, bool border, s32 id)
	: IGUITabControl(environment, parent, id, rectangle), FillBackground(fillBackground), Border(border)
{}

} // namespace gui
} // namespace ruv
