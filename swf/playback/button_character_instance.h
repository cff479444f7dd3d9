#ifndef VQSWF_PLAYBACK_BUTTON_CHARACTER_INSTANCE_H_INCLUDED
#define VQSWF_PLAYBACK_BUTTON_CHARACTER_INSTANCE_H_INCLUDED

#include "swf/playback/character.h"

#include <vector>

namespace vqswf
{

class button_character_definition;

//! A playing button: it shows the pictures of its state (up, over or down),
//! which pointer events change, and takes the pointer where its hit pictures lie.
class button_character_instance : public character
{
public:
	enum mouse_state
	{
		UP,
		OVER,
		DOWN
	};

	button_character_instance(player* owner, button_character_definition* def, character* parent, int id);
	~button_character_instance() override;

	character_def* get_character_def() override;
	void advance(float delta_seconds) override;
	void display() override;
	character* get_topmost_mouse_entity(float x, float y) override;
	bool can_handle_mouse_event() override { return true; }
	bool on_event(const event_id& id) override;
	void get_bound(rect* bound) override;

	mouse_state get_mouse_state() const { return m_mouse_state; }

protected:
	//! The pictures of every state, shown or not: the records hold them, not the
	//! members, and a clip among them would lose its script's links at a pass.
	void alive_children(array<as_object*>& found) override;

private:
	smart_ptr<button_character_definition> m_def;
	// one instance a record, in record order (null where the record has no definition)
	std::vector<smart_ptr<character> > m_record_characters;
	mouse_state m_mouse_state = UP;
};

} // namespace vqswf

#endif
