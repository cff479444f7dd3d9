#include "swf/script/as_object.h"

#include "swf/playback/player.h"

namespace vqswf
{

as_object::as_object(player* owner)
    : m_player(owner)
{
}

as_object::~as_object() {}

bool as_object::set_member(const vq_stringi& name, const as_value& value)
{
	m_members.set(name, value);
	return true;
}

bool as_object::get_member(const vq_stringi& name, as_value* value) { return m_members.get(name, value); }

void as_object::create_proto(const as_value& constructor)
{
	as_object* ctor = constructor.to_object();
	as_value proto;
	if (ctor && ctor->get_member("prototype", &proto))
		m_proto = proto.to_object();
	else
		m_proto = nullptr;
}

player* as_object::get_player() const { return m_player.get_ptr(); }

} // namespace vqswf
