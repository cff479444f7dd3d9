#ifndef VQSWF_SCRIPT_SWF_EVENT_H_INCLUDED
#define VQSWF_SCRIPT_SWF_EVENT_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/vq_string.h"
#include "swf/script/as_value.h"

#include <cstdint>

namespace vqswf
{

//! An event a display object can handle, with the key of a key-press event.
struct event_id
{
	enum id_code
	{
		INVALID = 0,
		PRESS,
		RELEASE,
		RELEASE_OUTSIDE,
		ROLL_OVER,
		ROLL_OUT,
		DRAG_OVER,
		DRAG_OUT,
		KEY_PRESS,
		INITIALIZE,
		LOAD,
		UNLOAD,
		ENTER_FRAME,
		MOUSE_DOWN,
		MOUSE_UP,
		MOUSE_MOVE,
		KEY_DOWN,
		KEY_UP,
		DATA,
		CONSTRUCT,
		SETFOCUS,
		KILLFOCUS,
		LOAD_COMPLETE,
		LOAD_ERROR,
		LOAD_INIT,
		LOAD_PROGRESS,
		LOAD_START,
		EVENT_COUNT
	};

	event_id(id_code id = INVALID, uint8_t key_code = 0)
	    : m_id(static_cast<uint8_t>(id < EVENT_COUNT ? id : INVALID)), m_key_code(key_code)
	{
	}
	event_id(id_code id, const array<as_value>* args)
	    : m_id(static_cast<uint8_t>(id < EVENT_COUNT ? id : INVALID)), m_args(args)
	{
	}
	bool operator==(const event_id& other) const { return m_id == other.m_id && m_key_code == other.m_key_code; }

	//! The handler's name ("onPress" ...).
	const vq_stringi& get_function_name() const;

	uint8_t m_id;
	uint8_t m_key_code = 0;
	uint16_t m_unused = 0;
	//! The handler's arguments, or null.
	const array<as_value>* m_args = nullptr;
};

//! A clip event of a placed object and the method that handles it.
void clear_standard_fnames();

struct swf_event
{
	event_id m_event;
	as_value m_method;
};

} // namespace vqswf

#endif
