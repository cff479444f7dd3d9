#ifndef VQSWF_BUILTINS_AS_LISTENER_H_INCLUDED
#define VQSWF_BUILTINS_AS_LISTENER_H_INCLUDED

#include "swf/script/as_object.h"
#include "swf/script/listener.h"

namespace vqswf
{

//! A broadcaster's "_listeners": a listener list seen as an array, whose
//! every member name but "length" is a position.
class as_listener : public as_object
{
public:
	explicit as_listener(player* owner)
	    : as_object(owner)
	{
	}

	bool is(int class_id) const override { return class_id == CLASS_AS_LISTENER || as_object::is(class_id); }
	bool get_member(const vq_stringi& name, as_value* value) override;
	void enumerate(as_environment* env) override;

	void add(as_object* object) { m_listeners.add(object); }
	void remove(as_object* object) { m_listeners.remove(object); }
	int size() const { return m_listeners.size(); }
	void broadcast(const fn_call&) {}

private:
	listener m_listeners;
};

//! The global "AsBroadcaster": one member, "initialize".
as_object* broadcaster_init(player* p);
void as_broadcaster_initialize(const fn_call& fn);
void as_broadcast_addlistener(const fn_call& fn);
void as_broadcast_removelistener(const fn_call& fn);
void as_broadcast_sendmessage(const fn_call& fn);

} // namespace vqswf

#endif
