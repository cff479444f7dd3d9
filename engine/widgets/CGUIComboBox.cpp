#include "engine/widgets/CGUIComboBox.h"

namespace ruv
{
namespace gui
{

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIComboBox(environment, parent, id, rectangle)
{}

} // namespace gui
} // namespace ruv
