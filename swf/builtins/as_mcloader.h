#ifndef VQSWF_BUILTINS_AS_MCLOADER_H_INCLUDED
#define VQSWF_BUILTINS_AS_MCLOADER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/script/as_object.h"
#include "swf/script/listener.h"

namespace vqswf
{

struct fn_call;
class character;
class movie_def_impl;

//! A MovieClipLoader: the loads it started, placed into their targets and
//! reported to its listeners once a frame while it is in its root's
//! per-frame list.
class as_mcloader : public as_object
{
public:
	struct loadable_movie
	{
		smart_ptr<movie_def_impl> m_def;
		weak_ptr<character> m_target;
		//! The clip that took the target's place; it may go before the load ends.
		weak_ptr<character> m_placed;
		bool m_is_placed = false;
	};

	explicit as_mcloader(player* owner);
	~as_mcloader() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_MCLOADER || as_object::is(class_id); }
	void advance(float delta_seconds) override;

	listener m_listeners;
	array<loadable_movie> m_lm;
};

void as_global_mcloader_ctor(const fn_call& fn);
void as_mcloader_addlistener(const fn_call& fn);
void as_mcloader_removelistener(const fn_call& fn);
void as_mcloader_loadclip(const fn_call& fn);
void as_mcloader_unloadclip(const fn_call& fn);
void as_mcloader_getprogress(const fn_call& fn);

} // namespace vqswf

#endif
