#include "swf/movie/execute_tags.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/character.h"
#include "swf/render/effect.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_function.h"
#include "swf/script/swf_event.h"

#include <new>

namespace vqswf
{

namespace
{
const int kEventCount = 19;
const uint32_t kKeyPressFlag = 1u << 17;

// The event of each clip-event flag bit, in bit order.
const event_id* clip_event_table()
{
	static const event_id s_table[kEventCount] = {
	    event_id(event_id::LOAD),          event_id(event_id::ENTER_FRAME),  event_id(event_id::UNLOAD),
	    event_id(event_id::MOUSE_MOVE),    event_id(event_id::MOUSE_DOWN),   event_id(event_id::MOUSE_UP),
	    event_id(event_id::KEY_DOWN),      event_id(event_id::KEY_UP),       event_id(event_id::DATA),
	    event_id(event_id::INITIALIZE),    event_id(event_id::PRESS),        event_id(event_id::RELEASE),
	    event_id(event_id::RELEASE_OUTSIDE), event_id(event_id::ROLL_OVER),  event_id(event_id::ROLL_OUT),
	    event_id(event_id::DRAG_OVER),     event_id(event_id::DRAG_OUT),     event_id(event_id::KEY_PRESS, 17),
	    event_id(event_id::CONSTRUCT)};
	return s_table;
}

size_t aligned(size_t n) { return (n + 7) & ~size_t(7); }

const effect& empty_effect()
{
	static const effect s_empty;
	return s_empty;
}

const array<swf_event*>& no_events()
{
	static const array<swf_event*> s_none;
	return s_none;
}

const vq_string& no_name()
{
	static const vq_string s_empty;
	return s_empty;
}

// Clip actions: records of event flags and an action block, up to a zero
// flags word or the end of the tag.
void read_clip_actions(player* owner, stream* in, int movie_version, array<swf_event*>* events)
{
	in->read_u16(); // reserved
	if (movie_version < 6)
		in->read_u16(); // all event flags
	else
		in->read_u32();
	for (;;)
	{
		// a list without its end marker ends with its tag
		if (in->get_position() >= in->get_tag_end_position() || in->at_end())
			break;
		in->align();
		const int position = in->get_position();
		const uint32_t flags = movie_version < 6 ? in->read_u16() : in->read_u32();
		if (flags == 0)
			break;
		uint32_t length = in->read_u32();
		uint8_t key_code = 0;
		if (flags & kKeyPressFlag)
		{
			key_code = in->read_u8();
			length -= 1;
		}
		action_buffer block;
		block.read(in);
		block.set_action_offset(position);
		if (static_cast<uint32_t>(block.get_length()) != length)
		{
			log_error("swf_event::read(), event_length = %d, but read %d\n", static_cast<int>(length),
			          block.get_length());
			break;
		}
		if (flags > 0x80000)
			log_error("swf_event::read() -- unknown event type received, flags = 0x%x\n", flags);
		const array<with_stack_entry> empty_with_stack;
		for (int bit = 0; bit < kEventCount; ++bit)
		{
			if (!(flags & (1u << bit)))
				continue;
			swf_event* ev = new (swf::SMH_DEFAULT) swf_event();
			ev->m_event = clip_event_table()[bit];
			if ((1u << bit) == kKeyPressFlag)
				ev->m_event.m_key_code = key_code;
			as_s_function* method = new (swf::SMH_DEFAULT) as_s_function(owner, &block, 0, empty_with_stack);
			method->set_length(block.get_length());
			ev->m_method.set_as_object(method);
			events->push_back(ev);
		}
	}
}
} // namespace

place_object_2* place_object_2::read(player* owner, stream* in, int tag_type, int movie_version,
                                     movie_definition_sub* m)
{
	if (tag_type != 4 && tag_type != 26 && tag_type != 70)
		return nullptr;

	bool has_matrix = false;
	bool has_cxform = false;
	bool has_name = false;
	bool has_effect = false;
	bool has_events = false;
	matrix mat;
	cxform cx;
	vq_string name;
	effect eff;
	array<swf_event*> events;
	int place = PLACE;
	uint16_t ratio = 0;
	uint16_t depth = 0;
	uint16_t character_id = 0;
	uint16_t clip_depth = 0;

	if (tag_type == 4)
	{
		character_id = in->read_u16();
		depth = in->read_u16();
		mat.read(in);
		has_matrix = true;
		if (in->get_position() < in->get_tag_end_position())
			cx.read_rgb(in);
		has_cxform = true;
	}
	else
	{
		in->align();
		has_events = in->read_bool();
		const bool has_clip_depth = in->read_bool();
		has_name = in->read_bool();
		const bool has_ratio = in->read_bool();
		has_cxform = in->read_bool();
		has_matrix = in->read_bool();
		const bool has_char = in->read_bool();
		const bool move = in->read_bool();
		bool has_blend_mode = false;
		bool has_filters = false;
		if (tag_type == 70)
		{
			in->read_uint(3); // reserved
			in->read_bool();  // has image
			in->read_bool();  // has class name
			in->read_bool();  // has cache as bitmap
			has_blend_mode = in->read_bool();
			has_filters = in->read_bool();
		}
		depth = in->read_u16();
		if (has_char)
			character_id = in->read_u16();
		if (has_matrix)
			mat.read(in);
		if (has_cxform)
			cx.read_rgba(in);
		if (has_ratio)
			ratio = in->read_u16();
		if (has_name)
			in->read_string(&name);
		if (has_clip_depth)
			clip_depth = in->read_u16();
		if (has_filters)
			read_filter_list(in, eff);
		if (has_blend_mode)
			eff.m_blend_mode = in->read_u8();
		has_effect = has_filters || has_blend_mode;
		if (has_events)
			read_clip_actions(owner, in, movie_version, &events);
		place = has_char && move ? REPLACE : (move ? MOVE : PLACE);
	}

	// one block: the tag, then each part it carries
	size_t size = aligned(sizeof(place_object_2));
	const size_t matrix_at = has_matrix ? size : 0;
	size += has_matrix ? aligned(sizeof(matrix)) : 0;
	const size_t cxform_at = has_cxform ? size : 0;
	size += has_cxform ? aligned(sizeof(cxform)) : 0;
	const size_t name_at = has_name ? size : 0;
	size += has_name ? aligned(sizeof(vq_string)) : 0;
	const size_t effect_at = has_effect ? size : 0;
	size += has_effect ? aligned(sizeof(effect)) : 0;
	const size_t events_at = has_events ? size : 0;
	size += has_events ? aligned(sizeof(array<swf_event*>)) : 0;
	static_assert(sizeof(place_object_2) + sizeof(matrix) + sizeof(cxform) + sizeof(vq_string) + sizeof(effect) +
	                      sizeof(array<swf_event*>) + 5 * 8 <=
	                  255,
	              "part offsets are bytes");

	char* block = static_cast<char*>(SwfAlloc(static_cast<unsigned>(size), swf::SMH_DEFAULT));
	if (!block)
	{
		for (int i = 0; i < events.size(); ++i)
			delete events[i];
		return nullptr;
	}
	place_object_2* tag = new (static_cast<void*>(block)) place_object_2();
	tag->m_tag_type = static_cast<uint16_t>(tag_type);
	tag->m_place_type = static_cast<int8_t>(place);
	tag->m_ratio = ratio;
	tag->m_depth = depth;
	tag->m_character_id = character_id;
	tag->m_clip_depth = clip_depth;
	tag->m_prev_matrix = m->get_depth_matrix(depth);
	tag->m_prev_cxform = m->get_depth_cxform(depth);
	if (has_matrix)
	{
		tag->m_matrix_offset = static_cast<uint8_t>(matrix_at);
		new (block + matrix_at) matrix(mat);
		m->set_depth_matrix(depth, tag->part<matrix>(tag->m_matrix_offset));
	}
	if (has_cxform)
	{
		tag->m_cxform_offset = static_cast<uint8_t>(cxform_at);
		new (block + cxform_at) cxform(cx);
		m->set_depth_cxform(depth, tag->part<cxform>(tag->m_cxform_offset));
	}
	if (has_name)
	{
		tag->m_name_offset = static_cast<uint8_t>(name_at);
		new (block + name_at) vq_string(name);
	}
	if (has_effect)
	{
		tag->m_effect_offset = static_cast<uint8_t>(effect_at);
		new (block + effect_at) effect(eff);
	}
	if (has_events)
	{
		tag->m_event_offset = static_cast<uint8_t>(events_at);
		new (block + events_at) array<swf_event*>(events);
	}
	return tag;
}

place_object_2::~place_object_2()
{
	if (m_name_offset)
		part<vq_string>(m_name_offset)->~vq_string();
	if (m_effect_offset)
		part<effect>(m_effect_offset)->~effect();
	if (m_event_offset)
	{
		array<swf_event*>* events = part<array<swf_event*> >(m_event_offset);
		for (int i = 0; i < events->size(); ++i)
			delete (*events)[i];
		events->~array<swf_event*>();
	}
}

void place_object_2::execute(character* target)
{
	const float ratio = static_cast<float>(m_ratio) / 65535.0f;
	switch (m_place_type)
	{
	case PLACE:
	{
		const vq_string* name = get_name();
		const array<swf_event*>* events = get_event_handlers();
		target->add_display_object(m_character_id, name ? *name : no_name(), events ? *events : no_events(), m_depth,
		                           m_tag_type != 4, get_cxform(), get_matrix(), get_effect(), ratio, m_clip_depth);
		break;
	}
	case MOVE:
		target->move_display_object(m_depth, get_cxform(), get_matrix(), get_effect(), ratio, m_clip_depth);
		break;
	case REPLACE:
	{
		const vq_string* name = get_name();
		target->replace_display_object(m_character_id, name ? *name : no_name(), m_depth, get_cxform(), get_matrix(),
		                               get_effect(), ratio, m_clip_depth);
		break;
	}
	}
}

void place_object_2::execute_state_reverse(character* target, int frame)
{
	switch (m_place_type)
	{
	case MOVE:
	{
		const effect* eff = get_effect();
		target->move_display_object(m_depth, m_prev_cxform ? m_prev_cxform : &cxform::identity,
		                            m_prev_matrix ? m_prev_matrix : &matrix::identity, eff ? eff : &empty_effect(),
		                            static_cast<float>(m_ratio) / 65535.0f, m_clip_depth);
		break;
	}
	case REPLACE:
	{
		execute_tag* previous = target->find_previous_replace_or_add_tag(frame, m_depth, -1);
		if (previous)
			previous->execute_state(target);
		else
			log_error("reverse REPLACE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
		break;
	}
	case PLACE:
		target->remove_display_object(m_depth, m_tag_type == 4 ? m_character_id : -1);
		break;
	}
}

unsigned place_object_2::get_depth_id_of_replace_or_add_tag() const
{
	if (m_place_type == MOVE)
		return static_cast<unsigned>(-1);
	const unsigned id = m_tag_type == 4 ? m_character_id : 0xFFFFu;
	return (static_cast<unsigned>(m_depth) << 16) | id;
}

void remove_object_2::read(stream* in, int tag_type)
{
	if (tag_type == 5)
		m_id = in->read_u16();
	m_depth = in->read_u16();
}

void remove_object_2::execute(character* target) { target->remove_display_object(m_depth, m_id); }

void remove_object_2::execute_state_reverse(character* target, int frame)
{
	execute_tag* previous = target->find_previous_replace_or_add_tag(frame, m_depth, m_id);
	if (previous)
		previous->execute_state(target);
	else
		log_error("reverse REMOVE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
}

void set_background_color::read(stream* in) { m_color.read_rgb(in); }

void set_background_color::execute(character* target)
{
	m_color.a = static_cast<uint8_t>(static_cast<int>(0.5f + target->get_background_alpha() * 255.0f));
	target->set_background_color(m_color);
}

void place_object_2_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	// a tag with no frame to go to must not leave pointers in the depth tables
	if (!m->can_add_frame_tag())
		return;
	place_object_2* tag = place_object_2::read(m->get_player(), in, tag_type, m->get_version(), m);
	if (tag)
		m->add_execute_tag(tag);
}

void remove_object_2_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	if (!m->can_add_frame_tag())
		return;
	remove_object_2* tag = new (swf::SMH_DEFAULT) remove_object_2();
	tag->read(in, tag_type);
	m->add_execute_tag(tag);
}

void set_background_color_loader(stream* in, int tag_type, movie_definition_sub* m)
{
	if (!m->can_add_frame_tag())
		return;
	set_background_color* tag = new (swf::SMH_DEFAULT) set_background_color();
	tag->read(in);
	m->add_execute_tag(tag);
}

void execute_actions(as_environment* env, const array<action_buffer*>& actions)
{
	for (int i = 0; i < actions.size(); ++i)
		actions[i]->execute(env);
}

} // namespace vqswf
