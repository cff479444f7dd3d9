#ifndef VQSWF_PLAYBACK_DISPLAY_LIST_H_INCLUDED
#define VQSWF_PLAYBACK_DISPLAY_LIST_H_INCLUDED

#include "swf/base/ref_counted.h"

#include <vector>

namespace vqswf
{

class character;

//! The children of a clip in depth order, one a depth. Objects removed while
//! the list advances stay in place, hidden from lookups, until the walk ends.
class display_list
{
public:
	display_list();
	~display_list();

	int size() const { return static_cast<int>(m_entries.size()); }
	//! The object at an index in depth order (removed ones included).
	character* get_character(int index) const;
	character* get_character_at_depth(int depth) const;
	//! The child with that name (without letter case), or null.
	character* get_character_by_name(const char* name) const;

	//! Puts the object at its depth, replacing what is there.
	void add(character* ch);
	//! Puts ch in place of the object at its depth (or adds it).
	void replace(character* ch);
	//! Removes the object at the depth when id is -1 or its id.
	void remove(int depth, int id);
	void remove(character* ch);
	void clear();

	//! Moves the object to the depth; an object already there takes its old depth.
	void change_character_depth(character* ch, int depth);
	//! Exchanges the depths of the two objects.
	void swap_characters(character* a, character* b);
	//! The highest depth in use, or -1.
	int get_highest_depth() const;

	//! Advances the active objects, in depth order.
	void advance(float delta_seconds);
	//! Runs the first frame of the active clips, in depth order (see
	//! sprite_instance::run_first_frame).
	void run_first_frames();
	//! Draws the visible objects, deepest last; masks are not drawn.
	void display();
	//! The topmost object under the point (twips of the clip) that takes pointer events.
	character* get_topmost_mouse_entity(float x, float y) const;

private:
	struct entry
	{
		smart_ptr<character> m_character;
		bool m_removed = false;
	};
	int find_depth(int depth) const;
	void erase_at(int index);
	void insert_sorted(character* ch);
	void purge_removed();
	//! Calls visit on each active object still present when its turn comes.
	template <typename Visit> void walk_active(Visit visit);

	std::vector<entry> m_entries;
	int m_advancing = 0;
	//! Where find_depth looks first.
	mutable int m_depth_hint = 0;
};

} // namespace vqswf

#endif
