#include "engine/gui/CDefaultGUIElementFactory.h"

#include "engine/gui/GUIWidgetInterfaces.h"
#include "engine/gui/IGUIEnvironment.h"

#include <cstring>

namespace ruv
{
namespace gui
{

CDefaultGUIElementFactory::CDefaultGUIElementFactory(IGUIEnvironment* env) : Environment(env) {}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent)
{
	const core::rect<s32> r(0, 0, 100, 100);
	switch (type)
	{
	case EGUIET_BUTTON:
		return Environment->addButton(r, parent, -1, nullptr, nullptr);
	case EGUIET_CHECK_BOX:
		return Environment->addCheckBox(false, r, parent, -1, nullptr);
	case EGUIET_COMBO_BOX:
		return Environment->addComboBox(r, parent, -1);
	case EGUIET_CONTEXT_MENU:
		return Environment->addContextMenu(r, parent, -1);
	case EGUIET_MENU:
		return Environment->addMenu(parent, -1);
	case EGUIET_EDIT_BOX:
		return Environment->addEditBox(nullptr, r, true, parent, -1);
	case EGUIET_FILE_OPEN_DIALOG:
		return Environment->addFileOpenDialog(nullptr, true, parent, -1);
	case EGUIET_COLOR_SELECT_DIALOG:
		return Environment->addColorSelectDialog(nullptr, true, parent, -1);
	case EGUIET_IN_OUT_FADER:
		return Environment->addInOutFader(nullptr, parent, -1);
	case EGUIET_IMAGE:
		return Environment->addImage(nullptr, core::position2d<s32>(0, 0), true, parent, -1, nullptr);
	case EGUIET_LIST_BOX:
		return Environment->addListBox(r, parent, -1, false);
	case EGUIET_MESH_VIEWER:
		return Environment->addMeshViewer(r, parent, -1, nullptr);
	case EGUIET_MESSAGE_BOX:
		return Environment->addMessageBox(nullptr, nullptr, false, 0, parent, -1);
	case EGUIET_MODAL_SCREEN:
		return Environment->addModalScreen(parent);
	case EGUIET_SCROLL_BAR:
		return Environment->addScrollBar(false, r, parent, -1);
	case EGUIET_SPIN_BOX:
		return Environment->addSpinBox(L"0.0", r, parent, -1);
	case EGUIET_STATIC_TEXT:
		return Environment->addStaticText(nullptr, r, false, true, parent, -1, false);
	case EGUIET_TAB:
		return Environment->addTab(r, parent, -1);
	case EGUIET_TAB_CONTROL:
		return Environment->addTabControl(r, parent, false, true, -1);
	case EGUIET_TABLE:
		return Environment->addTable(r, parent, -1, false);
	case EGUIET_TOOL_BAR:
		return Environment->addToolBar(parent, -1);
	case EGUIET_WINDOW:
		return Environment->addWindow(r, false, nullptr, parent, -1);
	default:
		return nullptr;
	}
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(const c8* typeName, IGUIElement* parent)
{
	EGUI_ELEMENT_TYPE type = EGUIET_ELEMENT;
	if (typeName)
		for (u32 i = 0; i < EGUIET_COUNT; ++i)
			if (!std::strcmp(typeName, GUIElementTypeNames[i]))
			{
				type = static_cast<EGUI_ELEMENT_TYPE>(i);
				break;
			}
	return addGUIElement(type, parent);
}

s32 CDefaultGUIElementFactory::getCreatableGUIElementTypeCount() const { return EGUIET_COUNT; }

EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreateableGUIElementType(s32 idx) const
{
	return static_cast<u32>(idx) < EGUIET_COUNT ? static_cast<EGUI_ELEMENT_TYPE>(idx) : EGUIET_ELEMENT;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(s32 idx) const
{
	return static_cast<u32>(idx) < EGUIET_COUNT ? GUIElementTypeNames[idx] : nullptr;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const
{
	return static_cast<u32>(type) < EGUIET_COUNT ? GUIElementTypeNames[type] : nullptr;
}

} // namespace gui
} // namespace ruv
