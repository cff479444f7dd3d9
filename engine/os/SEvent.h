#ifndef RUV_DEVICE_SEVENT_H_INCLUDED
#define RUV_DEVICE_SEVENT_H_INCLUDED

#include "engine/core/ruvTypes.h"
#include "engine/os/ELogLevel.h"

namespace ruv
{
namespace gui
{
class IGUIElement;
} // namespace gui

//! What an engine event carries; the numbers are fixed because events are
//! compared and switched on by value across the engine.
enum EEVENT_TYPE
{
	EET_GUI_EVENT = 0,
	EET_MOUSE_INPUT_EVENT = 1,
	EET_KEY_INPUT_EVENT = 2,
	EET_LOG_TEXT_EVENT = 3
};

//! One engine event, passed by constant reference from its sender's stack.
struct SEvent
{
	struct SGUIEvent
	{
		gui::IGUIElement* Caller;
		gui::IGUIElement* Element;
		//! the GUI environment's event kind
		s32 EventType;
	};

	struct SMouseInput
	{
		s32 X;
		s32 Y;
		f32 Wheel;
		s32 Event;
	};

	struct SKeyInput
	{
		wchar_t Char;
		//! key code (virtual-key numbering)
		s32 Key;
		bool PressedDown;
		bool Shift;
		bool Control;
	};

	struct SLogEvent
	{
		//! valid only during the call that delivers the event
		const c8* Text;
		ELOG_LEVEL Level;
	};

	s32 EventType;
	//! touch finger of a mouse-input event; meaningless for the other types
	s32 Finger;
	union
	{
		SGUIEvent GUIEvent;
		SMouseInput MouseInput;
		SKeyInput KeyInput;
		SLogEvent LogEvent;
	};
};

} // namespace ruv

#endif
