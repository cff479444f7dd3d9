#include "engine/widgets/CGUIMessageBox.h"

namespace ruv
{
namespace gui
{

CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
	IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: CGUIWindow(EGUIET_MESSAGE_BOX, environment, parent, id, rectangle), MessageText(text ? text : L""), Flags(flags)
{
	setText(caption);
}

} // namespace gui
} // namespace ruv
