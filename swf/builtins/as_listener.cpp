#include "swf/builtins/as_listener.h"

#include "swf/script/as_environment.h"

namespace vqswf
{

namespace
{
// the listener object of the broadcaster a method was called on, or null
as_listener* listeners_of(const fn_call& fn)
{
	if (!fn.this_ptr)
		return nullptr;
	as_value member;
	if (!fn.this_ptr->get_member("_listeners", &member))
		return nullptr;
	as_object* object = member.to_object();
	return object && object->is(CLASS_AS_LISTENER) ? static_cast<as_listener*>(object) : nullptr;
}
} // namespace

bool as_listener::get_member(const vq_stringi& name, as_value* value)
{
	if (name == "length")
	{
		value->set_int(m_listeners.size());
		return true;
	}
	value->set_as_object(m_listeners[name]);
	return true;
}

void as_listener::enumerate(as_environment* env) { m_listeners.enumerate(env); }

void as_broadcaster_initialize(const fn_call& fn)
{
	as_object* object = fn.nargs == 1 ? fn.arg(0).to_object() : nullptr;
	if (!object)
		return;
	smart_ptr<as_object> hold(object);
	object->set_member("_listeners", as_value(new (swf::SMH_DEFAULT) as_listener(fn.get_player())));
	object->set_member("addListener", as_value(as_broadcast_addlistener));
	object->set_member("removeListener", as_value(as_broadcast_removelistener));
	object->set_member("broadcastMessage", as_value(as_broadcast_sendmessage));
}

void as_broadcast_addlistener(const fn_call& fn)
{
	as_listener* list = listeners_of(fn);
	if (!list)
		return;
	// a call without argument reads undefined, which adds nothing
	if (as_object* object = fn.arg(0).to_object())
		list->add(object);
}

void as_broadcast_removelistener(const fn_call& fn)
{
	as_listener* list = listeners_of(fn);
	if (!list)
		return;
	if (as_object* object = fn.arg(0).to_object())
		list->remove(object);
}

void as_broadcast_sendmessage(const fn_call& fn)
{
	if (as_listener* list = listeners_of(fn))
		list->broadcast(fn);
}

as_object* broadcaster_init(player* p)
{
	as_object* broadcaster = new (swf::SMH_DEFAULT) as_object(p);
	broadcaster->builtin_member("initialize", as_value(as_broadcaster_initialize));
	return broadcaster;
}

} // namespace vqswf
