#ifndef VQSWF_TEXT_EDIT_TEXT_CHARACTER_H_INCLUDED
#define VQSWF_TEXT_EDIT_TEXT_CHARACTER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/vq_string.h"
#include "swf/playback/character.h"
#include "swf/render/render_handler.h"
#include "swf/text/edit_text_character_def.h"
#include "swf/text/text_character_def.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

struct fn_call;
class font;

//! Key codes the editing acts on (the Key object's constants).
enum text_key_code
{
	TEXT_KEY_BACKSPACE = 8,
	TEXT_KEY_PGDN = 33,
	TEXT_KEY_PGUP = 34,
	TEXT_KEY_END = 35,
	TEXT_KEY_HOME = 36,
	TEXT_KEY_LEFT = 37,
	TEXT_KEY_UP = 38,
	TEXT_KEY_RIGHT = 39,
	TEXT_KEY_DOWN = 40,
	TEXT_KEY_DELETEKEY = 46
};

//! A text field: its text laid out into glyph records, its format, the bound
//! variable, the focus with an editing cursor, and its script members.
class edit_text_character : public character
{
public:
	//! The style of one run of text.
	struct text_attributes
	{
		smart_ptr<font> m_font;
		int size = 0;
		rgba color;
		bool underline = false;
	};

	edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id);
	~edit_text_character() override;

	bool is(int type) const override { return type == CLASS_EDIT_TEXT_CHARACTER || character::is(type); }
	const char* to_string() override;
	bool get_member(const vq_stringi& name, as_value* value) override;
	bool set_member(const vq_stringi& name, const as_value& value) override;
	bool on_event(const event_id& id) override;
	void advance(float delta_seconds) override;
	character* get_topmost_mouse_entity(float x, float y) override;
	bool hit_test(float x, float y, bool shape_flag = true) override;
	bool can_handle_mouse_event() override { return !m_def->m_readonly; }
	character_def* get_character_def() override { return m_def.get_ptr(); }
	root* get_root() const override;
	void display() override;
	void get_bound(rect* bound) override { *bound = m_def->m_rect; }

	//! New text (re-laid when it differs) and the bound variable written.
	void set_text_value(const vq_string& text, bool html);
	//! The same text change without writing the variable.
	void set_text(const vq_string& text, bool html);
	//! Applies the members of a TextFormat object that it has.
	void reset_format(as_object* format);
	const vq_string& get_var_name() const { return m_def->m_variable_name; }
	void reset_bounding_box(float x, float y);
	//! Marks the recorded draw calls stale (matrix or colour changed).
	void invalidate_render_cache() { m_render_cache.invalidate(); }
	void update_world_matrix() override
	{
		character::update_world_matrix();
		invalidate_render_cache();
	}
	void update_world_cxform() override
	{
		character::update_world_cxform();
		invalidate_render_cache();
	}

	// layout
	void format_text(bool html);
	void append_text(const vq_string& text, text_attributes& attributes, bool html);
	void append_image(const vq_string& name, int width, int height);
	void align_line(edit_text_character_def::alignment align, int first_record, float x_end);
	void show_cursor();

	edit_text_character_def* get_def() const { return m_def.get_ptr(); }
	const vq_string& get_text() const { return m_text; }
	array<text_glyph_record>& get_records() { return m_text_glyph_records; }
	const rect& get_text_bounds() const { return m_text_bounds; }
	bool has_focus() const { return m_has_focus; }

	// the format of this field
	rgba m_color;
	float m_text_height = 240.0f;
	smart_ptr<font> m_font;
	edit_text_character_def::alignment m_alignment = edit_text_character_def::ALIGN_LEFT;
	float m_left_margin = 0;
	float m_right_margin = 0;
	float m_indent = 0;
	float m_leading = 0;
	rgba m_background_color = rgba(255, 255, 255, 255);
	int m_cursor = 0;
	float m_caret_x = 0;
	float m_caret_y = 0;

private:
	// the bound variable's target object (its member m_variable); null when it leads nowhere
	as_object* find_variable_target();
	void call_focus_handler(const char* name);
	// A new record in the last one's style on a baseline at least as low,
	// moving the current line's earlier records down to it.
	void start_record(text_glyph_record* rec, float baseline);

	smart_ptr<edit_text_character_def> m_def;
	array<text_glyph_record> m_text_glyph_records;
	render_cache m_render_cache;
	rect m_text_bounds;
	vq_string m_text;
	// the bound variable's path and member, parsed once: a field reads its variable every frame
	vq_stringi m_variable;
	vq_string m_variable_path;
	bool m_variable_has_path = false;
	bool m_has_focus = false;
	float m_pen_x = 0;
	float m_pen_y = 0;
	int m_line_start_record = 0;
	int m_break_record = 0;
	int m_break_glyph = -1;
};

//! Removes the byte at index (the closing zero moves too) and unsets the hash.
void erase_byte(vq_string& text, int index);

//! The TextField constructor: a field with an empty box and a font of its own.
void as_global_textfield_ctor(const fn_call& fn);
//! TextField.setTextFormat and TextField.getTextFormat.
void set_textformat(const fn_call& fn);
void get_textformat(const fn_call& fn);
//! Enters the two TextField methods in the text field method table.
void edit_text_init_builtins();

} // namespace vqswf

#endif
