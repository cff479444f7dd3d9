#ifndef VQSWF_PLAYBACK_SPRITE_INSTANCE_H_INCLUDED
#define VQSWF_PLAYBACK_SPRITE_INSTANCE_H_INCLUDED

#include "swf/base/hash.h"
#include "swf/playback/character.h"
#include "swf/playback/display_list.h"
#include "swf/playback/root.h"

namespace vqswf
{

class movie_definition_sub;
class as_function;
class canvas;

//! A playing movie clip, or a movie's root movie: it runs its definition's
//! frames on itself and holds its children in a display list.
class sprite_instance : public character
{
public:
	sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id);
	~sprite_instance() override;

	bool is(int type) const override { return type == CLASS_SPRITE_INSTANCE || character::is(type); }
	character_def* get_character_def() override;
	movie_definition_sub* get_definition() const { return m_def.get_ptr(); }

	//! One frame step: the registered class and the load event on the first,
	//! dragging, the actions a jump queued, then the next frame (the first
	//! after the last), then the children, then the queued actions.
	void advance(float delta_seconds) override;
	void display() override;
	character* get_topmost_mouse_entity(float x, float y) override;
	bool hit_test(float x, float y, bool shape_flag) override;
	void get_bound(rect* bound) override;
	bool can_handle_mouse_event() override;
	bool on_event(const event_id& id) override;
	bool get_member(const vq_stringi& name, as_value* value) override;
	const member_entry* plain_own_member(const vq_stringi& name) const override;
	void call_frame_actions(const as_value& frame) override;
	//! Also drops the clip's environment and what its locals hold.
	void release_members() override;
	//! The game's call of a script function of the clip; the result as text.
	vq_string call_method(const char* method_name, const as_value* args, int nargs);
	const char* call_method_args(const char* method_name, const char* method_arg_fmt, ...);

	//! Runs a frame's execute tags on this object (state_only: their state form).
	void execute_frame_tags(int frame, bool state_only);
	//! Undoes a frame: its tags' reverse form, last to first.
	void execute_frame_tags_reverse(int frame);
	execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int character_id) override;

	int get_current_frame() const override { return m_current_frame; }
	int get_frame_count() const override;
	//! Moves to a 0-based frame; outside the frames, or the current one, nothing.
	//! The frame's actions run at once outside scripts; a script's jump leaves
	//! them queued for the clip's next action run, ahead of its next frame.
	void goto_frame(int frame) override;
	//! A number n moves to frame n - 1, any other text to the frame of that label.
	void goto_frame(const char* target);
	bool goto_labeled_frame(const char* label) override;
	int get_play_state() const override { return m_play_state; }
	void set_play_state(int state) override { m_play_state = state == STOPPED ? STOPPED : PLAYING; }
	bool get_enabled() const { return m_enabled; }
	void set_enabled(bool enabled) { m_enabled = enabled; }

	// the display list
	void add_display_object(uint16_t character_id, const vq_string& name, const array<swf_event*>& events, int depth,
	                        bool replace_if_depth_is_occupied, const cxform* color_transform, const matrix* mat,
	                        const effect* eff, float ratio, uint16_t clip_depth) override;
	void move_display_object(int depth, const cxform* color_transform, const matrix* mat, const effect* eff,
	                         float ratio, uint16_t clip_depth) override;
	void replace_display_object(uint16_t character_id, const vq_string& name, int depth,
	                            const cxform* color_transform, const matrix* mat, const effect* eff, float ratio,
	                            uint16_t clip_depth) override;
	void remove_display_object(int depth, int character_id) override;
	void remove_display_object(character* child) override;
	void clear_display_objects() override;
	display_list& get_display_list() { return m_display_list; }
	character* get_character_at_depth(int depth) const { return m_display_list.get_character_at_depth(depth); }
	void change_character_depth(character* ch, int depth) { m_display_list.change_character_depth(ch, depth); }
	void swap_characters(character* a, character* b) { m_display_list.swap_characters(a, b); }
	//! One more than the highest depth in use, at least 16384.
	int get_highest_depth() const;

	//! A new empty clip at the depth.
	sprite_instance* add_empty_movieclip(const char* name, int depth);
	//! A new text field of width by height pixels at (x, y) pixels.
	character* create_text_field(const char* name, int depth, int x, int y, int width, int height);
	//! A new instance of the symbol exported under that name, or null.
	character* attach_movie(const char* symbol, const char* name, int depth);
	//! A copy of this clip in its parent at the depth, or null.
	character* clone_display_object(const vq_string& name, int depth) override;
	character* replace_me(movie_definition* movie) override;

	//! The clip's drawing canvas, placed above everything on first use (or
	//! after a clear); the clip keeps its instance.
	canvas* get_canvas();
	character* get_canvas_instance() const { return m_canvas.get_ptr(); }
	void release_canvas() { m_canvas = nullptr; }

	//! Attaches a function to a frame; ignored outside the frames.
	void add_script(int frame, as_function* function);
	as_function* get_script(int frame) const;
	//! Calls the function attached to the frame, with the clip as this.
	void run_frame_script(int frame);

	int get_loaded_bytes() const;
	int get_file_bytes() const;
	void set_fps(float rate);

	as_environment* get_environment() override;
	void add_action_buffer(action_buffer* block) override;
	//! Runs the queued action blocks and empties the queue.
	void do_actions();
	//! What the first display of the clip needs without moving any timeline:
	//! the load event of a clip that never advanced, then the actions its
	//! children's and its own current frames queued.
	void run_first_frame();
	int get_queued_action_count() const { return m_action_list.size(); }

protected:
	//! Also what the clip's environment holds, for both of the collector's walks.
	void held_objects(as_object* cut, array<as_object*>& found) override;
	//! The children: the display list holds them, not the members. They join
	//! the mark's one work list, so a pass takes each clip once and no nesting
	//! deepens the stack.
	void alive_children(array<as_object*>& found) override;

private:
	smart_ptr<character> place(character_def* def, uint16_t character_id, const vq_string& name, int depth,
	                 const cxform* color_transform, const matrix* mat, const effect* eff, float ratio,
	                 uint16_t clip_depth);
	bool frame_is_loaded(int frame) const;
	character_def* find_definition(int character_id) const;
	//! The registered class and the load event, once, before anything else runs.
	void start();
	//! Queues the action tags of a frame (its display state is already there).
	void queue_frame_actions(int frame);
	//! Queues the frame's init actions the first time the frame runs.
	void queue_init_actions(int frame);

	smart_ptr<movie_definition_sub> m_def;
	display_list m_display_list;
	array<action_buffer*> m_action_list;
	hash<int, smart_ptr<as_function> > m_frame_scripts;
	hash<int, bool> m_missing_ids_logged;
	hash<int, bool> m_init_actions_done;
	smart_ptr<character> m_canvas;
	as_environment* m_environment = nullptr;
	int m_current_frame = 0;
	play_state m_play_state = PLAYING;
	bool m_on_first_advance = true;
	bool m_enabled = true;
};

} // namespace vqswf

#endif
