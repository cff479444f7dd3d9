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

protected:
	stringi_hash<as_value> m_members;
	smart_ptr<as_object> m_proto;
	weak_ptr<as_object> m_this_ptr;
	weak_ptr<player> m_player;
};

} // namespace vqswf

#endif
