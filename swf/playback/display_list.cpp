#include "swf/playback/display_list.h"

#include "swf/base/lookup_epoch.h"
#include "swf/base/vq_string.h"
#include "swf/playback/character.h"
#include "swf/playback/sprite_instance.h"

#include <algorithm>
#include <cstring>

namespace vqswf
{

display_list::display_list() {}

display_list::~display_list() {}

character* display_list::get_character(int index) const
{
	return index >= 0 && index < size() ? m_entries[index].m_character.get_ptr() : nullptr;
}

int display_list::find_depth(int depth) const
{
	// a timeline places and moves its objects in depth order, often asking for
	// one twice, and a rewind undoes them in reverse: the last slot found and its
	// neighbours are tried first. Live
	// objects never share a depth (add takes the place of the one there), so a
	// hit there is the one the search finds.
	for (int k = -1; k < 2; ++k)
	{
		const int hint = m_depth_hint + k;
		if (hint < 0)
			continue;
		if (hint < size() && !m_entries[hint].m_removed && m_entries[hint].m_character->get_depth() == depth)
		{
			m_depth_hint = hint;
			return hint;
		}
	}
	for (int i = 0; i < size(); ++i)
		if (!m_entries[i].m_removed && m_entries[i].m_character->get_depth() == depth)
		{
			m_depth_hint = i;
			return i;
		}
	return -1;
}

character* display_list::get_character_at_depth(int depth) const
{
	const int i = find_depth(depth);
	return i >= 0 ? m_entries[i].m_character.get_ptr() : nullptr;
}

character* display_list::get_character_by_name(const char* name) const
{
	// names folded byte for byte are equal only at equal lengths: most entries (the unnamed among
	// them) are passed on their length alone
	const int length = static_cast<int>(std::strlen(name));
	for (const entry& e : m_entries)
	{
		const vq_string& own = e.m_character->get_name();
		if (!e.m_removed && own.size() == length && vq_string::stricmp(own.c_str(), name) == 0)
			return e.m_character.get_ptr();
	}
	return nullptr;
}

void display_list::insert_sorted(character* ch)
{
	lookup_shape_changed();
	entry e;
	e.m_character = ch;
	std::vector<entry>::iterator at = m_entries.begin();
	while (at != m_entries.end() && at->m_character->get_depth() <= ch->get_depth())
		++at;
	m_entries.insert(at, e);
}

void display_list::erase_at(int index)
{
	lookup_shape_changed();
	// an object out of the list has no depth
	m_entries[index].m_character->set_depth(0);
	if (m_advancing > 0)
	{
		// the walk holds its own references; the slot goes when it ends
		m_entries[index].m_removed = true;
		return;
	}
	m_entries.erase(m_entries.begin() + index);
}

void display_list::add(character* ch)
{
	if (!ch)
		return;
	const int at = find_depth(ch->get_depth());
	if (at >= 0 && m_entries[at].m_character == ch)
		return;
	if (at >= 0)
		erase_at(at);
	insert_sorted(ch);
}

void display_list::replace(character* ch) { add(ch); }

void display_list::remove(int depth, int id)
{
	const int at = find_depth(depth);
	if (at < 0)
		return;
	if (id != -1 && m_entries[at].m_character->get_id() != id)
		return;
	erase_at(at);
}

void display_list::remove(character* ch)
{
	for (int i = 0; i < size(); ++i)
		if (!m_entries[i].m_removed && m_entries[i].m_character == ch)
		{
			erase_at(i);
			return;
		}
}

void display_list::clear()
{
	lookup_shape_changed();
	for (entry& e : m_entries)
		if (!e.m_removed)
			e.m_character->set_depth(0);
	if (m_advancing > 0)
	{
		for (entry& e : m_entries)
			e.m_removed = true;
		return;
	}
	m_entries.clear();
}

void display_list::change_character_depth(character* ch, int depth)
{
	if (!ch || ch->get_depth() == depth)
		return;
	int from = -1;
	for (int i = 0; i < size(); ++i)
		if (!m_entries[i].m_removed && m_entries[i].m_character == ch)
			from = i;
	if (from < 0)
		return;
	smart_ptr<character> keep = ch;
	character* other = get_character_at_depth(depth);
	if (other)
	{
		swap_characters(ch, other);
		return;
	}
	erase_at(from);
	ch->set_depth(depth);
	insert_sorted(ch);
}

void display_list::swap_characters(character* a, character* b)
{
	if (!a || !b || a == b)
		return;
	int ia = -1;
	int ib = -1;
	for (int i = 0; i < size(); ++i)
	{
		if (m_entries[i].m_removed)
			continue;
		if (m_entries[i].m_character == a)
			ia = i;
		if (m_entries[i].m_character == b)
			ib = i;
	}
	if (ia < 0 || ib < 0)
		return;
	const uint16_t depth_a = a->get_depth();
	a->set_depth(b->get_depth());
	b->set_depth(depth_a);
	lookup_shape_changed();
	std::swap(m_entries[ia].m_character, m_entries[ib].m_character);
}

int display_list::get_highest_depth() const
{
	int highest = -1;
	for (const entry& e : m_entries)
		if (!e.m_removed && e.m_character->get_depth() > highest)
			highest = e.m_character->get_depth();
	return highest;
}

void display_list::purge_removed()
{
	m_entries.erase(
	    std::remove_if(m_entries.begin(), m_entries.end(), [](const entry& e) { return e.m_removed; }),
	    m_entries.end());
}

template <typename Visit> void display_list::walk_active(Visit visit)
{
	// a copy: objects may be added or removed by what the walk runs
	std::vector<smart_ptr<character> > walk;
	std::vector<size_t> slot;
	walk.reserve(m_entries.size());
	slot.reserve(m_entries.size());
	for (size_t i = 0; i < m_entries.size(); ++i)
		if (!m_entries[i].m_removed)
		{
			walk.push_back(m_entries[i].m_character);
			slot.push_back(i);
		}
	++m_advancing;
	for (size_t k = 0; k < walk.size(); ++k)
	{
		const smart_ptr<character>& ch = walk[k];
		// the slot it had is checked first: a list the walk left alone is not
		// searched once per object
		bool still_here = slot[k] < m_entries.size() && m_entries[slot[k]].m_character == ch &&
		                  !m_entries[slot[k]].m_removed;
		for (size_t i = 0; !still_here && i < m_entries.size(); ++i)
			if (m_entries[i].m_character == ch && !m_entries[i].m_removed)
				still_here = true;
		if (still_here && ch->get_active())
			visit(ch.get_ptr());
	}
	if (--m_advancing == 0)
		purge_removed();
}

void display_list::advance(float delta_seconds)
{
	walk_active([delta_seconds](character* ch) { ch->advance(delta_seconds); });
}

void display_list::run_first_frames()
{
	walk_active([](character* ch) {
		if (sprite_instance* clip = cast_to<sprite_instance>(ch))
			clip->run_first_frame();
	});
}

void display_list::display()
{
	for (size_t i = 0; i < m_entries.size(); ++i)
	{
		// a copy of the reference: a display callback may change the list
		smart_ptr<character> ch = m_entries[i].m_character;
		if (m_entries[i].m_removed || !ch->get_visible() || ch->get_clip_depth() != 0)
			continue;
		ch->display();
	}
}

character* display_list::get_topmost_mouse_entity(float x, float y) const
{
	for (int i = size() - 1; i >= 0; --i)
	{
		const entry& e = m_entries[i];
		if (e.m_removed || !e.m_character->get_visible())
			continue;
		if (character* hit = e.m_character->get_topmost_mouse_entity(x, y))
			return hit;
	}
	return nullptr;
}

} // namespace vqswf
