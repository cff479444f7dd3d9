#ifndef VQSWF_BUILTINS_AS_SOUND_H_INCLUDED
#define VQSWF_BUILTINS_AS_SOUND_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

struct fn_call;
class character;

//! A script handle on a sound of the sound handler: one the movie exports
//! (attachSound) or one it loaded itself (loadSound), which it then owns.
class as_sound : public as_object
{
public:
	explicit as_sound(player* owner);
	~as_sound() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_SOUND || as_object::is(class_id); }

	int m_id = -1;
	bool m_is_loaded_sound = false;
	weak_ptr<character> m_target;

	//! Gives back an owned loaded sound to the handler.
	void release_loaded();
};

void as_global_sound_ctor(const fn_call& fn);
void sound_attach(const fn_call& fn);
void sound_start(const fn_call& fn);
void sound_stop(const fn_call& fn);
void sound_volume(const fn_call& fn);
void sound_load(const fn_call& fn);
void get_position(const fn_call& fn);

} // namespace vqswf

#endif
