#include "swf/playback/button_character_definition.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/button_character_instance.h"
#include "swf/render/effect.h"

namespace vqswf
{

button_character_definition::button_character_definition(player* owner)
    : character_def(owner)
{
}

button_character_definition::~button_character_definition() {}

character* button_character_definition::create_character_instance(character* parent, int id)
{
	return new (swf::SMH_DEFAULT) button_character_instance(get_player(), this, parent, id);
}

void button_character_definition::get_bound(rect* bound)
{
	bool first = true;
	for (const button_record& r : m_records)
	{
		if (!r.m_character_def)
			continue;
		rect local;
		r.m_character_def->get_bound(&local);
		rect b;
		b.enclose_transformed_rect(r.m_matrix, local);
		if (first)
			*bound = b;
		else
		{
			bound->x_min = b.x_min < bound->x_min ? b.x_min : bound->x_min;
			bound->y_min = b.y_min < bound->y_min ? b.y_min : bound->y_min;
			bound->x_max = b.x_max > bound->x_max ? b.x_max : bound->x_max;
			bound->y_max = b.y_max > bound->y_max ? b.y_max : bound->y_max;
		}
		first = false;
	}
}

void button_character_definition::read(stream* in, int tag_type, movie_definition_sub* m)
{
	if (tag_type == 17)
	{
		// no sound handler exists: the sounds are not kept
		++m_sound_reads;
		return;
	}
	++m_button_reads;
	int action_offset = 0;
	if (tag_type == 34)
	{
		in->read_u8(); // menu flag
		action_offset = in->read_u16();
	}
	for (;;)
	{
		if (in->at_end() || in->get_position() >= in->get_tag_end_position())
		{
			log_error("button: the records run past their tag\n");
			return;
		}
		const int flags = in->read_u8();
		if (flags == 0)
			break;
		button_record r;
		r.m_hit_test = (flags & 8) != 0;
		r.m_down = (flags & 4) != 0;
		r.m_over = (flags & 2) != 0;
		r.m_up = (flags & 1) != 0;
		r.m_character_id = in->read_u16();
		r.m_depth = in->read_u16();
		r.m_matrix.read(in);
		if (tag_type == 34)
		{
			r.m_cxform.read_rgba(in);
			if (flags & 16)
			{
				effect ignored;
				read_filter_list(in, ignored);
			}
			if (flags & 32)
				in->read_u8(); // blend mode
		}
		if (in->past_tag())
		{
			log_error("button: the records run past their tag\n");
			return;
		}
		r.m_character_def = m ? m->get_character_def(r.m_character_id) : nullptr;
		if (!r.m_character_def)
			log_error("button: no character %d\n", r.m_character_id);
		m_records.push_back(r);
	}
	// DefineButton has one block run on release; DefineButton2 a list of them, when
	// its offset says it has one
	if (tag_type == 7 || action_offset != 0)
		read_actions(in, tag_type);
}

void button_action::read(stream* in, int conditions)
{
	m_conditions = conditions;
	m_actions.read(in);
}

void button_character_definition::read_actions(stream* in, int tag_type)
{
	if (tag_type == 7)
	{
		if (in->at_end() || in->get_position() >= in->get_tag_end_position())
			return;
		m_actions.emplace_back();
		m_actions.back().read(in, 0x08);
		return;
	}
	for (;;)
	{
		const int start = in->get_position();
		const int end = in->get_tag_end_position();
		if (in->at_end() || start + 4 > end)
			return;
		const int size = in->read_u16();
		const int conditions = in->read_u16();
		m_actions.emplace_back();
		m_actions.back().read(in, conditions);
		// the last record has size 0; a size that leaves the tag or does not pass the
		// record's own header ends the list
		if (size == 0)
			return;
		if (size < 4 || start + size >= end)
		{
			log_error("button: condition size %d leaves its tag\n", size);
			return;
		}
		in->set_position(start + size);
	}
}

} // namespace vqswf
