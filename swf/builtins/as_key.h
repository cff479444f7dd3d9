#ifndef VQSWF_BUILTINS_AS_KEY_H_INCLUDED
#define VQSWF_BUILTINS_AS_KEY_H_INCLUDED

#include "swf/script/as_object.h"
#include "swf/script/listener.h"

#include <cstdint>

namespace vqswf
{

//! The keyboard as scripts see it: which keys are down, the last key, and
//! the objects told of key events.
class as_key : public as_object
{
public:
	explicit as_key(player* owner);

	bool is(int class_id) const override { return class_id == CLASS_AS_KEY || as_object::is(class_id); }

	//! Codes outside 0 to 222 are ignored.
	void set_key_down(int code);
	void set_key_up(int code);
	bool is_key_down(int code) const;
	int get_last_key_pressed() const { return m_last_key; }
	listener& get_listeners() { return m_listeners; }

private:
	uint8_t m_keys[28] = {};
	int32_t m_last_key = 0;
	listener m_listeners;
};

//! The player's Key object: the key-code constants (enumerable) and methods.
as_object* key_init(player* p);

void key_add_listener(const fn_call& fn);
void key_get_ascii(const fn_call& fn);
void key_get_code(const fn_call& fn);
void key_is_down(const fn_call& fn);
void key_is_toggled(const fn_call& fn);
void key_remove_listener(const fn_call& fn);

} // namespace vqswf

#endif
