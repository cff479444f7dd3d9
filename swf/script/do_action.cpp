#include "swf/script/do_action.h"

#include "swf/base/ref_counted.h"
#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/character.h"

namespace vqswf
{

void do_action::execute(character* target)
{
	// the block runs with the frame's other queued actions
	if (target)
		target->add_action_buffer(&m_buf);
}

void do_action_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	if (!m->can_add_frame_tag())
		return;
	do_action* tag = new (swf::SMH_DEFAULT) do_action();
	tag->read(in);
	m->add_execute_tag(tag);
}

void do_init_action_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	if (!m->can_add_frame_tag())
		return;
	const int sprite_id = in->read_u16();
	do_action* tag = new (swf::SMH_DEFAULT) do_action();
	tag->read(in);
	m->add_init_action(sprite_id, tag);
}

} // namespace vqswf
