#include "swf/text/edit_text_character.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/utf8.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_textformat.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/bitmap_loaders.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/effect.h"
#include "swf/render/texture_cache.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"
#include "swf/text/font.h"
#include "swf/text/html_reader.h"

#include <cmath>
#include <cstring>

namespace vqswf
{

namespace
{
const float kGutter = 80.0f;
const int kMaxMissingGlyphLogs = 10;
int s_missing_glyph_logs = 0;

// A float size to 8 bits: negatives and NaN count as 0.
uint8_t to_u8(float v)
{
	if (!(v > 0.0f))
		return 0;
	if (v >= 4294967295.0f)
		return 0xFF;
	return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFF);
}

float max0(float v) { return v > 0.0f ? v : 0.0f; }

int clamp_int(double v)
{
	if (!(v == v))
		return 0;
	if (v >= 2147483647.0)
		return 2147483647;
	if (v <= -2147483648.0)
		return -2147483647 - 1;
	return static_cast<int>(v);
}

rgba color_of(int n) { return rgba((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF, 255); }
} // namespace

void erase_byte(vq_string& text, int index)
{
	const int length = text.size();
	if (index < 0 || index >= length)
		return;
	char* buffer = text.get_buffer();
	std::memmove(buffer + index, buffer + index + 1, static_cast<size_t>(length - index));
	text.resize(length - 1);
	text.invalidate_hashes();
}

edit_text_character::edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id)
    : character(owner, parent, id), m_def(def)
{
	vq_string var;
	m_variable_has_path = as_environment::parse_path(def->m_variable_name, &m_variable_path, &var);
	m_variable = vq_stringi(m_variable_has_path ? var : def->m_variable_name);
	m_variable.get_hashi();
	m_color = def->m_color;
	m_text_height = def->m_text_height;
	m_font = def->m_font;
	m_alignment = edit_text_character_def::alignment_of(def->m_alignment);
	m_left_margin = def->m_left_margin;
	m_right_margin = def->m_right_margin;
	m_indent = def->m_indent;
	m_leading = def->m_leading;
	if (def->m_default_text != m_text)
	{
		m_text = def->m_default_text;
		if (def->m_max_length > 0 && m_text.size() > def->m_max_length)
			m_text.resize(def->m_max_length);
		format_text(false);
	}
	const vq_string t = to_string();
	set_text_value(t, false);
	set_active(def->m_variable_name.size() > 0);
}

edit_text_character::~edit_text_character()
{
	m_font = nullptr;
	m_text_glyph_records.resize(0);
}

root* edit_text_character::get_root() const
{
	character* parent = get_parent();
	return parent ? parent->get_root() : nullptr;
}

as_object* edit_text_character::find_variable_target()
{
	as_object* target = get_parent();
	if (m_variable_has_path)
		target = target ? target->find_target(as_value(m_variable_path)) : nullptr;
	return target;
}

void edit_text_character::set_text(const vq_string& text, bool html)
{
	if (text == m_text)
		return;
	m_text = text;
	if (m_def->m_max_length > 0 && m_text.size() > m_def->m_max_length)
		m_text.resize(m_def->m_max_length);
	format_text(html);
}

void edit_text_character::set_text_value(const vq_string& text, bool html)
{
	// the variable gets the whole text even when the field keeps less
	const vq_string whole = text;
	set_text(whole, html);
	if (m_def->m_variable_name.size() == 0)
		return;
	as_object* target = find_variable_target();
	if (!target)
		return;
	target->set_member(m_variable, as_value(whole));
	// the fields beside this one bound to the same variable show the text as it was set: read back
	// from the variable, text set as markup would show its tags
	character* parent = get_parent();
	if (!parent || !parent->is(CLASS_SPRITE_INSTANCE))
		return;
	const display_list& siblings = static_cast<sprite_instance*>(parent)->get_display_list();
	for (int i = 0; i < siblings.size(); ++i)
	{
		character* ch = siblings.get_character(i);
		if (ch == this || !ch || !ch->is(CLASS_EDIT_TEXT_CHARACTER))
			continue;
		edit_text_character* field = static_cast<edit_text_character*>(ch);
		if (vq_string::stricmp(field->m_def->m_variable_name.c_str(), m_def->m_variable_name.c_str()) == 0)
			field->set_text(whole, html);
	}
}

const char* edit_text_character::to_string()
{
	if (m_def->m_variable_name.size() > 0)
	{
		as_value value;
		as_object* target = find_variable_target();
		if (target && target->get_member(m_variable, &value) && value.to_object() != this)
		{
			const vq_string& text = value.to_vq_string();
			if (text != m_text)
				set_text(text, false);
		}
	}
	return m_text.c_str();
}

void edit_text_character::advance(float delta_seconds) { to_string(); }

bool edit_text_character::get_member(const vq_stringi& name, as_value* value)
{
	const int id = get_standard_member(name);
	bool handled = true;
	switch (id)
	{
	case 22: // text
	case 23: // htmlText
		value->set_vq_string(m_text);
		break;
	case 24:
		value->set_double((m_text_bounds.x_max - m_text_bounds.x_min) / 20.0);
		break;
	case 25:
		value->set_double((m_text_bounds.y_max - m_text_bounds.y_min) / 20.0);
		break;
	case 26:
		value->set_int(m_color.r * 65536 + m_color.g * 256 + m_color.b);
		break;
	case 27:
		value->set_bool(m_def->m_border);
		break;
	case 28:
		value->set_bool(m_def->m_multiline);
		break;
	case 29:
		value->set_bool(m_def->m_word_wrap);
		break;
	case 30:
		value->set_string(m_def->m_readonly ? "dynamic" : "input");
		break;
	case 31:
		value->set_int(m_background_color.r * 65536 + m_background_color.g * 256 + m_background_color.b);
		break;
	default:
		handled = false;
	}
	if (get_builtin(6, name, value))
		return true;
	if (handled)
	{
		// a value a script stored under the name is what it reads back
		as_value stored;
		if (as_object::get_member(name, &stored))
			*value = stored;
		return true;
	}
	return character::get_member(name, value);
}

bool edit_text_character::set_member(const vq_stringi& name, const as_value& value)
{
	switch (get_standard_member(name))
	{
	case 22:
		set_text_value(value.to_vq_string(), false);
		break;
	case 23:
		set_text_value(value.to_vq_string(), true);
		break;
	case 26:
		m_color = color_of(clamp_int(value.to_number()));
		format_text(false);
		break;
	case 27:
		m_def->m_border = value.to_bool();
		format_text(false);
		break;
	case 28:
		m_def->m_multiline = value.to_bool();
		format_text(false);
		break;
	case 29:
		m_def->m_word_wrap = value.to_bool();
		format_text(false);
		break;
	case 30:
	{
		const char* type = value.to_string();
		if (vq_string::stricmp(type, "input") == 0)
			m_def->m_readonly = false;
		else if (vq_string::stricmp(type, "dynamic") == 0)
			m_def->m_readonly = true;
		break;
	}
	case 31:
		m_background_color = color_of(clamp_int(value.to_number()));
		break;
	default:
		break;
	}
	return character::set_member(name, value);
}

character* edit_text_character::get_topmost_mouse_entity(float x, float y)
{
	if (!get_visible())
		return nullptr;
	point local;
	get_matrix().transform_by_inverse(&local, point(x, y));
	const rect& box = m_def->m_rect;
	if (local.x >= box.x_min && local.x <= box.x_max && local.y >= box.y_min && local.y <= box.y_max)
		return this;
	return nullptr;
}

bool edit_text_character::hit_test(float x, float y, bool shape_flag) { return get_topmost_mouse_entity(x, y) != nullptr; }

void edit_text_character::reset_bounding_box(float x, float y)
{
	m_text_bounds.x_min = m_text_bounds.x_max = x;
	m_text_bounds.y_min = m_text_bounds.y_max = y;
}

void edit_text_character::call_focus_handler(const char* name)
{
	as_value handler;
	player* p = get_player();
	if (!p || !get_member(vq_stringi(name), &handler) || !handler.to_function())
		return;
	as_environment env(p);
	env.push(as_value());
	call_method(handler, &env, as_value(this), 1, env.get_stack_size() - 1);
	env.drop(1);
}

bool edit_text_character::on_event(const event_id& id)
{
	if (m_def->m_readonly)
		return false;
	switch (id.m_id)
	{
	case event_id::SETFOCUS:
	{
		// a field without a live parent has no root to take the focus in
		root* r = get_root();
		if (!r)
			return false;
		r->set_active_entity(this);
		if (m_has_focus)
			return true;
		call_focus_handler("onSetFocus");
		r->get_key_listener().add(this);
		m_has_focus = true;
		m_cursor = m_text.size();
		format_text(false);
		return true;
	}
	case event_id::KILLFOCUS:
	{
		if (!m_has_focus)
			return true;
		root* r = get_root();
		if (!r)
			return false;
		call_focus_handler("onKillFocus");
		m_has_focus = false;
		r->get_key_listener().remove(this);
		format_text(false);
		return true;
	}
	case event_id::KEY_PRESS:
	{
		vq_string text = m_text;
		const int length = text.size();
		if (m_cursor > length)
			m_cursor = length;
		if (m_cursor < 0)
			m_cursor = 0;
		switch (id.m_key_code)
		{
		case TEXT_KEY_BACKSPACE:
			if (m_cursor >= 1)
			{
				erase_byte(text, m_cursor - 1);
				--m_cursor;
				set_text_value(text, false);
			}
			break;
		case TEXT_KEY_PGDN:
		case TEXT_KEY_END:
		case TEXT_KEY_DOWN:
			m_cursor = length;
			format_text(false);
			break;
		case TEXT_KEY_PGUP:
		case TEXT_KEY_HOME:
		case TEXT_KEY_UP:
			m_cursor = 0;
			format_text(false);
			break;
		case TEXT_KEY_LEFT:
			if (m_cursor > 0)
				--m_cursor;
			format_text(false);
			break;
		case TEXT_KEY_RIGHT:
			if (m_cursor < length)
				++m_cursor;
			format_text(false);
			break;
		case TEXT_KEY_DELETEKEY:
			if (m_cursor < length)
			{
				erase_byte(text, m_cursor);
				set_text_value(text, false);
			}
			break;
		default:
		{
			text.resize(length + 1);
			char* buffer = text.get_buffer();
			std::memmove(buffer + m_cursor + 1, buffer + m_cursor, static_cast<size_t>(length - m_cursor));
			buffer[m_cursor] = static_cast<char>(id.m_key_code);
			text.invalidate_hashes();
			++m_cursor;
			set_text_value(text, false);
			break;
		}
		}
		return false;
	}
	default:
		return false;
	}
}

void edit_text_character::reset_format(as_object* format)
{
	as_value v;
	if (format->get_member("leftMargin", &v))
		m_left_margin = static_cast<float>(clamp_twips(v.to_number() * 20.0, static_cast<int>(m_left_margin)));
	if (format->get_member("indent", &v))
		m_indent = static_cast<float>(clamp_twips(v.to_number() * 20.0, static_cast<int>(m_indent)));
	if (format->get_member("rightMargin", &v))
		m_right_margin = static_cast<float>(clamp_twips(v.to_number() * 20.0, static_cast<int>(m_right_margin)));
	if (format->get_member("leading", &v))
		m_leading = static_cast<float>(clamp_twips(v.to_number() * 20.0, static_cast<int>(m_leading)));
	if (format->get_member("color", &v))
		m_color = color_of(clamp_int(v.to_number()));
	if (format->get_member("size", &v))
		m_text_height = static_cast<float>(clamp_twips(v.to_number() * 20.0, static_cast<int>(m_text_height)));
	if (format->get_member("align", &v))
	{
		const vq_string& a = v.to_vq_string();
		if (a == "left")
			m_alignment = edit_text_character_def::ALIGN_LEFT;
		else if (a == "center")
			m_alignment = edit_text_character_def::ALIGN_CENTER;
		else if (a == "right")
			m_alignment = edit_text_character_def::ALIGN_RIGHT;
		else if (a == "justify")
			m_alignment = edit_text_character_def::ALIGN_JUSTIFY;
	}
	// a field without a font compares with an empty name, not bold, not italic
	vq_string name = m_font ? m_font->get_name() : vq_string("");
	bool bold = m_font ? m_font->is_bold() : false;
	bool italic = m_font ? m_font->is_italic() : false;
	const vq_string current = name;
	const bool current_bold = bold;
	const bool current_italic = italic;
	if (format->get_member("font", &v))
		name = v.to_vq_string();
	if (format->get_member("bold", &v))
		bold = v.to_bool();
	if (format->get_member("italic", &v))
		italic = v.to_bool();
	if (!(italic == current_italic && bold == current_bold && name == current))
	{
		character_def* exported = find_exported_resource(name);
		if (exported && exported->is(CLASS_FONT))
			m_font = static_cast<font*>(exported);
		else
			m_font = new (swf::SMH_DEFAULT) font(get_player());
		m_font->set_bold(bold);
		m_font->set_italic(italic);
		m_font->set_name(name);
	}
	format_text(false);
}

void edit_text_character::format_text(bool html)
{
	m_render_cache.invalidate();
	m_text_glyph_records.resize(0);
	m_text_bounds = rect();
	m_pen_x = m_pen_y = 0;
	m_line_start_record = 0;
	m_break_record = 0;
	m_break_glyph = -1;
	if (!m_font)
		return;
	if (html)
	{
		html_reader reader;
		reader.parse(this);
	}
	else
	{
		text_attributes a;
		a.m_font = m_font;
		a.size = clamp_int(m_text_height);
		a.color = m_color;
		append_text(m_text, a, false);
	}
	align_line(m_alignment, m_line_start_record, m_pen_x);
	if (!m_def->m_multiline && m_text_glyph_records.size() > 1)
	{
		float m = 0;
		for (int i = 0; i < m_text_glyph_records.size(); ++i)
			if (m_text_glyph_records[i].style.has_y_offset && m_text_glyph_records[i].style.y_offset > m)
				m = m_text_glyph_records[i].style.y_offset;
		const text_style& first = m_text_glyph_records[0].style;
		const float d = first.y_offset - 0.5f * first.text_height - 0.5f * m;
		for (int i = 0; i < m_text_glyph_records.size(); ++i)
			if (m_text_glyph_records[i].style.has_y_offset)
				m_text_glyph_records[i].style.y_offset += d;
	}
}

void edit_text_character::align_line(edit_text_character_def::alignment align, int first_record, float x_end)
{
	if (align == edit_text_character_def::ALIGN_LEFT)
		return;
	const float e = (m_def->m_rect.x_max - m_def->m_rect.x_min) - m_right_margin - x_end - kGutter;
	float shift = 0;
	if (align == edit_text_character_def::ALIGN_CENTER)
		shift = e * 0.5f;
	else if (align == edit_text_character_def::ALIGN_RIGHT)
		shift = e;
	for (int i = first_record < 0 ? 0 : first_record; i < m_text_glyph_records.size(); ++i)
		if (m_text_glyph_records[i].style.has_x_offset)
			m_text_glyph_records[i].style.x_offset += shift;
	m_caret_x += shift;
}

void edit_text_character::start_record(text_glyph_record* rec, float baseline)
{
	// the line's baseline is the lowest that any of its runs needs
	const int count = m_text_glyph_records.size();
	if (count == 0)
	{
		rec->style.y_offset = baseline;
		return;
	}
	rec->style = m_text_glyph_records[count - 1].style;
	const float old = rec->style.y_offset;
	if (baseline <= old)
		return;
	for (int i = count - 1; i >= 0 && m_text_glyph_records[i].style.y_offset == old; --i)
		m_text_glyph_records[i].style.y_offset = baseline;
	rec->style.y_offset = baseline;
}

void edit_text_character::append_text(const vq_string& text, text_attributes& a, bool html)
{
	font* f = a.m_font.get_ptr();
	if (!f)
		return;
	const float z = static_cast<float>(a.size);
	float s = z / 1024.0f;
	if (f->has_zone_records())
		s /= 20.0f;
	// no usable em (a face of 0 units, a bitmap font without a scale base):
	// lines are as high as the text
	float line_height = z * (f->get_height() / f->get_units_per_em());
	if (!std::isfinite(line_height) || line_height == 0.0f)
		line_height = z;
	const float b = m_pen_y + z + (f->get_leading() - f->get_descent()) * s;

	text_glyph_record rec;
	start_record(&rec, b);
	const float line_start = max0(m_left_margin + m_indent);
	const float x0 = line_start + m_pen_x;
	rec.style.x_offset = x0;
	rec.style.m_font = f;
	rec.style.color = a.color;
	rec.style.underline = a.underline;
	rec.style.has_x_offset = rec.style.has_y_offset = true;
	rec.style.font_by_id = true;
	rec.style.text_height = z;
	const float line_advance = m_leading + f->get_leading() * s;
	m_caret_x = x0;
	m_caret_y = rec.style.y_offset;
	float x = x0;
	float y = rec.style.y_offset;
	const float y0 = y;
	int previous = -1;
	int placed = 0;
	const int pixel_size = static_cast<int>(z / 20.0f);
	const float width_limit = (m_def->m_rect.x_max - m_def->m_rect.x_min) - m_right_margin - kGutter;

	auto new_line = [&](float start_x) {
		rec.glyphs.resize(0);
		rec.style.m_font = f;
		rec.style.color = a.color;
		rec.style.underline = a.underline;
		rec.style.has_x_offset = rec.style.has_y_offset = true;
		rec.style.font_by_id = true;
		y += line_height + line_advance;
		x = start_x;
		rec.style.y_offset = y;
		rec.style.x_offset = x;
		rec.style.text_height = z;
	};

	auto place = [&](uint16_t code, float multiplier, int c) {
		glyph g;
		if (!f->get_glyph(&g, code, pixel_size) && s_missing_glyph_logs < kMaxMissingGlyphLogs)
		{
			++s_missing_glyph_logs;
			log_error("edit_text_character::display() -- missing glyph for char %d -- make sure character shapes "
			          "for font %s are being exported into your SWF file!\n",
			          code, f->get_name().c_str());
		}
		g.code = code;
		g.fontsize = pixel_size;
		g.advance = g.advance * s * multiplier;
		rec.glyphs.push_back(g);
		const float next = x + g.advance;
		if (next < width_limit)
		{
			x = next;
		}
		else
		{
			m_text_glyph_records.push_back(rec);
			const int ended = m_text_glyph_records.size() - 1;
			text_glyph_record& l = m_text_glyph_records[ended];
			float w = next;
			new_line(m_left_margin);
			if (m_break_glyph != -1)
			{
				if (m_break_record >= 0 && m_break_record < m_text_glyph_records.size() && m_break_glyph >= 0 &&
				    m_break_glyph < m_text_glyph_records[m_break_record].glyphs.size())
					w -= m_text_glyph_records[m_break_record].glyphs[m_break_glyph].advance;
				const bool same = m_break_record == ended;
				const int from = same ? m_break_glyph + 1 : 0;
				for (int i = from; i < l.glyphs.size(); ++i)
				{
					rec.glyphs.push_back(l.glyphs[i]);
					w -= l.glyphs[i].advance;
					x += l.glyphs[i].advance;
				}
				int keep = same ? m_break_glyph : 0;
				if (keep > l.glyphs.size())
					keep = l.glyphs.size();
				l.glyphs.resize(keep);
			}
			else if (l.glyphs.size() > 0)
			{
				rec.glyphs.push_back(l.glyphs.back());
				w -= l.glyphs.back().advance;
				x += l.glyphs.back().advance;
				l.glyphs.pop_back();
			}
			align_line(m_alignment, m_line_start_record, w);
			m_line_start_record = m_break_record = m_text_glyph_records.size();
			m_break_glyph = -1;
		}
		if (placed < m_cursor)
		{
			m_caret_x = x;
			m_caret_y = y;
		}
		const float yb = y + f->get_descent() * s;
		if (x < m_text_bounds.x_min)
			m_text_bounds.x_min = x;
		if (x > m_text_bounds.x_max)
			m_text_bounds.x_max = x;
		if (yb < m_text_bounds.y_min)
			m_text_bounds.y_min = yb;
		if (yb > m_text_bounds.y_max)
			m_text_bounds.y_max = yb;
		++placed;
		previous = c;
	};

	const char* cursor = text.c_str();
	for (;;)
	{
		const int c = static_cast<int>(decode_next_unicode_character(&cursor));
		if (c == 0)
			break;
		x += f->get_kerning_adjustment(previous, c) * s;
		if (c == 13 || c == 10)
		{
			m_text_glyph_records.push_back(rec);
			align_line(m_alignment, m_line_start_record, x);
			m_line_start_record = m_break_record = m_text_glyph_records.size();
			m_break_glyph = -1;
			new_line(line_start);
			continue;
		}
		if (c == 8)
		{
			if (rec.glyphs.size() > 0)
			{
				x -= rec.glyphs.back().advance;
				rec.glyphs.back().advance = 0;
			}
			continue;
		}
		if (c == 17 || c == 32)
		{
			m_break_glyph = rec.glyphs.size();
			m_break_record = m_text_glyph_records.size();
			place(32, c == 17 ? 0.0f : 1.0f, c);
			continue;
		}
		if (c == 160)
		{
			place(32, 1.0f, c);
			continue;
		}
		if (c == 38 && html && std::strncmp(cursor, "nbsp;", 5) == 0)
		{
			cursor += 5;
			place(32, 1.0f, c);
			continue;
		}
		place(static_cast<uint16_t>(c), 1.0f, c);
	}
	m_caret_x += f->get_leading() * s;
	m_caret_y -= z + (f->get_leading() - f->get_descent()) * s;
	m_text_glyph_records.push_back(rec);
	m_pen_x += x - x0;
	m_pen_y += y - y0;
}

void edit_text_character::append_image(const vq_string& name, int width, int height)
{
	smart_ptr<bitmap_info> bitmap;
	character_def* exported = find_exported_resource(name);
	if (exported && exported->is(CLASS_BITMAP_CHARACTER))
	{
		bitmap = static_cast<bitmap_character_def*>(exported)->get_bitmap_info();
	}
	else if (texture_loader_callback loader = get_texture_loader_callback())
	{
		ruv::video::ITexture* texture = loader(name.c_str(), width, height);
		if (!texture || !s_render_handler)
			return;
		bitmap = s_render_handler->create_bitmap_info_texture(texture);
	}
	if (!bitmap)
		return;
	if (width < 1)
		width = bitmap->get_width();
	if (height < 1)
		height = bitmap->get_height();
	glyph g;
	g.kind = 2;
	g.glyph_index = -1;
	g.advance = static_cast<float>(width) * 20.0f;
	g.image = bitmap;
	g.bounds.x_max = static_cast<float>(width) * 20.0f;
	g.bounds.y_max = static_cast<float>(height) * 20.0f;
	g.fontsize = 1024;
	g.code = 65535;

	const float b = m_pen_y + static_cast<float>(height) * 20.0f;
	text_glyph_record rec;
	start_record(&rec, b);
	rec.style.x_offset = max0(m_left_margin + m_indent) + m_pen_x;
	rec.style.m_font = nullptr;
	rec.style.font_by_id = false;
	rec.style.color = rgba(255, 255, 255, 255);
	rec.style.text_height = 1024.0f;
	rec.style.underline = false;
	rec.style.has_x_offset = rec.style.has_y_offset = true;
	rec.glyphs.push_back(g);
	m_text_glyph_records.push_back(rec);
	m_pen_x += static_cast<float>(width) * 20.0f;
}

void edit_text_character::display()
{
	render_handler* rh = s_render_handler;
	if (root* r = get_root())
		if (r->buffer_text(this))
			return;
	if (!rh || !get_player())
		return;
	if (m_def->m_border)
	{
		const matrix world = get_world_matrix();
		const rect& box = m_def->m_rect;
		rh->set_matrix(world);
		rh->fill_style_color(0, m_background_color);
		const float strip[8] = {box.x_min, box.y_min, box.x_max, box.y_min, box.x_min, box.y_max, box.x_max, box.y_max};
		rh->draw_mesh_strip(strip, 4);
		rh->line_style_color(rgba(0, 0, 0, 255));
		rh->line_style_width(0);
		const float outline[10] = {box.x_min, box.y_min, box.x_max, box.y_min, box.x_max,
		                           box.y_max, box.x_min, box.y_max, box.x_min, box.y_min};
		rh->draw_line_strip(outline, 5);
	}
	player* p = get_player();
	bool draw_passes = true;
	bool recording = false;
	if (p->get_use_render_cache())
	{
		if (m_render_cache.is_valid(this))
		{
			rh->draw(&m_render_cache);
			draw_passes = false;
		}
		else
		{
			rh->set_render_cache(&m_render_cache);
			recording = true;
		}
	}
	if (draw_passes)
	{
		movie_definition_sub* def = m_def->m_root_def;
		const array<filter>* filters = nullptr;
		if (!filter_engine::s_instance)
		{
			const character* ch = this;
			while (ch)
			{
				const effect* e = ch->get_effect();
				if (e && e->m_filters.size() > 0)
				{
					filters = &e->m_filters;
					break;
				}
				ch = ch->get_parent();
			}
		}
		bool blurred = false;
		if (filters)
		{
			for (int i = filters->size() - 1; i >= 0; --i)
			{
				const filter& fl = (*filters)[i];
				matrix m;
				if (fl.m_id == filter::DROP_SHADOW)
				{
					const int bx = clamp_int(fl.m_blur_x);
					const int by = clamp_int(fl.m_blur_y);
					rgba c = fl.m_color;
					const double dx = (static_cast<double>(fl.m_distance) * std::cos(fl.m_angle) - bx) * 20.0;
					const double dy = (static_cast<double>(fl.m_distance) * std::sin(fl.m_angle) - by) * 20.0;
					m.concatenate_translation(static_cast<float>(dx), static_cast<float>(dy));
					display_glyph_records(&m, this, m_text_glyph_records, def, &c, 0, to_u8(static_cast<float>(bx)),
					                      to_u8(static_cast<float>(by)));
				}
				else if (fl.m_id == filter::BLUR)
				{
					const uint8_t bx = to_u8(fl.m_blur_x);
					const uint8_t by = to_u8(fl.m_blur_y);
					if (bx == 0 && by == 0)
						continue;
					m.concatenate_translation(-bx * 20.0f, -by * 20.0f);
					display_glyph_records(&m, this, m_text_glyph_records, def, nullptr, 0, bx, by);
					blurred = true;
				}
				else if (fl.m_id == filter::GLOW)
				{
					rgba c = fl.m_color;
					int alpha = clamp_int(c.a * (fl.m_strength / 10.0));
					if (alpha > 254)
						alpha = 255;
					if (alpha <= 0)
						continue;
					c.a = static_cast<uint8_t>(alpha);
					m.concatenate_translation(static_cast<float>(clamp_int(fl.m_blur_x)) * -20.0f,
					                          static_cast<float>(clamp_int(fl.m_blur_y)) * -20.0f);
					const float size = fl.m_blur_x > fl.m_blur_y ? fl.m_blur_x : fl.m_blur_y;
					display_glyph_records(&m, this, m_text_glyph_records, def, &c, to_u8(size), 0, 0);
				}
			}
		}
		if (!blurred && m_text_glyph_records.size() > 0)
			display_glyph_records(nullptr, this, m_text_glyph_records, def, nullptr, 0, 0, 0);
	}
	if (recording)
		rh->set_render_cache(nullptr);
	if (m_has_focus)
		show_cursor();
	if (has_custom() && get_custom()->m_display_callback)
		do_display_callback();
}

void edit_text_character::show_cursor()
{
	render_handler* rh = s_render_handler;
	if (!rh)
		return;
	rh->set_matrix(get_world_matrix());
	rh->line_style_color(rgba(255, 0, 0, 255));
	rh->line_style_width(40);
	const float caret[4] = {m_caret_x, m_caret_y, m_caret_x, m_caret_y + m_text_height};
	rh->draw_line_strip(caret, 2);
}

void as_global_textfield_ctor(const fn_call& fn)
{
	player* p = fn.get_player();
	if (!p || !fn.result)
		return;
	smart_ptr<edit_text_character_def> def = new (swf::SMH_DEFAULT) edit_text_character_def(p, 0, 0);
	smart_ptr<edit_text_character> field = new (swf::SMH_DEFAULT) edit_text_character(p, nullptr, def.get_ptr(), 0);
	fn.result->set_as_object(field.get_ptr());
}

void set_textformat(const fn_call& fn)
{
	if (!fn.this_ptr || !fn.this_ptr->is(CLASS_EDIT_TEXT_CHARACTER) || fn.nargs != 1)
		return;
	as_object* format = fn.arg(0).to_object();
	if (!format || !format->is(CLASS_AS_TEXTFORMAT))
		return;
	static_cast<edit_text_character*>(fn.this_ptr)->reset_format(format);
}

void get_textformat(const fn_call& fn)
{
	// only a text field has a format to give
	if (!fn.this_ptr || !fn.this_ptr->is(CLASS_EDIT_TEXT_CHARACTER) || !fn.result)
		return;
	edit_text_character* field = static_cast<edit_text_character*>(fn.this_ptr);
	as_global_textformat_ctor(fn);
	as_object* format = fn.result->to_object();
	if (!format)
		return;
	format->set_member("leftMargin", as_value(field->m_left_margin / 20.0));
	format->set_member("indent", as_value(field->m_indent / 20.0));
	format->set_member("rightMargin", as_value(field->m_right_margin / 20.0));
	format->set_member("leading", as_value(field->m_leading / 20.0));
	const rgba& c = field->m_color;
	const uint32_t argb = (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
	                      (static_cast<uint32_t>(c.g) << 8) | c.b;
	format->set_member("color", as_value(static_cast<int>(static_cast<int32_t>(argb))));
	format->set_member("size", as_value(field->m_text_height / 20.0));
	static const char* const kAlign[] = {"left", "right", "center", "justify"};
	if (field->m_alignment >= 0 && field->m_alignment <= 3)
		format->set_member("align", as_value(kAlign[field->m_alignment]));
	// a field without a font leaves the font members unset
	if (field->m_font)
	{
		format->set_member("font", as_value(field->m_font->get_name()));
		format->set_member("bold", as_value(field->m_font->is_bold()));
		format->set_member("italic", as_value(field->m_font->is_italic()));
	}
}

void edit_text_init_builtins()
{
	add_builtin(6, "setTextFormat", as_value(set_textformat));
	add_builtin(6, "getTextFormat", as_value(get_textformat));
}

} // namespace vqswf
