#include "engine/widgets/CGUIFileOpenDialog.h"

#include "engine/widgets/GUIParentArea.h"

namespace ruv
{
namespace gui
{

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id)
	: IGUIFileOpenDialog(environment, parent, id, parentArea(parent))
{
	setText(title);
}

} // namespace gui
} // namespace ruv
