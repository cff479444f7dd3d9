#include "engine/widgets/CGUIColorSelectDialog.h"

#include "engine/widgets/GUIParentArea.h"

namespace ruv
{
namespace gui
{

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id)
	: IGUIColorSelectDialog(environment, parent, id, parentArea(parent))
{
	setText(title);
}

} // namespace gui
} // namespace ruv
