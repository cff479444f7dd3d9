#include "swf/script/swf_event.h"

namespace vqswf
{

const vq_stringi& event_id::get_function_name() const
{
	static const vq_stringi names[EVENT_COUNT] = {
	    "",          "onPress",      "onRelease",   "onRelease_Outside", "onRoll_Over",  "onRoll_Out",  "onDrag_Over",
	    "onDrag_Out", "onKeyPress",  "onInitialize", "onLoad",           "onUnload",     "onEnterFrame", "onMouseDown",
	    "onMouseUp", "onMouseMove",  "onKeyDown",   "onKeyUp",           "onData",       "onConstruct",
	    "onSetFocus", "onKillFocus"};
	return m_id < EVENT_COUNT ? names[m_id] : names[INVALID];
}

} // namespace vqswf
