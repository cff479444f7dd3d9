#include "engine/widgets/CGUICheckBox.h"

namespace ruv
{
namespace gui
{

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUICheckBox(environment, parent, id, rectangle), Checked(checked)
{}

} // namespace gui
} // namespace ruv
