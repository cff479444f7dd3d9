#include "swf/script/as_object.h"

#include "swf/base/storage_meter.h"
#include "swf/base/vqswf_log.h"
#include "swf/movie/character_def.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"
#include "swf/script/script_limits.h"
#include "swf/script/swf_event.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vqswf
{

namespace
{
// The collector's walks and the teardown of object graphs use work lists
// instead of recursion: a script can build a list of a million objects.
struct walk
{
	array<as_object*> work;
	as_object* current = nullptr;
};
walk* s_alive_walk = nullptr;
walk* s_clear_walk = nullptr;

int s_teardown_depth = 0;
array<as_value>* s_teardown_pending = nullptr;

int s_proto_depth = 0;
uint32_t s_clear_stamp = 0;

// Most names a lookup misses are not "prototype": their first letter says so
// without the case-folding compare.
inline bool is_prototype_name(const vq_stringi& name)
{
	return (name.c_str()[0] | 0x20) == 'p' && name == "prototype";
}

void defer_release(as_value& value)
{
	if (value.to_object() || value.is_property())
	{
		s_teardown_pending->push_back(value);
		value.set_undefined();
	}
}

// A teardown: what it defers is released by the outermost one, one object at
// a time, so that freeing a long list of objects does not recurse per link.
struct teardown_scope
{
	teardown_scope()
	    : outermost(s_teardown_depth == 0)
	{
		if (outermost)
			s_teardown_pending = &pending;
		++s_teardown_depth;
	}
	~teardown_scope()
	{
		if (outermost)
		{
			while (pending.size() > 0)
			{
				as_value last = pending.back();
				pending.pop_back();
			}
			s_teardown_pending = nullptr;
		}
		--s_teardown_depth;
	}
	teardown_scope(const teardown_scope&) = delete;
	teardown_scope& operator=(const teardown_scope&) = delete;

	const bool outermost;
	array<as_value> pending;
};

// the last n entries of the work list in reverse, so that they are taken in
// the order they were added
void reverse_tail(array<as_object*>& work, int from)
{
	for (int i = from, j = work.size() - 1; i < j; ++i, --j)
	{
		as_object* t = work[i];
		work[i] = work[j];
		work[j] = t;
	}
}
} // namespace

as_object::as_object(player* owner)
    : m_player(owner)
{
	// what each object costs counts against the bound on script memory
	storage_changed(sizeof(as_object));
	if (owner)
		owner->register_object(this);
}

as_object::~as_object()
{
	storage_changed(-static_cast<int64_t>(sizeof(as_object)));
	m_player = nullptr;
	release_members_now();
}

void as_object::release_members() { release_members_now(); }

void as_object::release_members_now()
{
	teardown_scope scope;
	// watch data as well as members can link a long list
	if (m_watch)
	{
		for (stringi_hash<as_watch>::iterator it = m_watch->begin(); it != m_watch->end(); ++it)
			defer_release(it->second.m_user_data);
		delete m_watch;
		m_watch = nullptr;
	}
	{
		as_value proto(m_proto.get_ptr());
		m_proto = nullptr;
		defer_release(proto);
	}
	m_instance = nullptr;
	defer_release(m_prototype);
	defer_release(m_ctor);
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		defer_release(it->second);
	m_members.clear();
}

void as_object::release_values(as_value* values, int count)
{
	teardown_scope scope;
	for (int i = 0; i < count; ++i)
		defer_release(values[i]);
}

double as_object::to_number()
{
	const char* text = to_string();
	return text ? std::strtod(text, nullptr) : 0.0;
}

player* as_object::get_player() const { return m_player.get_ptr(); }

as_object* as_object::get_global() const
{
	player* p = get_player();
	return p ? p->get_global() : nullptr;
}

root* as_object::get_root() const
{
	player* p = get_player();
	return p ? p->get_root() : nullptr;
}

bool as_object::get_member(const vq_stringi& name, as_value* value) { return get_member_default(name, value); }

bool as_object::get_member_default(const vq_stringi& name, as_value* value)
{
	// A name the object lacks goes on in a function of its own, so that a
	// lookup that finds an own member pays for neither its frame nor its
	// saved registers.
	struct lookup_beyond_own
	{
		__attribute__((noinline)) static bool run(as_object* obj, const vq_stringi& name, as_value* value)
		{
			if (is_prototype_name(name))
				*value = obj->m_prototype;
			else
			{
				as_object* proto = obj->get_proto();
				// ActionExtends can make the chain loop
				if (!proto || s_proto_depth >= kMaxProtoChain)
					return false;
				++s_proto_depth;
				const bool found = proto->get_member(name, value);
				--s_proto_depth;
				if (!found)
					return false;
			}
			if (value->is_property())
				value->set_property_target(obj);
			return true;
		}
	};

	if (get_builtin(0, name, value))
		return true;
	const as_value* member = m_members.find_value(name);
	if (!member)
		return lookup_beyond_own::run(this, name, value);
	*value = *member;
	if (value->is_property())
		value->set_property_target(this);
	return true;
}

const as_object::member_entry* as_object::plain_own_entry(const vq_stringi& name) const
{
	// the first steps of get_member_default
	if (get_builtin(0, name, nullptr))
		return nullptr;
	const int index = m_members.find_index(name);
	if (index < 0)
		return nullptr;
	const member_entry& entry = m_members.slot(index);
	return entry.second.is_property() ? nullptr : &entry;
}

bool as_object::set_member(const vq_stringi& name, const as_value& v)
{
	// Setters, watches, built-ins and new members are written by a function
	// of their own: its large frame and saved registers would otherwise be
	// paid by every plain write below.
	struct general_write
	{
		__attribute__((noinline)) static bool run(as_object* obj, const vq_stringi& name, const as_value& v)
		{
			as_value w(v);
			as_value old;
			// the old value as get_member_default finds it; a plain own member that no
			// built-in hides is copied without a script running, and its slot is
			// written below without a second lookup
			int index = obj->m_members.find_index(name);
			if (index >= 0 && !obj->m_members.slot(index).second.is_property() && !get_builtin(0, name, nullptr))
				old = obj->m_members.slot(index).second;
			else
			{
				index = -1;
				obj->get_member_default(name, &old);
			}
			if (old.is_property())
			{
				old.set_property(w);
				return true;
			}

			as_watch watch;
			if (obj->m_watch && obj->m_watch->get(name, &watch))
			{
				// the watch's script may change the table
				index = -1;
				// a freed callback leaves the watch inert
				if (as_function* func = watch.m_func.get_ptr())
				{
					smart_ptr<as_function> hold(func);
					smart_ptr<as_object> self(obj);
					as_environment env(obj->get_player());
					env.push(watch.m_user_data);
					env.push(w);
					env.push(old);
					env.push(as_value(static_cast<const vq_string&>(name)));
					w.set_undefined();
					as_value this_value(obj);
					fn_call fn(&w, obj, &this_value, &env, 4, env.get_stack_size() - 1);
					call_function(func, fn);
				}
			}

			obj->notify_set_member(name, v);

			if (index < 0)
				index = obj->m_members.find_index(name);
			if (index >= 0)
			{
				as_value& member = obj->m_members.slot(index).second;
				if (!(member.get_flags() & as_value::READ_ONLY))
					member = w;
			}
			else if (is_prototype_name(name))
				obj->m_prototype = w;
			else
				obj->m_members.add(name, w);
			return true;
		}
	};

	// A plain own member that no built-in hides, no watch observes and that is
	// no getter/setter pair is overwritten in place by a value that is none
	// either: nothing can run a script, so neither the old value nor a copy of
	// the new one is needed.
	if (!v.is_property())
	{
		const int index = m_members.find_index(name);
		if (index >= 0 && !m_members.slot(index).second.is_property() && (!m_watch || m_watch->find_index(name) < 0) &&
		    !get_builtin(0, name, nullptr))
		{
			notify_set_member(name, v);
			as_value& member = m_members.slot(index).second;
			if (!(member.get_flags() & as_value::READ_ONLY))
			{
				// the old object, which may hold v, goes only after the write
				const smart_ptr<as_object> old(member.to_object());
				member = v;
			}
			return true;
		}
	}
	return general_write::run(this, name, v);
}

void as_object::builtin_member(const vq_stringi& name, as_value value)
{
	value.set_flags(as_value::DONT_ENUM);
	set_member(name, value);
}

bool as_object::set_member_flags(const vq_stringi& name, int set_flags, int clear_flags)
{
	const int index = m_members.find_index(name);
	if (index < 0)
		return false;
	as_value& member = m_members.slot(index).second;
	member.set_flags(static_cast<uint8_t>((set_flags | (member.get_flags() & ~clear_flags)) & 7));
	return true;
}

void as_object::set_all_member_flags(int set_flags, int clear_flags)
{
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		it->second.set_flags(static_cast<uint8_t>((set_flags | (it->second.get_flags() & ~clear_flags)) & 7));
}

bool as_object::watch(const vq_stringi& name, as_function* func, const as_value& user_data)
{
	if (!func)
		return false;
	if (!m_watch)
		m_watch = new (swf::SMH_DEFAULT) stringi_hash<as_watch>();
	as_watch entry;
	entry.m_func = func;
	entry.m_user_data = user_data;
	m_watch->set(name, entry);
	return true;
}

bool as_object::unwatch(const vq_stringi& name)
{
	if (!m_watch || m_watch->find_index(name) < 0)
		return false;
	m_watch->erase(name);
	return true;
}

void as_object::enumerate(as_environment* env)
{
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		if (!(it->second.get_flags() & as_value::DONT_ENUM))
			env->push(as_value(static_cast<const vq_string&>(it->first)));
}

bool as_object::on_event(const event_id& id)
{
	const vq_stringi& name = id.get_function_name();
	if (name.size() == 0)
		return false;
	as_value handler;
	if (!get_member(name, &handler))
		return false;
	smart_ptr<as_object> self(this);
	as_environment env(get_player());
	int nargs = 0;
	if (id.m_args)
	{
		nargs = id.m_args->size();
		for (int i = nargs - 1; i >= 0; --i)
			env.push((*id.m_args)[i]);
	}
	call_method(handler, &env, as_value(this), nargs, env.get_stack_size() - 1);
	return true;
}

as_object* as_object::find_target(const as_value& value)
{
	if (!value.is_string())
		return value.to_object();
	const vq_string path = value.to_vq_string();
	const char* text = path.c_str();
	// Segments end at '/' up to the last one, at '.' after it. The walk moves
	// along the one copy of the path: copying the rest at each step would make
	// a long path (a script can build one) cost its length squared.
	const char* const last_slash = std::strrchr(text, '/');
	as_object* object = this;
	smart_ptr<as_object> hold;
	for (;;)
	{
		if (text[0] == 0)
			return object;
		if (text[0] == '/')
		{
			player* p = object->get_player();
			root* r = p ? p->get_root() : nullptr;
			character* movie = r ? r->get_root_movie() : nullptr;
			if (!movie)
				return nullptr;
			object = movie;
			hold = object;
			++text;
			continue;
		}
		const char* split = last_slash && text < last_slash ? std::strchr(text, '/') : nullptr;
		if (!split)
		{
			split = std::strchr(text, '.');
			if (split && split[1] == '.')
				split = nullptr;
		}
		if (!split)
		{
			as_value member;
			object->get_member(vq_stringi(text), &member);
			if (as_object* found = member.to_object())
				return found;
			log_error("can't find target %s\n", text);
			return nullptr;
		}
		as_value member;
		object->get_member(vq_stringi(vq_string(text, static_cast<int>(split - text))), &member);
		as_object* next = member.to_object();
		if (!next)
		{
			log_error("can't find target %s\n", text);
			return nullptr;
		}
		object = next;
		hold = object;
		text = split + 1;
		script_run::spend(1);
	}
}

as_object* as_object::create_proto(const as_value& constructor)
{
	as_object* proto = new (swf::SMH_DEFAULT) as_object(get_player());
	m_proto = proto;
	proto->m_instance = m_instance.get_ptr();
	if (as_object* ctor = constructor.to_object())
	{
		as_value prototype;
		ctor->get_member("prototype", &prototype);
		// a "prototype" that is no object gives nothing to copy
		if (as_object* source = prototype.to_object())
		{
			smart_ptr<as_object> hold(source);
			source->copy_to(this);
			as_value source_ctor;
			if (source->get_ctor(&source_ctor))
				proto->m_ctor = source_ctor;
		}
	}
	m_ctor = constructor;
	return proto;
}

bool as_object::get_ctor(as_value* ctor) const
{
	if (!m_ctor.is_function())
		return false;
	*ctor = m_ctor;
	return true;
}

bool as_object::is_instance_of(const as_function* ctor)
{
	const as_c_function* native_ctor = cast_to<as_c_function>(ctor);
	const bool script_ctor = cast_to<as_s_function>(ctor) != nullptr;
	as_object* object = this;
	smart_ptr<as_object> hold;
	for (int depth = 0; object && depth <= kMaxProtoChain; ++depth)
	{
		as_value c = object->m_ctor;
		if (!c.is_function())
			c.set_as_c_function(as_global_object_ctor);
		as_function* f = c.to_function();
		if (script_ctor && f == ctor)
			return true;
		const as_c_function* native = cast_to<as_c_function>(f);
		if (native_ctor && native && native_ctor->m_func == native->m_func)
			return true;
		object = object->get_proto();
		hold = object;
	}
	return false;
}

void as_object::copy_to(as_object* target)
{
	if (!target)
		return;
	// the target's setters may change this table
	stringi_hash<as_value> members(m_members);
	for (stringi_hash<as_value>::iterator it = members.begin(); it != members.end(); ++it)
		target->set_member(it->first, it->second);
}

void as_object::dump()
{
	vq_string prefix;
	dump(prefix);
}

void as_object::dump(vq_string& prefix)
{
	const vq_string saved = prefix;
	as_object* object = this;
	for (int depth = 0; object && depth <= kMaxProtoChain; ++depth)
	{
		prefix += "  ";
		const char* p = prefix.c_str();
		std::printf("%s*** object 0x%p ***\n", p, static_cast<void*>(object));
		for (stringi_hash<as_value>::iterator it = object->m_members.begin(); it != object->m_members.end(); ++it)
		{
			const as_value& v = it->second;
			const char* name = it->first.c_str();
			if (as_function* f = v.to_function())
			{
				const char* kind = cast_to<as_s_function>(f)    ? "as_s_function"
				                   : f->is(CLASS_AS_3_FUNCTION) ? "as_3_function"
				                                                : "as_c_function";
				std::printf("%s%s: <%s 0x%p>\n", p, name, kind, static_cast<void*>(f));
			}
			else if (v.is_object())
				std::printf("%s%s: <as_object 0x%p>\n", p, name, static_cast<void*>(v.to_object()));
			else if (v.is_property())
				std::printf("%s%s: <property>\n", p, name);
			else
				std::printf("%s%s: %s\n", p, name, v.to_string());
		}
		object = object->get_proto();
	}
	prefix = saved;
}

void as_object::this_alive()
{
	if (s_alive_walk && s_alive_walk->current != this)
	{
		s_alive_walk->work.push_back(this);
		return;
	}
	if (s_alive_walk)
	{
		player* p = get_player();
		if (p)
			p->count_mark_visit();
		if (!p || !p->is_garbage(this))
			return;
		p->set_alive(this);
		for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
			if (as_object* object = it->second.to_object())
				s_alive_walk->work.push_back(object);
		held_objects(nullptr, s_alive_walk->work);
		alive_children(s_alive_walk->work);
		return;
	}
	walk w;
	s_alive_walk = &w;
	w.work.push_back(this);
	while (w.work.size() > 0)
	{
		as_object* object = w.work.back();
		w.work.pop_back();
		const int from = w.work.size();
		w.current = object;
		object->this_alive();
		reverse_tail(w.work, from);
	}
	s_alive_walk = nullptr;
}

void as_object::clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr)
{
	if (s_clear_walk && s_clear_walk->current != this)
	{
		s_clear_walk->work.push_back(this);
		return;
	}
	if (s_clear_walk)
	{
		// each walk stamps what it visited: a table of pointers hashes them
		// into a few slots and makes a long list quadratic
		if (m_clear_stamp == s_clear_stamp)
			return;
		m_clear_stamp = s_clear_stamp;
		for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		{
			as_value& v = it->second;
			if (v.is_property())
			{
				if (v.get_property_target() == this_ptr)
					v.set_property_target(nullptr);
				continue;
			}
			as_object* object = v.to_object();
			if (!object)
				continue;
			if (object == this_ptr)
				v.set_undefined();
			else
				s_clear_walk->work.push_back(object);
		}
		if (this_ptr)
			held_objects(this_ptr, s_clear_walk->work);
		return;
	}
	walk w;
	s_clear_walk = &w;
	++s_clear_stamp;
	// the walk may free what it cuts; the object itself stays until the end
	smart_ptr<as_object> hold(this);
	array<smart_ptr<as_object> > held;
	w.work.push_back(this);
	while (w.work.size() > 0)
	{
		as_object* object = w.work.back();
		w.work.pop_back();
		held.push_back(object);
		const int from = w.work.size();
		w.current = object;
		object->clear_refs(visited, this_ptr);
		reverse_tail(w.work, from);
	}
	s_clear_walk = nullptr;
}

void as_object::held_value(as_value& value, as_object* cut, array<as_object*>& found)
{
	as_object* object = value.to_object();
	if (!object)
		return;
	if (object == cut)
		value.set_undefined();
	else
		found.push_back(object);
}

void as_property::held_functions(as_object* cut, array<as_object*>& found)
{
	for (smart_ptr<as_function>* f : {&m_getter, &m_setter})
		if (as_function* function = f->get_ptr())
		{
			if (function == cut)
				*f = nullptr;
			else
				found.push_back(function);
		}
}

void as_object::held_objects(as_object* cut, array<as_object*>& found)
{
	// a property's getter and setter are held by the property value only
	for (stringi_hash<as_value>::iterator it = m_members.begin(); it != m_members.end(); ++it)
		if (as_property* property = it->second.to_property())
			property->held_functions(cut, found);
	held_value(m_ctor, cut, found);
	held_value(m_prototype, cut, found);
	if (as_object* proto = m_proto.get_ptr())
	{
		if (proto == cut)
			m_proto = nullptr;
		else
			found.push_back(proto);
	}
	if (m_watch)
		for (stringi_hash<as_watch>::iterator it = m_watch->begin(); it != m_watch->end(); ++it)
			held_value(it->second.m_user_data, cut, found);
}

// the built-in Object methods

void as_object_addproperty(const fn_call& fn)
{
	if (!fn.result)
		return;
	if (fn.nargs != 3 || !fn.this_ptr)
	{
		fn.result->set_bool(false);
		return;
	}
	as_value property(fn.arg(1), fn.arg(2));
	property.set_flags(as_value::DONT_ENUM);
	fn.this_ptr->set_member(vq_stringi(fn.arg_text(0)), property);
	fn.result->set_bool(true);
}

void as_object_registerclass(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_bool(false);
	if (fn.nargs != 2 || !fn.env)
		return;
	character* target = fn.env->get_target();
	const vq_string name = fn.arg_text(0);
	character_def* def = target ? target->find_exported_resource(name) : nullptr;
	if (!def)
	{
		log_error("can't find exported resource '%s'\n", name.c_str());
		return;
	}
	if (fn.arg(1).is_function())
	{
		if (fn.result)
			fn.result->set_bool(true);
		def->set_registered_class_constructor(fn.arg(1));
	}
}

void as_object_hasownproperty(const fn_call& fn)
{
	if (!fn.result)
		return;
	fn.result->set_bool(fn.nargs == 1 && fn.this_ptr &&
	                    fn.this_ptr->has_own_member(vq_stringi(fn.arg_text(0))));
}

void as_object_watch(const fn_call& fn)
{
	bool result = false;
	if (fn.nargs >= 2 && fn.this_ptr)
	{
		const as_value user_data = fn.nargs > 2 ? fn.arg(2) : as_value();
		result = fn.this_ptr->watch(vq_stringi(fn.arg_text(0)), fn.arg(1).to_function(), user_data);
	}
	if (fn.result)
		fn.result->set_bool(result);
}

void as_object_unwatch(const fn_call& fn)
{
	bool result = false;
	if (fn.nargs == 1 && fn.this_ptr)
		result = fn.this_ptr->unwatch(vq_stringi(fn.arg_text(0)));
	if (fn.result)
		fn.result->set_bool(result);
}

void as_object_add_event_listener(const fn_call& fn) {}

void as_object_dump(const fn_call& fn)
{
	if (fn.this_ptr)
		fn.this_ptr->dump();
}

void as_global_object_ctor(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_as_object(new (swf::SMH_DEFAULT) as_object(fn.get_player()));
}

void as_object_init_builtins()
{
	add_builtin(0, "addProperty", as_value(as_object_addproperty));
	add_builtin(0, "registerClass", as_value(as_object_registerclass));
	add_builtin(0, "hasOwnProperty", as_value(as_object_hasownproperty));
	add_builtin(0, "watch", as_value(as_object_watch));
	add_builtin(0, "unwatch", as_value(as_object_unwatch));
	add_builtin(0, "addEventListener", as_value(as_object_add_event_listener));
}

} // namespace vqswf
