#include "swf/builtins/as_sound.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/movie/sound.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"

namespace vqswf
{

namespace
{
as_sound* sound_this(const fn_call& fn) { return static_cast<as_sound*>(this_of_class(fn, CLASS_AS_SOUND)); }
} // namespace

as_sound::as_sound(player* owner)
    : as_object(owner)
{
	builtin_member("attachSound", as_value(sound_attach));
	builtin_member("start", as_value(sound_start));
	builtin_member("stop", as_value(sound_stop));
	builtin_member("setVolume", as_value(sound_volume));
	builtin_member("loadSound", as_value(sound_load));
	builtin_member("position", as_value(as_value(get_position), as_value()));
}

as_sound::~as_sound()
{
	release_loaded();
	m_id = -1;
	m_target = nullptr;
}

void as_sound::release_loaded()
{
	if (!m_is_loaded_sound || m_id < 0)
		return;
	if (sound_handler* handler = get_sound_handler())
		handler->delete_sound(m_id);
	m_is_loaded_sound = false;
}

void as_global_sound_ctor(const fn_call& fn)
{
	if (!fn.result)
		return;
	smart_ptr<as_sound> made = new (swf::SMH_DEFAULT) as_sound(fn.get_player());
	if (fn.nargs >= 1 && fn.env)
	{
		if (character* target = cast_to<character>(fn.env->find_target(fn.arg(0))))
			made->m_target = target;
	}
	fn.result->set_as_object(made.get_ptr());
}

void sound_attach(const fn_call& fn)
{
	as_sound* self = sound_this(fn);
	if (!self)
		return;
	if (fn.nargs < 1)
	{
		log_error("attach sound needs one argument\n");
		return;
	}
	character* target = self->m_target.get_ptr();
	if (!target && fn.env)
		target = fn.env->get_target();
	if (!target)
		return;
	character_def* res = target->find_exported_resource(fn.arg_text(0));
	if (!res)
		return;
	if (!res->is(CLASS_SOUND_SAMPLE))
	{
		log_error("sound sample is NULL\n");
		return;
	}
	if (self->m_is_loaded_sound && self->m_id >= 0)
		self->release_loaded();
	self->m_id = static_cast<sound_sample*>(res)->get_sound_id();
	self->m_is_loaded_sound = false;
}

void sound_start(const fn_call& fn)
{
	as_sound* self = sound_this(fn);
	sound_handler* handler = get_sound_handler();
	if (!self || !handler)
		return;
	int loops = 0;
	if (fn.nargs >= 2)
		loops = truncate_to_int(fn.arg(1).to_number());
	handler->play_sound(self->m_id, loops);
}

void sound_stop(const fn_call& fn)
{
	as_sound* self = sound_this(fn);
	sound_handler* handler = get_sound_handler();
	if (self && handler)
		handler->stop_sound(self->m_id);
}

void sound_volume(const fn_call& fn)
{
	as_sound* self = sound_this(fn);
	if (!self)
		return;
	if (fn.nargs < 1)
	{
		log_error("set volume of sound needs one argument\n");
		return;
	}
	const int32_t volume = truncate_to_int(fn.arg(0).to_number());
	if (volume < 0 || volume > 100)
		return;
	if (sound_handler* handler = get_sound_handler())
		handler->set_volume(self->m_id, volume);
}

void sound_load(const fn_call& fn)
{
	as_sound* self = sound_this(fn);
	sound_handler* handler = get_sound_handler();
	player* p = fn.get_player();
	if (!self || !handler || !p || fn.nargs < 2)
		return;
	const vq_string url = get_full_url(p->get_workdir(), fn.arg_text(0).c_str());
	const int id = handler->load_sound(url.c_str());
	if (id < 0)
		return;
	self->release_loaded();
	self->m_id = id;
	self->m_is_loaded_sound = true;
}

void get_position(const fn_call& fn)
{
	as_sound* self = sound_this(fn);
	sound_handler* handler = get_sound_handler();
	if (self && handler && fn.result)
		fn.result->set_int(handler->get_position(self->m_id));
}

} // namespace vqswf
