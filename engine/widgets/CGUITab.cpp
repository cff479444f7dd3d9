#include "engine/widgets/CGUITab.h"

namespace ruv
{
namespace gui
{

CGUITab::CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id)
	: IGUITab(environment, parent, id, rectangle), Number(number)
{}

} // namespace gui
} // namespace ruv
