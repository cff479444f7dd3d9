#ifndef VQSWF_MOVIE_EXECUTE_TAGS_H_INCLUDED
#define VQSWF_MOVIE_EXECUTE_TAGS_H_INCLUDED

#include "swf/base/array.h"
#include "swf/script/execute_tag.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class player;
class stream;
class movie_definition_sub;
class vq_string;
class action_buffer;
class as_environment;
struct effect;
struct swf_event;

//! PlaceObject 1 to 3: places, moves or replaces an object at a depth. One
//! block holds the tag and only the parts it carries; display objects keep
//! pointers to its matrix, color transform and effect.
class place_object_2 : public execute_tag
{
public:
	enum place_type
	{
		PLACE = 0,
		MOVE = 1,
		REPLACE = 2
	};

	//! Reads a tag body into a new tag (null for another tag type) and points
	//! m's depth tables at its matrix and color transform.
	static place_object_2* read(player* owner, stream* in, int tag_type, int movie_version, movie_definition_sub* m);
	~place_object_2() override;

	void execute(character* target) override;
	void execute_state(character* target) override { execute(target); }
	void execute_state_reverse(character* target, int frame) override;
	unsigned get_depth_id_of_replace_or_add_tag() const override;
	int get_depth() const override { return m_depth; }
	bool is_place_tag() const override { return true; }

	place_type get_place_type() const { return static_cast<place_type>(m_place_type); }
	int get_tag_type() const { return m_tag_type; }
	int get_character_id() const { return m_character_id; }
	int get_ratio() const { return m_ratio; }
	int get_clip_depth() const { return m_clip_depth; }
	// the optional parts, null when absent
	const matrix* get_matrix() const { return part<matrix>(m_matrix_offset); }
	const cxform* get_cxform() const { return part<cxform>(m_cxform_offset); }
	const vq_string* get_name() const { return part<vq_string>(m_name_offset); }
	const effect* get_effect() const { return part<effect>(m_effect_offset); }
	const array<swf_event*>* get_event_handlers() const { return part<array<swf_event*> >(m_event_offset); }
	const matrix* get_prev_matrix() const { return m_prev_matrix; }
	const cxform* get_prev_cxform() const { return m_prev_cxform; }

private:
	place_object_2() {}
	template <class T>
	T* part(uint8_t offset) const
	{
		return offset ? reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<place_object_2*>(this)) + offset)
		              : nullptr;
	}

	uint8_t m_name_offset = 0;
	uint8_t m_cxform_offset = 0;
	uint8_t m_matrix_offset = 0;
	uint8_t m_effect_offset = 0;
	uint8_t m_event_offset = 0;
	int8_t m_place_type = PLACE;
	uint16_t m_ratio = 0;
	uint16_t m_depth = 0;
	uint16_t m_character_id = 0;
	uint16_t m_clip_depth = 0;
	uint16_t m_tag_type = 0;
	cxform* m_prev_cxform = nullptr;
	matrix* m_prev_matrix = nullptr;
};

//! RemoveObject and RemoveObject2: removes the object at a depth.
class remove_object_2 : public execute_tag
{
public:
	void read(stream* in, int tag_type);
	void execute(character* target) override;
	void execute_state(character* target) override { execute(target); }
	void execute_state_reverse(character* target, int frame) override;
	bool is_remove_tag() const override { return true; }

	int m_depth = 0;
	//! -1: whatever is at the depth.
	int m_id = -1;
};

//! SetBackgroundColor.
class set_background_color : public execute_tag
{
public:
	void read(stream* in);
	void execute(character* target) override;
	void execute_state(character* target) override { execute(target); }

	rgba m_color;
};

void place_object_2_loader(stream* in, int tag_type, movie_definition_sub* m);
void remove_object_2_loader(stream* in, int tag_type, movie_definition_sub* m);
void set_background_color_loader(stream* in, int tag_type, movie_definition_sub* m);

//! Runs the blocks in list order.
void execute_actions(as_environment* env, const array<action_buffer*>& actions);

} // namespace vqswf

#endif
