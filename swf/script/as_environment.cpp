#include "swf/script/as_environment.h"

#include "swf/base/vqswf_log.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/as_object.h"
#include "swf/script/script_limits.h"

#include <cstring>
#include <strings.h>

namespace vqswf
{

with_stack_entry::with_stack_entry(as_object* object, int block_end)
    : m_object(object), m_block_end(block_end)
{
}

as_environment::as_environment(player* owner)
    : m_player(owner)
{
}

as_environment::~as_environment()
{
	m_player = nullptr;
	// the values are released one object at a time: clips whose environments
	// hold each other can link a long list
	for (int i = 0; i < m_local_frames.size(); ++i)
		as_object::release_values(&m_local_frames[i].m_value, 1);
	m_local_frames.release_buffer();
	as_value target(m_target.get_ptr());
	m_target = nullptr;
	as_object::release_values(&target, 1);
	as_object::release_values(m_local_register.data(), m_local_register.size());
	m_local_register.release_buffer();
	as_object::release_values(m_global_register, 4);
	as_object::release_values(m_stack.data(), m_stack.size());
	m_stack.release_buffer();
}

as_value as_environment::pop()
{
	if (m_stack.size() == 0)
		return as_value();
	as_value top = m_stack.back();
	m_stack.pop_back();
	return top;
}

as_value& as_environment::outside()
{
	m_outside.set_undefined();
	return m_outside;
}


void as_value_stack::resize(int n)
{
	if (m_size > n)
	{
		drop_back(m_size - n);
		return;
	}
	if (n > m_capacity)
		reserve(n + (n >> 1));
	for (; m_size < n; ++m_size)
	{
		if (m_size < m_made)
			m_buffer[m_size].remake();
		else
		{
			new (static_cast<void*>(m_buffer + m_size)) as_value();
			++m_made;
		}
	}
}

void as_value_stack::reserve(int n)
{
	// as array's: an empty stack that goes touches neither the heap nor the meter
	if (n == m_capacity)
		return;
	// the made slots beyond the new end go first: they hold nothing to release
	for (; m_made > n; --m_made)
		m_buffer[m_made - 1].~as_value();
	const int old = m_capacity;
	m_capacity = n;
	storage_changed((static_cast<int64_t>(n) - old) * static_cast<int64_t>(sizeof(as_value)));
	const unsigned bytes = static_cast<unsigned>(n) * static_cast<unsigned>(sizeof(as_value));
	if (n == 0)
	{
		SwfFree(m_buffer);
		m_buffer = nullptr;
	}
	else if (m_buffer)
		m_buffer = static_cast<as_value*>(
		    SwfRealloc(m_buffer, bytes, static_cast<unsigned>(old) * static_cast<unsigned>(sizeof(as_value)),
		               swf::SMH_DEFAULT));
	else
		m_buffer = static_cast<as_value*>(SwfAlloc(bytes, swf::SMH_DEFAULT));
}

void as_value_stack::release_buffer()
{
	resize(0);
	reserve(0);
}

void as_value_stack::grow()
{
	const int n = m_size + 1;
	reserve(n + (n >> 1));
}

void as_value_stack::remake_slot(as_value& slot, const vq_string& text) { slot.remake(text); }

void as_value_stack::empty_slot(as_value& slot)
{
	slot.~as_value();
	new (static_cast<void*>(&slot)) as_value();
}

void as_environment::set_stack_size(int n) { m_stack.resize(n > 0 ? n : 0); }

void as_environment::cut_stack(int n)
{
	if (n < 0)
		n = 0;
	if (n >= m_stack.size())
		return;
	m_stack.resize(n);
	if (m_stack.capacity() > n + (n >> 1))
		m_stack.reserve(n + (n >> 1));
}

as_value* as_environment::get_register(int r)
{
	if (!register_in_window(r))
	{
		m_outside.set_undefined();
		return &m_outside;
	}
	return &m_local_register[m_local_register.size() - 1 - r];
}

void as_environment::set_register(int r, const as_value& value)
{
	// the register number comes from the movie: outside the window nothing is written
	if (!register_in_window(r))
	{
		log_error("store_register[%d] -- register out of bounds!", r);
		return;
	}
	m_local_register[m_local_register.size() - 1 - r] = value;
}

character* as_environment::get_target() const
{
	// both are only ever set from characters (set_owner, set_target): no type test
	as_object* target = m_target_is_owner ? m_owner.get_ptr() : m_target.get_ptr();
	return static_cast<character*>(target);
}

void as_environment::set_target(character* target)
{
	m_target_is_owner = target && target == m_owner.get_ptr();
	m_target = m_target_is_owner ? nullptr : target;
}

void as_environment::set_owner(character* owner)
{
	m_owner = owner;
	set_target(owner);
}

void as_environment::set_target(as_value& target_value, character* entry_target)
{
	if (target_value.is_string())
	{
		if (target_value.to_vq_string().size() == 0)
		{
			set_target(entry_target);
			return;
		}
		character* target = get_target();
		if (!target)
			return;
		if (character* t = cast_to<character>(target->find_target(target_value)))
			set_target(t);
	}
	else if (target_value.to_object())
	{
		character* target = get_target();
		if (!target)
			return;
		if (character* t = cast_to<character>(target->find_target(target_value)))
			set_target(t);
	}
}

as_object* as_environment::find_target(const as_value& value) const
{
	character* target = get_target();
	return target ? target->find_target(value) : nullptr;
}

bool as_environment::get_member(const vq_stringi& name, as_value* value) const
{
	character* target = get_target();
	return target ? target->get_member(name, value) : false;
}

bool as_environment::set_member(const vq_stringi& name, const as_value& value)
{
	character* target = get_target();
	return target ? target->set_member(name, value) : false;
}

root* as_environment::get_root() const
{
	player* p = get_player();
	return p ? p->get_root() : nullptr;
}

int as_environment::find_local(const vq_string& name, bool ignore_barrier) const
{
	int found = -1;
	int i = m_local_frames.size() - 1;
	for (; i >= 0; --i)
	{
		const frame_slot& slot = m_local_frames[i];
		if (slot.m_name.size() == 0 && !ignore_barrier)
			break;
		if (slot.m_name == name)
		{
			found = i;
			break;
		}
	}
	// a script can declare locals without end: the lookups it pays for
	const int passed = (m_local_frames.size() - i) >> 4;
	if (passed > 0)
		script_run::spend(passed);
	return found;
}

void as_environment::add_local(const vq_string& name, const as_value& value)
{
	m_local_frames.push_back(frame_slot(name, value));
}

void as_environment::set_local(const vq_string& name, const as_value& value)
{
	const int index = find_local(name, false);
	if (index >= 0)
		m_local_frames[index].m_value = value;
	else
		add_local(name, value);
}

void as_environment::declare_local(const vq_string& name)
{
	if (find_local(name, false) < 0)
		add_local(name, as_value());
}

namespace
{
// Whether parse_path can find a split in the text: a ':' or '.' before its end.
bool has_path_mark(const vq_string& varname)
{
	for (const char* p = varname.c_str(); *p; ++p)
		if (*p == ':' || *p == '.')
			return true;
	return false;
}
} // namespace

bool as_environment::parse_path(const vq_string& var_path, vq_string* path, vq_string* var)
{
	const char* text = var_path.c_str();
	const char* colon = std::strrchr(text, ':');
	const char* split = colon ? colon : std::strrchr(text, '.');
	if (!split)
		return false;
	*var = vq_string(split + 1);
	int length = static_cast<int>(split - text);
	if (colon && length > 1 && text[length - 1] == '/')
		--length;
	*path = vq_string(text, length);
	return true;
}

as_value as_environment::get_variable(const vq_string& varname, const array<with_stack_entry>& with_stack) const
{
	// most names are plain: one pass finds no path mark, and no texts are made
	if (!has_path_mark(varname))
		return get_plain_variable(vq_stringi(varname), with_stack);
	return get_path_variable(varname, with_stack);
}

as_value as_environment::find_variable(const vq_stringi& name, const array<with_stack_entry>& with_stack) const
{
	if (!has_path_mark(name))
		return get_plain_variable(name, with_stack);
	return get_path_variable(name, with_stack);
}

as_value as_environment::get_path_variable(const vq_string& varname,
                                           const array<with_stack_entry>& with_stack) const
{
	vq_string path;
	vq_string var;
	if (!parse_path(varname, &path, &var))
		return get_variable_raw(varname, with_stack);
	as_value result;
	const as_value path_value(path);
	as_object* target = find_target(path_value);
	if (target)
	{
		smart_ptr<as_object> hold(target);
		target->get_member(vq_stringi(var), &result);
		return result;
	}
	player* p = get_player();
	as_object* global = p ? p->get_global() : nullptr;
	if (as_object* object = global ? global->find_target(path_value) : nullptr)
	{
		smart_ptr<as_object> hold(object);
		object->get_member(vq_stringi(var), &result);
	}
	return result;
}

as_value as_environment::get_plain_variable(const vq_stringi& name,
                                            const array<with_stack_entry>& with_stack) const
{
	as_value result;
	for (int i = with_stack.size() - 1; i >= 0; --i)
	{
		as_object* object = with_stack[i].m_object.get_ptr();
		if (object && object->get_member(name, &result))
			return result;
	}
	// outside any call there are often no locals to search
	const int local = m_local_frames.size() > 0 ? find_local(name, true) : -1;
	if (local >= 0)
	{
		// one named result on every path, so that it is returned in place
		result = m_local_frames[local].m_value;
		return result;
	}
	character* target = get_target();
	if (target && target->get_member(name, &result))
		return result;
	player* p = get_player();
	// only "this", "_root", "_level0" and "_global" are answered here: other
	// names skip the table lookup by their first letter
	const char first = name.c_str()[0];
	switch (first == '_' || (first | 0x20) == 't' ? get_standard_member(name) : -1)
	{
	case 33: // this
		result.set_as_object(target);
		return result;
	case 34: // _root
	case 37: // _level0
	{
		root* r = p ? p->get_root() : nullptr;
		result.set_as_object(r ? r->get_root_movie() : nullptr);
		return result;
	}
	case 38: // _global
		result.set_as_object(p ? p->get_global() : nullptr);
		return result;
	default:
		break;
	}
	if (as_object* global = p ? p->get_global() : nullptr)
		global->get_member(name, &result);
	return result;
}

void as_environment::fill_member_cache(member_cache& cache, const vq_stringi& name) const
{
	// the With scopes and the locals are asked again at each use
	cache = member_cache();
	if (has_path_mark(name))
		return;
	const character* target = get_target();
	const as_object::member_entry* entry = target ? target->plain_own_member(name) : nullptr;
	if (!entry)
		return;
	cache.epoch = lookup_epoch();
	cache.target = target_object();
	cache.key = &entry->first;
	cache.value = &entry->second;
}

void as_environment::set_variable(const vq_string& varname, const as_value& value,
                                  const array<with_stack_entry>& with_stack)
{
	vq_string path;
	vq_string var;
	if (!has_path_mark(varname) || !parse_path(varname, &path, &var))
	{
		set_variable_raw(varname, value, with_stack);
		return;
	}
	if (character* target = cast_to<character>(find_target(as_value(path))))
	{
		smart_ptr<as_object> hold(target);
		target->set_member(vq_stringi(var), value);
	}
}

void as_environment::set_variable_raw(const vq_string& varname, const as_value& value,
                                      const array<with_stack_entry>& with_stack)
{
	const vq_stringi name(varname);
	for (int i = with_stack.size() - 1; i >= 0; --i)
	{
		as_object* object = with_stack[i].m_object.get_ptr();
		as_value present;
		if (object && object->get_member(name, &present))
		{
			object->set_member(name, value);
			return;
		}
	}
	const int local = m_local_frames.size() > 0 ? find_local(name, true) : -1;
	if (local >= 0)
	{
		m_local_frames[local].m_value = value;
		return;
	}
	if (character* target = get_target())
		target->set_member(name, value);
	else
		add_local(varname, value);
}

void as_environment::held_objects(as_object* cut, array<as_object*>& found)
{
	if (cut && m_target_is_owner && m_owner.get_ptr() == cut)
		m_target_is_owner = false;
	if (as_object* target = m_target.get_ptr())
	{
		if (target == cut)
			m_target = nullptr;
		else
			found.push_back(target);
	}
	struct held
	{
		static void value(as_value& v, as_object* cut, array<as_object*>& found)
		{
			as_object* object = v.to_object();
			if (!object)
				return;
			if (object == cut)
				v.set_undefined();
			else
				found.push_back(object);
		}
	};
	for (int i = 0; i < m_local_frames.size(); ++i)
		held::value(m_local_frames[i].m_value, cut, found);
	for (int i = 0; i < m_stack.size(); ++i)
		held::value(m_stack[i], cut, found);
	for (int i = 0; i < 4; ++i)
		held::value(m_global_register[i], cut, found);
	for (int i = 0; i < m_local_register.size(); ++i)
		held::value(m_local_register[i], cut, found);
}

character* as_environment::load_file(const char* url, const as_value& target_value)
{
	smart_ptr<character> t = cast_to<character>(find_target(target_value));
	if (!t)
		return nullptr;
	if (!url[0])
	{
		character* parent = t->get_parent();
		if (parent)
			parent->remove_display_object(t.get_ptr());
		else
			t->clear_display_objects();
		return nullptr;
	}
	player* p = get_player();
	if (!p)
		return nullptr;
	const vq_string full = get_full_url(p->get_workdir(), url);
	switch (get_file_type(full.c_str()))
	{
	case 1:
		if (movie_def_impl* def = p->create_movie(full.c_str()))
			return t->replace_me(def);
		return nullptr;
	case 2:
		log_error("vqswf is not linked to jpeglib -- can't load jpeg image data!\n");
		return nullptr;
	case 3:
		log_error("vqswf is not linked to lib3ds -- can't load 3DS file\n");
		return nullptr;
	default:
		return nullptr;
	}
}

vq_string fn_call::arg_text(int k) const
{
	const as_value v = arg(k);
	return v.to_vq_string();
}

as_value& fn_call::missing_arg()
{
	static as_value s_missing;
	s_missing.set_undefined();
	return s_missing;
}

player* fn_call::get_player() const { return env ? env->get_player() : nullptr; }

root* fn_call::get_root() const { return env ? env->get_root() : nullptr; }

const char* next_slash_or_dot(const char* s)
{
	for (const char* p = s; *p; ++p)
	{
		if (*p == '/')
			return p;
		if (*p == '.')
		{
			if (p[1] == '.')
			{
				++p;
				continue;
			}
			return p;
		}
	}
	return nullptr;
}

vq_string get_full_url(const char* workdir, const char* url)
{
	if (url[0] == '/' || (url[0] && url[1] == ':'))
		return vq_string(url);
	vq_string full(workdir);
	full += url;
	return full;
}

int get_file_type(const char* url)
{
	const size_t length = std::strlen(url);
	if (length < 5)
		return 0;
	const char* ext = url + length - 4;
	if (strcasecmp(ext, ".swf") == 0)
		return 1;
	if (strcasecmp(ext, ".jpg") == 0)
		return 2;
	if (strcasecmp(ext, ".3ds") == 0)
		return 3;
	return 0;
}

} // namespace vqswf
