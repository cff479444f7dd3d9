#ifndef VQSWF_PLAYBACK_CHARACTER_H_INCLUDED
#define VQSWF_PLAYBACK_CHARACTER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/render/effect.h"
#include "swf/script/as_object.h"
#include "swf/script/swf_event.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class root;
class character_def;
class execute_tag;
class action_buffer;
class as_environment;
class movie_definition;
struct drag_state;

//! A display object: a script object with a place in a parent's display list.
class character : public as_object
{
public:
	typedef void (*display_callback)(character* object, void* user_ptr);

	//! Per-object data that only some objects need: a matrix, color transform
	//! and effect of their own, user data and a display callback.
	struct custom
	{
		matrix m_matrix;
		cxform m_cxform;
		effect m_effect;
		void* m_user_data = nullptr;
		display_callback m_display_callback = nullptr;
		void* m_display_callback_user_ptr = nullptr;
	};

	character(player* owner, character* parent, int id);
	~character() override;

	bool is(int type) const override { return type == CLASS_CHARACTER || as_object::is(type); }

	int get_id() const { return m_id; }
	//! Null when the parent is gone (the link is then cleared).
	character* get_parent() const;
	void set_parent(character* parent) { m_parent = parent; }
	root* get_root() const override;
	character* get_root_movie() const;

	const vq_string& get_name() const { return m_name; }
	//! A parent finds its children by name: a new name moves the lookup epoch.
	void set_name(const vq_string& name)
	{
		lookup_shape_changed();
		m_name = name;
	}
	uint16_t get_depth() const { return m_depth; }
	void set_depth(int depth) { m_depth = static_cast<uint16_t>(depth); }
	bool get_visible() const { return m_visible != 0; }
	void set_visible(bool visible) { m_visible = visible ? 1 : 0; }
	//! Whether the display list advances the object.
	bool get_active() const { return m_active; }
	void set_active(bool active) { m_active = active; }
	//! Set when a script gives the object a pointer handler.
	bool has_mouse_handler() const { return m_mouse_handler; }
	void set_mouse_handler(bool has) { m_mouse_handler = has; }
	float get_ratio() const { return m_ratio; }
	void set_ratio(float ratio) { m_ratio = ratio; }
	uint16_t get_clip_depth() const { return m_clip_depth; }
	void set_clip_depth(int depth) { m_clip_depth = static_cast<uint16_t>(depth); }
	const effect* get_effect() const { return m_effect; }
	void set_effect_ptr(const effect* e) { m_effect = e; }
	//! The clip events of the tag that placed the object (kept by the tag).
	void set_event_handlers(const array<swf_event*>* events) { m_events = events; }
	const array<swf_event*>* get_event_handlers() const { return m_events; }

	//! The matrix: the placing tag's until the object has one of its own.
	const matrix& get_matrix() const { return *m_matrix; }
	void set_matrix_ptr(const matrix* m);
	//! Gives the object its own matrix (in its custom record).
	void set_matrix(const matrix& m);
	bool has_own_matrix() const { return m_custom && m_matrix == &m_custom->m_matrix; }
	const cxform& get_cxform() const { return *m_cxform; }
	bool has_own_cxform() const { return m_custom && m_cxform == &m_custom->m_cxform; }
	void set_cxform_ptr(const cxform* c);
	//! Gives the object its own color transform (in its custom record).
	void set_cxform(const cxform& c);
	bool get_matrix_changed() const { return m_matrix_changed; }

	//! Own matrix combined with the parents'.
	matrix get_world_matrix() const;
	cxform get_world_cxform() const;
	//! Recompute the cached world matrix and colour transform when their
	//! own parts changed.
	virtual void update_world_matrix();
	virtual void update_world_cxform();
	//! Pixels a twip of the object covers on the screen.
	virtual float get_pixel_scale() const;

	//! Made when first asked for, with identity values.
	custom* get_custom();
	bool has_custom() const { return m_custom != nullptr; }
	void set_display_callback(display_callback callback, void* user_ptr);
	void do_display_callback();

	//! Moves a dragged object to the mouse.
	void do_mouse_drag();

	// standard display-object properties by name ("_x", "_alpha"...) first
	bool get_member(const vq_stringi& name, as_value* value) override;
	//! Whether a name can be one of the standard names get_member answers
	//! itself (0-31, "." and ".."): all begin with '_', '.', or one of t, h,
	//! b, m, w in either case. Other names go straight to the members.
	static bool may_be_standard_name(const vq_stringi& name)
	{
		const char first = name.c_str()[0];
		const char folded = static_cast<char>(first | 0x20);
		return first == '_' || first == '.' || folded == 't' || folded == 'h' || folded == 'b' || folded == 'm' ||
		       folded == 'w';
	}
	//! The own member entry get_member answers a plain name with, when it
	//! answers from the member table without running a script (see
	//! as_object::plain_own_entry); null when it may answer otherwise. A class
	//! that overrides get_member keeps this in step with it.
	virtual const member_entry* plain_own_member(const vq_stringi& name) const { return nullptr; }
	bool set_member(const vq_stringi& name, const as_value& value) override;
	//! The standard property of that id (0 "_x" to 21 "_ymouse"); false for
	//! one the object does not answer.
	virtual bool get_standard_property(int id, as_value* value);
	virtual bool set_standard_property(int id, const as_value& value);

	virtual void display() {}
	void advance(float delta_seconds) override {}
	//! The topmost object under the point (twips of the parent) that takes
	//! pointer events, or null.
	virtual character* get_topmost_mouse_entity(float x, float y) { return nullptr; }
	//! Whether the point (stage twips) lies on the object's shapes, or with
	//! shape_flag false inside its world bounds.
	virtual bool hit_test(float x, float y, bool shape_flag = true);
	//! Whether the world bounds of the two objects overlap.
	bool hit_test(character* other);
	//! The bounds in the object's own twips; empty (all 0) when it has none.
	virtual void get_bound(rect* bound);
	virtual character_def* get_character_def() { return nullptr; }
	//! Whether pointer events go to the object.
	virtual bool can_handle_mouse_event() { return false; }
	//! Handles an event; true when the object had a handler for it.
	bool on_event(const event_id& id) override { return false; }
	//! Display objects are reached through the display list: marks the
	//! object and what it holds.
	void alive() override { this_alive(); }

	// the timeline, for objects that have one
	virtual void goto_frame(int frame) {}
	virtual bool goto_labeled_frame(const char* label) { return false; }
	virtual int get_current_frame() const { return 0; }
	virtual int get_frame_count() const { return 1; }
	virtual void set_play_state(int state) {}
	virtual int get_play_state() const { return 0; }
	as_environment* get_environment() override { return nullptr; }
	virtual void add_action_buffer(action_buffer* block) {}
	//! Runs a frame's actions without going there: a number n names frame
	//! n - 1, a text a label, or a number read from the text the index itself.
	virtual void call_frame_actions(const as_value& frame) {}
	virtual character* clone_display_object(const vq_string& name, int depth) { return nullptr; }
	virtual void remove_display_object(character* child) {}
	virtual void clear_display_objects() {}
	//! Replaces the object by an instance of the movie; null here.
	virtual character* replace_me(movie_definition* movie) { return nullptr; }
	//! Whether an instance of def may be made inside this object: not when def
	//! is the definition of this object or of one of its parents (a clip
	//! holding itself), nor below a chain of kMaxNesting objects.
	bool can_hold(character_def* def) const;
	static const int kMaxNesting = 64;
	//! Display objects alive in the process. Past kMaxLiveCharacters no more are
	//! made from definitions (can_hold answers false): a movie of a few bytes can
	//! nest clips that each place the next many times over, asking for more
	//! objects than memory holds.
	static int live_count();
	static constexpr int kMaxLiveCharacters = 1 << 16;

	//! The definition the object's movie exports under the name, or null.
	character_def* find_exported_resource(const vq_string& name);

	// The display list of a timeline. Null parts leave a property as it is (a
	// new object gets the identity); the pointers are kept, not copied.
	virtual void add_display_object(uint16_t character_id, const vq_string& name, const array<swf_event*>& events,
	                                int depth, bool replace_if_depth_is_occupied, const cxform* color_transform,
	                                const matrix* mat, const effect* eff, float ratio, uint16_t clip_depth)
	{
	}
	virtual void move_display_object(int depth, const cxform* color_transform, const matrix* mat, const effect* eff,
	                                 float ratio, uint16_t clip_depth)
	{
	}
	virtual void replace_display_object(uint16_t character_id, const vq_string& name, int depth,
	                                    const cxform* color_transform, const matrix* mat, const effect* eff,
	                                    float ratio, uint16_t clip_depth)
	{
	}
	virtual void remove_display_object(int depth, int character_id) {}
	//! The latest place or replace tag at depth in the frames before frame.
	virtual execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int character_id) { return nullptr; }
	//! The root's background; without a root nothing happens.
	virtual void set_background_color(const rgba& color);
	virtual float get_background_alpha();

protected:
	int m_id;
	mutable weak_ptr<character> m_parent;
	weak_ptr<root> m_root;
	vq_string m_name;
	const matrix* m_matrix = &matrix::identity;
	const cxform* m_cxform = &cxform::identity;
	const effect* m_effect = nullptr;
	const array<swf_event*>* m_events = nullptr;
	matrix m_world_matrix;
	cxform m_world_cxform;
	custom* m_custom = nullptr;
	float m_ratio = 0;
	uint16_t m_depth = 0;
	uint16_t m_clip_depth = 0;
	uint8_t m_visible = 1;
	bool m_active = true;
	bool m_mouse_handler = false;
	bool m_matrix_changed = true;
	bool m_cxform_changed = true;
};

} // namespace vqswf

#endif
