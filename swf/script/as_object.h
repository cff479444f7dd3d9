#ifndef VQSWF_SCRIPT_AS_OBJECT_H_INCLUDED
#define VQSWF_SCRIPT_AS_OBJECT_H_INCLUDED

#include "swf/base/hash.h"
#include "swf/script/as_object_interface.h"
#include "swf/script/as_value.h"

namespace vqswf
{

class player;

//! A script object: named members, a prototype and the this-reference that
//! methods called on it receive.
class as_object : public as_object_interface
{
public:
	explicit as_object(player* owner);
	~as_object() override;

	//! Copies the value in under the name (replacing an earlier one).
	virtual bool set_member(const vq_stringi& name, const as_value& value);
	virtual bool get_member(const vq_stringi& name, as_value* value);

	//! Takes the prototype from the constructor's "prototype" member.
	void create_proto(const as_value& constructor);
	as_object* get_proto() const { return m_proto.get_ptr(); }

	void set_this(as_object* object) { m_this_ptr = object; }
	as_object* get_this() const { return m_this_ptr.get_ptr(); }

	player* get_player() const;

	//! Called every frame for objects on a root's per-frame list.
	virtual void advance(float delta_seconds) {}

	// The collector: a pass marks what the global object and the root movie
	// reach; what stays unmarked has its references cleared.
	//! Marks the object for the current pass, then what it holds.
	void alive();
	//! Marks what the object holds.
	virtual void this_alive();
	//! Drops the object references among its members (each object once).
	virtual void clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr);
	int get_collector_mark() const { return m_collector_mark; }
	void set_collector_mark(int mark) { m_collector_mark = mark; }

protected:
	stringi_hash<as_value> m_members;
	smart_ptr<as_object> m_proto;
	weak_ptr<as_object> m_this_ptr;
	weak_ptr<player> m_player;
	int m_collector_mark = 0;
};

} // namespace vqswf

#endif
