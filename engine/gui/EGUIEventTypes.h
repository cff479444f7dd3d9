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
	EGET_COUNT
};

} // namespace gui
} // namespace ruv

#endif
