#include "swf/builtins/as_key.h"

#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/script/as_environment.h"
#include "swf/script/swf_event.h"

namespace vqswf
{

namespace
{
const int kLastKeyCode = 222;

bool valid_code(int code) { return static_cast<unsigned>(code) <= static_cast<unsigned>(kLastKeyCode); }

as_key* this_key(const fn_call& fn) { return static_cast<as_key*>(this_of_class(fn, CLASS_AS_KEY)); }
} // namespace

as_key::as_key(player* owner)
    : as_object(owner)
{
}

void as_key::set_key_down(int code)
{
	if (!valid_code(code))
		return;
	m_last_key = code;
	m_keys[code >> 3] |= static_cast<uint8_t>(1 << (code & 7));
	m_listeners.notify(event_id(event_id::KEY_DOWN));
}

void as_key::set_key_up(int code)
{
	if (!valid_code(code))
		return;
	m_last_key = code;
	m_keys[code >> 3] &= static_cast<uint8_t>(~(1 << (code & 7)));
	m_listeners.notify(event_id(event_id::KEY_UP));
}

bool as_key::is_key_down(int code) const { return valid_code(code) && (m_keys[code >> 3] & (1 << (code & 7))); }

void key_is_down(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (!key)
		return;
	if (fn.nargs < 1)
	{
		log_error("key_is_down needs one argument (the key code)\n");
		return;
	}
	if (fn.result)
		fn.result->set_bool(key->is_key_down(truncate_to_int(fn.arg(0).to_number())));
}

void key_get_code(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (key && fn.result)
		fn.result->set_int(key->get_last_key_pressed());
}

void key_get_ascii(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (!key || !fn.result)
		return;
	fn.result->set_undefined();
	const int code = key->get_last_key_pressed();
	if (code >= 1)
	{
		const char text[2] = {static_cast<char>(code), 0};
		fn.result->set_string(text);
	}
}

void key_is_toggled(const fn_call& fn)
{
	if (this_key(fn) && fn.result)
		fn.result->set_bool(false);
}

void key_add_listener(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (!key)
		return;
	if (fn.nargs < 1)
	{
		log_error("key_add_listener needs one argument (the listener object)\n");
		return;
	}
	as_object* object = fn.arg(0).to_object();
	if (!object)
	{
		log_error("key_add_listener passed a NULL object; ignored\n");
		return;
	}
	key->get_listeners().add(object);
}

void key_remove_listener(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (!key)
		return;
	if (fn.nargs < 1)
	{
		log_error("key_remove_listener needs one argument (the listener object)\n");
		return;
	}
	key->get_listeners().remove(fn.arg(0).to_object());
}

as_object* key_init(player* p)
{
	as_key* key = new (swf::SMH_DEFAULT) as_key(p);
	struct Constant
	{
		const char* name;
		int code;
	};
	static const Constant kCodes[] = {{"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46},
	                                  {"DOWN", 40},     {"END", 35},      {"ENTER", 13},   {"ESCAPE", 27},
	                                  {"HOME", 36},     {"INSERT", 45},   {"LEFT", 37},    {"PGDN", 33},
	                                  {"PGUP", 34},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},
	                                  {"TAB", 9},       {"UP", 38}};
	for (const Constant& c : kCodes)
		key->set_member(c.name, as_value(c.code));
	key->builtin_member("addListener", as_value(key_add_listener));
	key->builtin_member("getAscii", as_value(key_get_ascii));
	key->builtin_member("getCode", as_value(key_get_code));
	key->builtin_member("isDown", as_value(key_is_down));
	key->builtin_member("isToggled", as_value(key_is_toggled));
	key->builtin_member("removeListener", as_value(key_remove_listener));
	return key;
}

} // namespace vqswf
