#ifndef VQSWF_PLAYBACK_BUTTON_CHARACTER_DEFINITION_H_INCLUDED
#define VQSWF_PLAYBACK_BUTTON_CHARACTER_DEFINITION_H_INCLUDED

#include "swf/movie/character_def.h"
#include "swf/script/action_buffer.h"
#include "swf/types/vqswf_types.h"

#include <vector>

namespace vqswf
{

class movie_definition_sub;

//! One picture of a button: the definition shown in some of its states.
struct button_record
{
	bool m_hit_test = false;
	bool m_down = false;
	bool m_over = false;
	bool m_up = false;
	int m_character_id = 0;
	smart_ptr<character_def> m_character_def;
	int m_depth = 0;
	matrix m_matrix;
	cxform m_cxform;
};

//! The actions a button runs on the state changes its condition bits name.
struct button_action
{
	//! The state changes, in the bits of a DefineButton2 condition: 0x01 idle to over,
	//! 0x02 over to idle, 0x04 press, 0x08 release, 0x10 drag out, 0x20 drag over,
	//! 0x40 release outside, 0x80 idle to down, 0x100 down to idle; key codes above.
	int m_conditions = 0;
	action_buffer m_actions;

	//! Reads one block from the stream.
	void read(stream* in, int conditions);
};

//! A button of DefineButton 1 and 2: its pictures for the up, over, down and
//! hit states, and its actions. Sounds are not kept.
class button_character_definition : public character_def
{
public:
	explicit button_character_definition(player* owner);
	~button_character_definition() override;

	character* create_character_instance(character* parent, int id) override;
	void get_bound(rect* bound) override;

	//! The body of DefineButton or DefineButton2, or of DefineButtonSound
	//! after its id.
	void read(stream* in, int tag_type, movie_definition_sub* m);

	const std::vector<button_record>& get_records() const { return m_records; }
	const std::vector<button_action>& get_actions() const { return m_actions; }
	//! Times read has been called with each kind of tag.
	int get_button_reads() const { return m_button_reads; }
	int get_sound_reads() const { return m_sound_reads; }

private:
	void read_actions(stream* in, int tag_type);

	std::vector<button_record> m_records;
	std::vector<button_action> m_actions;
	int m_button_reads = 0;
	int m_sound_reads = 0;
};

} // namespace vqswf

#endif
