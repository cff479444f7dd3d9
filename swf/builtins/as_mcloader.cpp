#include "swf/builtins/as_mcloader.h"

#include "swf/base/SwfMemory.h"
#include "swf/builtins/as_builtins.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_environment.h"
#include "swf/script/swf_event.h"

namespace vqswf
{

namespace
{
as_mcloader* loader_this(const fn_call& fn) { return static_cast<as_mcloader*>(this_of_class(fn, CLASS_AS_MCLOADER)); }

void set_result_bool(const fn_call& fn, bool value)
{
	if (fn.result)
		fn.result->set_bool(value);
}
} // namespace

as_mcloader::as_mcloader(player* owner)
    : as_object(owner)
{
	builtin_member("addListener", as_value(as_mcloader_addlistener));
	builtin_member("removeListener", as_value(as_mcloader_removelistener));
	builtin_member("loadClip", as_value(as_mcloader_loadclip));
	builtin_member("unloadClip", as_value(as_mcloader_unloadclip));
	builtin_member("getProgress", as_value(as_mcloader_getprogress));
}

as_mcloader::~as_mcloader() { m_lm.resize(0); }

void as_mcloader::advance(float delta_seconds)
{
	smart_ptr<as_mcloader> hold(this);
	if (m_lm.size() == 0)
	{
		if (root* r = get_root())
			r->get_listener().remove(this);
		return;
	}
	// listeners may start loads (growing the array) or run anything else:
	// entries are read by index and no reference to one is kept across a
	// call. Loads started during the step wait for the next one, so that
	// handlers that always start another cannot hold the step forever.
	const int pending = m_lm.size();
	for (int i = 0, step = 0; step < pending && i < m_lm.size(); ++step)
	{
		array<as_value> args;
		args.push_back(as_value(m_lm[i].m_placed.get_ptr()));
		smart_ptr<movie_def_impl> def = m_lm[i].m_def;
		if (def && def->get_loading_frame() > 0 && !m_lm[i].m_is_placed)
		{
			smart_ptr<character> target = m_lm[i].m_target.get_ptr();
			if (target)
			{
				smart_ptr<root> keep_root = get_root();
				character* placed = target->replace_me(def.get_ptr());
				m_lm[i].m_placed = placed;
				m_lm[i].m_is_placed = placed != nullptr;
			}
			else
				m_lm[i].m_target = nullptr;
			m_listeners.notify(event_id(event_id::LOAD_INIT, &args));
		}
		const int loaded = def ? def->get_loaded_bytes() : 0;
		const int total = def ? def->get_file_bytes() : 0;
		args.push_back(as_value(loaded));
		args.push_back(as_value(total));
		m_listeners.notify(event_id(event_id::LOAD_PROGRESS, &args));
		if (loaded < total)
		{
			++i;
			continue;
		}
		m_listeners.notify(event_id(event_id::LOAD_COMPLETE, &args));
		// a handler may have emptied the array meanwhile
		if (i < m_lm.size())
			m_lm.remove(i);
	}
}

void as_global_mcloader_ctor(const fn_call& fn)
{
	if (!fn.result)
		return;
	smart_ptr<as_mcloader> made = new (swf::SMH_DEFAULT) as_mcloader(fn.get_player());
	fn.result->set_as_object(made.get_ptr());
}

void as_mcloader_addlistener(const fn_call& fn)
{
	set_result_bool(fn, false);
	as_mcloader* self = loader_this(fn);
	if (!self || fn.nargs != 1)
		return;
	self->m_listeners.add(fn.arg(0).to_object());
	set_result_bool(fn, true);
	if (root* r = self->get_root())
		r->get_listener().add(self);
}

void as_mcloader_removelistener(const fn_call& fn)
{
	set_result_bool(fn, false);
	as_mcloader* self = loader_this(fn);
	if (!self || fn.nargs != 1)
		return;
	self->m_listeners.remove(fn.arg(0).to_object());
	set_result_bool(fn, true);
}

void as_mcloader_loadclip(const fn_call& fn)
{
	set_result_bool(fn, false);
	as_mcloader* self = loader_this(fn);
	player* p = fn.get_player();
	if (!self || !p || fn.nargs != 2)
		return;
	smart_ptr<as_mcloader> hold(self);
	array<as_value> args;
	args.push_back(as_value());
	const vq_string url = get_full_url(p->get_workdir(), fn.arg_text(0).c_str());
	smart_ptr<movie_def_impl> def = p->create_movie(url.c_str());
	if (!def)
	{
		args.push_back(as_value("URLNotFound"));
		self->m_listeners.notify(event_id(event_id::LOAD_ERROR, &args));
		return;
	}
	as_mcloader::loadable_movie entry;
	entry.m_def = def;
	entry.m_target = cast_to<character>(fn.env ? fn.env->find_target(fn.arg(1)) : nullptr);
	self->m_lm.push_back(entry);
	self->m_listeners.notify(event_id(event_id::LOAD_START, &args));
	set_result_bool(fn, true);
}

void as_mcloader_unloadclip(const fn_call& fn)
{
	set_result_bool(fn, false);
	as_mcloader* self = loader_this(fn);
	if (!self || fn.nargs != 1)
		return;
	if (fn.env)
	{
		// the target may be the clip whose script is running
		smart_ptr<as_object> hold(fn.env->find_target(fn.arg(0)));
		smart_ptr<as_object> hold_this(fn.this_ptr);
		fn.env->load_file("", fn.arg(0));
	}
	set_result_bool(fn, true);
}

void as_mcloader_getprogress(const fn_call& fn)
{
	if (!fn.result)
		return;
	fn.result->set_null();
	if (!loader_this(fn) || fn.nargs != 1)
		return;
	sprite_instance* clip = cast_to<sprite_instance>(fn.arg(0).to_object());
	if (!clip)
		return;
	smart_ptr<as_object> progress = new (swf::SMH_DEFAULT) as_object(fn.get_player());
	progress->set_member("bytesLoaded", as_value(clip->get_loaded_bytes()));
	progress->set_member("bytesTotal", as_value(clip->get_file_bytes()));
	fn.result->set_as_object(progress.get_ptr());
}

} // namespace vqswf
