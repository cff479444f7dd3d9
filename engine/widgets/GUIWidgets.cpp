#include "engine/widgets/GUIWidgets.h"

#include "engine/core/ruvMemory.h"
#include "engine/gui/GUIWidgetMaker.h"
#include "engine/widgets/CGUIButton.h"
#include "engine/widgets/CGUICheckBox.h"
#include "engine/widgets/CGUIColorSelectDialog.h"
#include "engine/widgets/CGUIComboBox.h"
#include "engine/widgets/CGUIContextMenu.h"
#include "engine/widgets/CGUIEditBox.h"
#include "engine/widgets/CGUIFileOpenDialog.h"
#include "engine/widgets/CGUIImage.h"
#include "engine/widgets/CGUIInOutFader.h"
#include "engine/widgets/CGUIListBox.h"
#include "engine/widgets/CGUIMenu.h"
#include "engine/widgets/CGUIMeshViewer.h"
#include "engine/widgets/CGUIMessageBox.h"
#include "engine/widgets/CGUIModalScreen.h"
#include "engine/widgets/CGUIScrollBar.h"
#include "engine/widgets/CGUISpinBox.h"
#include "engine/widgets/CGUIStaticText.h"
#include "engine/widgets/CGUITab.h"
#include "engine/widgets/CGUITabControl.h"
#include "engine/widgets/CGUITable.h"
#include "engine/widgets/CGUIToolBar.h"
#include "engine/widgets/CGUIWindow.h"

namespace ruv
{
namespace gui
{

namespace
{

IGUIElement* makeWidget(EGUI_ELEMENT_TYPE type, const SGUIWidgetArgs& a)
{
	IGUIEnvironment* e = a.Environment;
	switch (type)
	{
	case EGUIET_BUTTON:
		return new (EMH_DEFAULT) CGUIButton(e, a.Parent, a.ID, a.Rect, a.Flag1);
	case EGUIET_CHECK_BOX:
		return new (EMH_DEFAULT) CGUICheckBox(a.Flag1, e, a.Parent, a.ID, a.Rect);
	case EGUIET_COMBO_BOX:
		return new (EMH_DEFAULT) CGUIComboBox(e, a.Parent, a.ID, a.Rect);
	case EGUIET_CONTEXT_MENU:
		return new (EMH_DEFAULT) CGUIContextMenu(e, a.Parent, a.ID, a.Rect, a.Flag1, a.Flag2);
	case EGUIET_MENU:
		return new (EMH_DEFAULT) CGUIMenu(e, a.Parent, a.ID, a.Rect);
	case EGUIET_EDIT_BOX:
		return new (EMH_DEFAULT) CGUIEditBox(a.Text, a.Flag1, e, a.Parent, a.ID, a.Rect);
	case EGUIET_FILE_OPEN_DIALOG:
		return new (EMH_DEFAULT) CGUIFileOpenDialog(a.Text, e, a.Parent, a.ID);
	case EGUIET_COLOR_SELECT_DIALOG:
		return new (EMH_DEFAULT) CGUIColorSelectDialog(a.Text, e, a.Parent, a.ID);
	case EGUIET_IN_OUT_FADER:
		return new (EMH_DEFAULT) CGUIInOutFader(e, a.Parent, a.ID, a.Rect);
	case EGUIET_IMAGE:
		return new (EMH_DEFAULT) CGUIImage(e, a.Parent, a.ID, a.Rect);
	case EGUIET_LIST_BOX:
		return new (EMH_DEFAULT) CGUIListBox(e, a.Parent, a.ID, a.Rect, a.Flag1, a.Flag2, a.Flag3);
	case EGUIET_MESH_VIEWER:
		return new (EMH_DEFAULT) CGUIMeshViewer(e, a.Parent, a.ID, a.Rect);
	case EGUIET_MESSAGE_BOX:
		return new (EMH_DEFAULT) CGUIMessageBox(e, a.Text, a.Text2, a.Number, a.Parent, a.ID, a.Rect);
	case EGUIET_MODAL_SCREEN:
		return new (EMH_DEFAULT) CGUIModalScreen(e, a.Parent, a.ID);
	case EGUIET_SCROLL_BAR:
		return new (EMH_DEFAULT) CGUIScrollBar(a.Flag1, e, a.Parent, a.ID, a.Rect, a.Flag2);
	case EGUIET_SPIN_BOX:
		return new (EMH_DEFAULT) CGUISpinBox(a.Text, e, a.Parent, a.ID, a.Rect);
	case EGUIET_STATIC_TEXT:
		return new (EMH_DEFAULT) CGUIStaticText(a.Text, a.Flag1, e, a.Parent, a.ID, a.Rect, a.Flag2);
	case EGUIET_TAB:
		return new (EMH_DEFAULT) CGUITab(a.Number, e, a.Parent, a.Rect, a.ID);
	case EGUIET_TAB_CONTROL:
		return new (EMH_DEFAULT) CGUITabControl(e, a.Parent, a.Rect, a.Flag1, a.Flag2, a.ID);
	case EGUIET_TABLE:
		return new (EMH_DEFAULT) CGUITable(e, a.Parent, a.ID, a.Rect, a.Flag1, a.Flag2, a.Flag3);
	case EGUIET_TOOL_BAR:
		return new (EMH_DEFAULT) CGUIToolBar(e, a.Parent, a.ID, a.Rect);
	case EGUIET_WINDOW:
		return new (EMH_DEFAULT) CGUIWindow(e, a.Parent, a.ID, a.Rect);
	default:
		return nullptr;
	}
}

} // namespace

void registerGUIWidgets() { setGUIWidgetMaker(makeWidget); }

} // namespace gui
} // namespace ruv
