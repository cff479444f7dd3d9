#ifndef RUV_WIDGETS_GUIEVENTREPORT_H_INCLUDED
#define RUV_WIDGETS_GUIEVENTREPORT_H_INCLUDED

#include "engine/gui/IGUIElement.h"
#include "engine/os/SEvent.h"

namespace ruv
{
namespace gui
{

//! Hands receiver a GUI event of the kind from caller, with no other element;
//! its answer, false without a receiver.
inline bool reportGUIEvent(IGUIElement* receiver, IGUIElement* caller, s32 kind)
{
	if (!receiver)
		return false;
	SEvent e{};
	e.EventType = EET_GUI_EVENT;
	e.GUIEvent.Caller = caller;
	e.GUIEvent.Element = nullptr;
	e.GUIEvent.EventType = kind;
	return receiver->OnEvent(e);
}

} // namespace gui
} // namespace ruv

#endif
