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

void as_object::alive()
{
	player* p = get_player();
	if (!p || !p->is_garbage(this))
		return;
	p->set_alive(this);
	this_alive();
}

void as_object::this_alive()
{
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		if (as_object* object = it->second.to_object())
			object->alive();
	if (m_proto)
		m_proto->alive();
}

void as_object::clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr)
{
	if (visited->get(this, nullptr))
		return;
	visited->add(this, true);
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
	{
		as_object* object = it->second.to_object();
		if (!object)
			continue;
		if (object == this_ptr)
			it->second.set_undefined();
		else
			object->clear_refs(visited, this_ptr);
	}
}

} // namespace vqswf
