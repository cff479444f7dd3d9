#include "swf/playback/button_character_instance.h"

#include "swf/playback/button_character_definition.h"
#include "swf/playback/sprite_instance.h"

#include <algorithm>

namespace vqswf
{

button_character_instance::button_character_instance(player* owner, button_character_definition* def,
                                                     character* parent, int id)
    : character(owner, parent, id), m_def(def)
{
	const std::vector<button_record>& records = def->get_records();
	for (const button_record& r : records)
	{
		smart_ptr<character> ch;
		// a picture holding this button again would never end
		if (r.m_character_def && can_hold(r.m_character_def.get_ptr()))
		{
			ch = r.m_character_def->create_character_instance(this, r.m_character_id);
			if (ch)
			{
				// the definition keeps the record, so its matrix outlives the picture
				ch->set_matrix_ptr(&r.m_matrix);
				ch->set_cxform_ptr(&r.m_cxform);
				ch->set_depth(r.m_depth);
				if (sprite_instance* clip = cast_to<sprite_instance>(ch.get_ptr()))
					clip->execute_frame_tags(0, false);
			}
		}
		m_record_characters.push_back(ch);
	}
}

button_character_instance::~button_character_instance() {}

character_def* button_character_instance::get_character_def() { return m_def.get_ptr(); }

void button_character_instance::alive_children(array<as_object*>& found)
{
	for (const smart_ptr<character>& ch : m_record_characters)
		if (ch)
			found.push_back(ch.get_ptr());
}

void button_character_instance::advance(float delta_seconds)
{
	do_mouse_drag();
	const std::vector<button_record>& records = m_def->get_records();
	for (size_t i = 0; i < records.size(); ++i)
	{
		const button_record& r = records[i];
		const bool shown = m_mouse_state == UP ? r.m_up : (m_mouse_state == OVER ? r.m_over : r.m_down);
		if (shown && m_record_characters[i])
			m_record_characters[i]->advance(delta_seconds);
	}
}

void button_character_instance::display()
{
	if (!get_visible())
		return;
	const std::vector<button_record>& records = m_def->get_records();
	std::vector<size_t> order;
	for (size_t i = 0; i < records.size(); ++i)
	{
		const button_record& r = records[i];
		const bool shown = m_mouse_state == UP ? r.m_up : (m_mouse_state == OVER ? r.m_over : r.m_down);
		if (shown && m_record_characters[i])
			order.push_back(i);
	}
	std::stable_sort(order.begin(), order.end(),
	                 [&records](size_t a, size_t b) { return records[a].m_depth < records[b].m_depth; });
	for (size_t i : order)
		m_record_characters[i]->display();
	do_display_callback();
}

character* button_character_instance::get_topmost_mouse_entity(float x, float y)
{
	if (!get_visible())
		return nullptr;
	point local;
	get_matrix().transform_by_inverse(&local, point(x, y));
	const std::vector<button_record>& records = m_def->get_records();
	for (size_t i = 0; i < records.size(); ++i)
		if (records[i].m_hit_test && m_record_characters[i] &&
		    m_record_characters[i]->get_topmost_mouse_entity(local.x, local.y))
			return this;
	return nullptr;
}

bool button_character_instance::on_event(const event_id& id)
{
	// the new state, and the condition bit of the change
	int condition = 0;
	switch (id.m_id)
	{
	case event_id::ROLL_OVER:
		m_mouse_state = OVER;
		condition = 0x01;
		break;
	case event_id::RELEASE:
		m_mouse_state = OVER;
		condition = 0x08;
		break;
	case event_id::DRAG_OUT:
		m_mouse_state = OVER;
		condition = 0x10;
		break;
	case event_id::ROLL_OUT:
		m_mouse_state = UP;
		condition = 0x02;
		break;
	case event_id::RELEASE_OUTSIDE:
		m_mouse_state = UP;
		condition = 0x40;
		break;
	case event_id::PRESS:
		m_mouse_state = DOWN;
		condition = 0x04;
		break;
	case event_id::DRAG_OVER:
		m_mouse_state = DOWN;
		condition = 0x20;
		break;
	default:
		return false;
	}
	// the actions run in the button's parent, with its frame actions
	character* parent = get_parent();
	if (parent)
		for (const button_action& a : m_def->get_actions())
			if (a.m_conditions & condition)
				parent->add_action_buffer(const_cast<action_buffer*>(&a.m_actions));
	return true;
}

void button_character_instance::get_bound(rect* bound) { m_def->get_bound(bound); }

} // namespace vqswf
