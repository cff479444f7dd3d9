#ifndef VQSWF_SCRIPT_LISTENER_H_INCLUDED
#define VQSWF_SCRIPT_LISTENER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

namespace vqswf
{

class as_object;
class as_environment;
struct event_id;
struct fn_call;

//! The objects that hear of an event source, held weakly: being listed keeps
//! nothing alive. Slots are emptied, never removed, and reused by add.
class listener
{
public:
	void add(as_object* object);
	void remove(as_object* object);
	//! Live listeners.
	int size() const;
	//! The index-th live listener, or null.
	as_object* operator[](int index) const;
	as_object* operator[](const vq_stringi& name) const;
	//! Pushes the live positions 0, 1, ... on the stack.
	void enumerate(as_environment* env) const;

	// Broadcasts go over a copy of the slots: handlers may add and remove.
	void notify(const event_id& id);
	//! Calls the named method of every listener with fn's arguments.
	void notify(const vq_string& event_name, const fn_call& fn);
	void advance(float delta_seconds);

private:
	mutable array<weak_ptr<as_object> > m_listeners;
};

} // namespace vqswf

#endif
