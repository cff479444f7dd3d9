#include "engine/widgets/CGUISpinBox.h"

namespace ruv
{
namespace gui
{

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUISpinBox(environment, parent, id, rectangle)
{
	setText(text);
}

} // namespace gui
} // namespace ruv
