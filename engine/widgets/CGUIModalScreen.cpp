#include "engine/widgets/CGUIModalScreen.h"

#include "engine/widgets/GUIParentArea.h"

namespace ruv
{
namespace gui
{

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
	: IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id, parentArea(parent))
{
}

} // namespace gui
} // namespace ruv
