#include "engine/gui/GUIWidgetMaker.h"

namespace ruv
{
namespace gui
{

namespace
{
GUIWidgetMaker RegisteredMaker = nullptr;
} // namespace

void setGUIWidgetMaker(GUIWidgetMaker maker) { RegisteredMaker = maker; }

GUIWidgetMaker getGUIWidgetMaker() { return RegisteredMaker; }

} // namespace gui
} // namespace ruv
