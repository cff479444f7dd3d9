#include "swf/script/listener.h"

#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"
#include "swf/script/as_object.h"
#include "swf/script/swf_event.h"

#include <cstdlib>

namespace vqswf
{

void listener::add(as_object* object)
{
	if (!object)
		return;
	int free_slot = -1;
	for (int i = 0; i < m_listeners.size(); ++i)
	{
		as_object* listed = m_listeners[i].get_ptr();
		if (!listed)
			free_slot = i;
		else if (listed == object)
			return;
	}
	if (free_slot >= 0)
		m_listeners[free_slot] = object;
	else
		m_listeners.push_back(weak_ptr<as_object>(object));
}

void listener::remove(as_object* object)
{
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr() == object)
			m_listeners[i] = nullptr;
}

int listener::size() const
{
	int live = 0;
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr())
			++live;
	return live;
}

as_object* listener::operator[](int index) const
{
	if (index < 0 || index >= m_listeners.size())
		return nullptr;
	int live = 0;
	for (int i = 0; i < m_listeners.size(); ++i)
		if (as_object* object = m_listeners[i].get_ptr())
		{
			if (live == index)
				return object;
			++live;
		}
	return nullptr;
}

as_object* listener::operator[](const vq_stringi& name) const
{
	const long index = std::strtol(name.c_str(), nullptr, 10);
	return index < 0 || index > 0x7FFFFFFF ? nullptr : (*this)[static_cast<int>(index)];
}

void listener::enumerate(as_environment* env) const
{
	int live = 0;
	for (int i = 0; i < m_listeners.size(); ++i)
		if (m_listeners[i].get_ptr())
			env->push(as_value(live++));
}

void listener::notify(const event_id& id)
{
	const array<weak_ptr<as_object> > snapshot(m_listeners);
	for (int i = 0; i < snapshot.size(); ++i)
		if (as_object* object = snapshot[i].get_ptr())
		{
			smart_ptr<as_object> hold(object);
			object->on_event(id);
		}
}

void listener::notify(const vq_string& event_name, const fn_call& fn)
{
	player* p = fn.get_player();
	if (!p || !p->get_root())
		return;
	const vq_stringi name(event_name);
	const array<weak_ptr<as_object> > snapshot(m_listeners);
	for (int i = 0; i < snapshot.size(); ++i)
		if (as_object* object = snapshot[i].get_ptr())
		{
			smart_ptr<as_object> hold(object);
			as_value method;
			if (object->get_member(name, &method))
				call_method(method, fn.env, as_value(object), fn.nargs,
				            fn.env ? fn.env->get_stack_size() - 1 : 0);
		}
}

void listener::advance(float delta_seconds)
{
	const array<weak_ptr<as_object> > snapshot(m_listeners);
	for (int i = 0; i < snapshot.size(); ++i)
		if (as_object* object = snapshot[i].get_ptr())
		{
			smart_ptr<as_object> hold(object);
			object->advance(delta_seconds);
		}
}

} // namespace vqswf
