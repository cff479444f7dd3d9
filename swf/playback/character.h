#ifndef VQSWF_PLAYBACK_CHARACTER_H_INCLUDED
#define VQSWF_PLAYBACK_CHARACTER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/render/effect.h"
#include "swf/script/as_object.h"
#include "swf/types/vqswf_types.h"

#include <cstdint>

namespace vqswf
{

class root;
class character_def;
class execute_tag;
struct swf_event;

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

	bool is(int type) const override { return type == 1 || as_object::is(type); }

	int get_id() const { return m_id; }
	//! Null when the parent is gone (the link is then cleared).
	character* get_parent() const { return m_parent.get_ptr(); }
	root* get_root() const;
	character* get_root_movie() const;

	bool get_visible() const { return m_visible; }
	void set_visible(bool visible) { m_visible = visible; }

	//! The matrix: the placing tag's until the object has one of its own.
	const matrix& get_matrix() const { return *m_matrix; }
	void set_matrix_ptr(const matrix* m);
	//! Gives the object its own matrix (in its custom record).
	void set_matrix(const matrix& m);
	const cxform& get_cxform() const { return *m_cxform; }
	void set_cxform_ptr(const cxform* c) { m_cxform = c ? c : &cxform::identity; }
	bool get_matrix_changed() const { return m_matrix_changed; }

	//! Own matrix combined with the parents'.
	matrix get_world_matrix() const;
	cxform get_world_cxform() const;
	//! Recomputes the cached world matrix when the matrix changed.
	void update_world_matrix();

	//! Made when first asked for, with identity values.
	custom* get_custom();
	bool has_custom() const { return m_custom != nullptr; }
	void set_display_callback(display_callback callback, void* user_ptr);
	void do_display_callback();

	//! Moves a dragged object to the mouse.
	void do_mouse_drag();

	virtual void display() {}
	virtual void advance(float delta_seconds) {}
	virtual character* get_topmost_mouse_entity(float x, float y) { return nullptr; }
	virtual bool hit_test(float x, float y) { return false; }
	virtual character_def* get_character_def() { return nullptr; }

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
	weak_ptr<character> m_parent;
	weak_ptr<root> m_root;
	const matrix* m_matrix = &matrix::identity;
	const cxform* m_cxform = &cxform::identity;
	matrix m_world_matrix;
	custom* m_custom = nullptr;
	bool m_visible = true;
	bool m_matrix_changed = true;
};

} // namespace vqswf

#endif
