#ifndef RUV_GUI_EGUIEVENTTYPES_H_INCLUDED
#define RUV_GUI_EGUIEVENTTYPES_H_INCLUDED

namespace ruv
{
namespace gui
{

//! Kinds of the GUI events the environment sends (SEvent::SGUIEvent::EventType);
//! the widgets add their own kinds after these.
enum EGUI_EVENT_TYPE
{
	//! the caller lost the focus; the second element is the one that gets it
	EGET_ELEMENT_FOCUS_LOST = 0,
	//! the caller got the focus; the second element is the one that had it
	EGET_ELEMENT_FOCUSED,
	//! the pointer entered the caller
	EGET_ELEMENT_HOVERED,
	//! the pointer left the caller
	EGET_ELEMENT_LEFT,
	//! a window or dialog was closed
	EGET_ELEMENT_CLOSED,
	EGET_BUTTON_CLICKED,
	EGET_SCROLL_BAR_CHANGED,
	EGET_CHECKBOX_CHANGED,
	EGET_LISTBOX_CHANGED,
	EGET_LISTBOX_SELECTED_AGAIN,
	//! a file was chosen; also the colour dialog's OK
	EGET_FILE_SELECTED,
	//! the file dialog was cancelled; also the colour dialog's Cancel
	EGET_FILE_CHOOSE_DIALOG_CANCELLED,
	EGET_MESSAGEBOX_YES,
	EGET_MESSAGEBOX_NO,
	EGET_MESSAGEBOX_OK,
	EGET_MESSAGEBOX_CANCEL,
	EGET_EDITBOX_ENTER,
	EGET_TAB_CHANGED,
	EGET_MENU_ITEM_SELECTED,
	EGET_COMBO_BOX_CHANGED,
	EGET_SPINBOX_CHANGED,
	EGET_TABLE_CHANGED,
	EGET_TABLE_HEADER_CHANGED,
	EGET_TABLE_SELECTED_AGAIN,
	EGET_COUNT
};

} // namespace gui
} // namespace ruv

#endif
