#ifndef RUV_GUI_EGUIELEMENTTYPES_H_INCLUDED
#define RUV_GUI_EGUIELEMENTTYPES_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace gui
{

//! Type codes of the GUI elements; the numbers are saved by name (GUIElementTypeNames).
enum EGUI_ELEMENT_TYPE
{
	EGUIET_BUTTON = 0,
	EGUIET_CHECK_BOX,
	EGUIET_COMBO_BOX,
	EGUIET_CONTEXT_MENU,
	EGUIET_MENU,
	EGUIET_EDIT_BOX,
	EGUIET_FILE_OPEN_DIALOG,
	EGUIET_COLOR_SELECT_DIALOG,
	EGUIET_IN_OUT_FADER,
	EGUIET_IMAGE,
	EGUIET_LIST_BOX,
	EGUIET_MESH_VIEWER,
	EGUIET_MESSAGE_BOX,
	EGUIET_MODAL_SCREEN,
	EGUIET_SCROLL_BAR,
	EGUIET_SPIN_BOX,
	EGUIET_STATIC_TEXT,
	EGUIET_TAB,
	EGUIET_TAB_CONTROL,
	EGUIET_TABLE,
	EGUIET_TOOL_BAR,
	EGUIET_WINDOW,
	//! the number of named types
	EGUIET_COUNT,
	//! a plain element that is none of the named types (the GUI root)
	EGUIET_ELEMENT
};

//! The 22 type names in code order, then a null end marker.
extern const c8* const GUIElementTypeNames[EGUIET_COUNT + 1];

//! How an edge follows changes of its parent's size.
enum EGUI_ALIGNMENT
{
	//! fixed distance to the parent's left or top edge
	EGUIA_UPPERLEFT = 0,
	//! fixed distance to the parent's right or bottom edge
	EGUIA_LOWERRIGHT,
	//! moves by half the parent's change
	EGUIA_CENTER,
	//! stays at its fraction of the parent's width or height
	EGUIA_SCALE,
	EGUIA_COUNT
};

//! The four alignment names, then a null end marker.
extern const c8* const GUIAlignmentNames[EGUIA_COUNT + 1];

//! The entry of a null-terminated name table of count names for value; null
//! when value lies outside the table, so that no table is ever read past its end.
const c8* guiEnumName(const c8* const* table, u32 count, s32 value);

} // namespace gui
} // namespace ruv

#endif
