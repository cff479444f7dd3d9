#include "swf/script/swf_event.h"

namespace vqswf
{

namespace
{
const char* const s_function_names[event_id::EVENT_COUNT] = {
    "INVALID",      "onPress",      "onRelease",     "onRelease_Outside", "onRoll_Over",    "onRoll_Out",
    "onDrag_Over",  "onDrag_Out",   "onKeyPress",    "onInitialize",      "onLoad",         "onUnload",
    "onEnterFrame", "onMouseDown",  "onMouseUp",     "onMouseMove",       "onKeyDown",      "onKeyUp",
    "onData",       "onConstruct",  "onSetFocus",    "onKillFocus",       "onLoadComplete", "onLoadError",
    "onLoadInit",   "onLoadProgress", "onLoadStart"};

array<vq_stringi>& fnames_string()
{
	static array<vq_stringi> s_fnames_string;
	return s_fnames_string;
}
} // namespace

const vq_stringi& event_id::get_function_name() const
{
	array<vq_stringi>& names = fnames_string();
	if (names.size() == 0)
	{
		names.reserve(EVENT_COUNT);
		for (int i = 0; i < EVENT_COUNT; ++i)
			names.push_back(s_function_names[i]);
	}
	return names[m_id < EVENT_COUNT ? m_id : 0];
}

void clear_standard_fnames() { fnames_string().release_buffer(); }

} // namespace vqswf
