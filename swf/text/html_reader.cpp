#include "swf/text/html_reader.h"

#include "swf/base/SwfMemory.h"
#include "swf/text/font.h"

#include <cstdlib>
#include <cstring>

namespace vqswf
{

namespace
{
const int64_t kMaxTwips = 65535;

// strtol base 10, kept where products with sizes stay inside 64 bits
int64_t read_decimal(const char* text)
{
	const long long v = std::strtoll(text, nullptr, 10);
	const long long cap = 1000000000000LL;
	return static_cast<int64_t>(v > cap ? cap : (v < -cap ? -cap : v));
}

vq_string slice(const char* text, int length) { return vq_string(text, length); }

int64_t clamp64(int64_t v) { return v < 0 ? 0 : (v > kMaxTwips ? kMaxTwips : v); }

int hex_digit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 0;
}
} // namespace

int clamp_twips(double twips, int current)
{
	if (twips != twips)
		return current;
	if (twips <= 0)
		return 0;
	if (twips >= static_cast<double>(kMaxTwips))
		return static_cast<int>(kMaxTwips);
	return static_cast<int>(twips);
}

html_reader::~html_reader() { m_stack.resize(0); }

bool html_reader::parse_tag(stringi_hash<vq_string>& attributes, const char* tag)
{
	if (tag[0] == '/')
		return false;
	const char* space = std::strchr(tag, ' ');
	const char* end = space ? space : std::strchr(tag, '/');
	vq_string name;
	if (end)
		name = slice(tag, static_cast<int>(end - tag));
	else
		name = tag;
	attributes.set(vq_stringi("name"), name);

	const char* eq = std::strchr(tag, '=');
	while (eq)
	{
		const char* start = eq;
		while (start > tag && start[-1] != ' ')
			--start;
		vq_string attr;
		attr = slice(start, static_cast<int>(eq - start));
		const char* dq = std::strchr(eq, '"');
		const char* sq = std::strchr(eq, '\'');
		const char* open = dq && sq ? (dq < sq ? dq : sq) : (dq ? dq : sq);
		if (!open)
			return false;
		const char* close = std::strchr(open + 1, *open);
		if (!close)
			return false;
		vq_string value;
		value = slice(open + 1, static_cast<int>(close - open - 1));
		attributes.set(vq_stringi(attr.c_str()), value);
		eq = std::strchr(close, '=');
	}
	return true;
}

void html_reader::parse(edit_text_character* field)
{
	const vq_string& text = field->get_text();
	if (text.size() == 0)
		return;
	edit_text_character::text_attributes base;
	base.m_font = field->m_font;
	base.size = static_cast<int>(field->m_text_height);
	base.color = field->m_color;
	m_stack.push_back(base);
	int paragraphs = 0;
	// the text is read from a copy: laying out can change the field
	const vq_string copy = text;
	const char* p = copy.c_str();
	const char* end = p + copy.size();
	while (p < end)
	{
		if (*p != '<')
		{
			const char* next = std::strchr(p, '<');
			const char* stop = next ? next : end;
			vq_string run;
			run = slice(p, static_cast<int>(stop - p));
			edit_text_character::text_attributes top = m_stack.back();
			field->append_text(run, top, true);
			if (!next)
				return;
			p = next;
			continue;
		}
		const char* close = std::strchr(p, '>');
		if (!close || p + 1 >= end)
			return;
		if (p[1] == '/')
		{
			if (m_stack.size() > 1)
				m_stack.pop_back();
		}
		else
		{
			opening_tag(field, p + 1, static_cast<int>(close - p - 1), &paragraphs);
		}
		p = close + 1;
	}
}

void html_reader::opening_tag(edit_text_character* field, const char* tag, int length, int* paragraphs)
{
	// the tag is read whole, however long
	vq_string tag_text;
	tag_text = slice(tag, length);
	stringi_hash<vq_string> attributes;
	parse_tag(attributes, tag_text.c_str());
	edit_text_character::text_attributes work = m_stack.back();
	vq_string name;
	if (!attributes.get(vq_stringi("name"), &name))
		return;
	vq_string value;
	if (name == "p")
	{
		if (*paragraphs > 0)
		{
			edit_text_character::text_attributes top = m_stack.back();
			field->append_text(vq_string("\n"), top, true);
		}
		++*paragraphs;
	}
	else if (name == "font")
	{
		if (attributes.get(vq_stringi("face"), &value))
		{
			smart_ptr<font> f = new (swf::SMH_DEFAULT) font(field->get_player());
			f->copy_from(work.m_font.get_ptr());
			f->set_name(value);
			work.m_font = f;
		}
		if (attributes.get(vq_stringi("color"), &value) && value.size() > 0)
		{
			uint32_t n = 0;
			if (value[0] == '#')
			{
				const int digits = value.size() - 1;
				for (int i = 0; i < digits && i < 8; ++i)
					n |= static_cast<uint32_t>(hex_digit(value[value.size() - 1 - i])) << (4 * i);
			}
			else
			{
				n = static_cast<uint32_t>(read_decimal(value.c_str()));
			}
			work.color = rgba((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF, 255);
		}
		if (attributes.get(vq_stringi("size"), &value))
		{
			// sizes are computed in 64 bits and kept to 0 .. 65535 twips
			const int64_t top = m_stack.back().size;
			if (std::strchr(value.c_str(), '%'))
			{
				erase_byte(value, value.size() - 1);
				work.size = static_cast<int>(clamp64(top * read_decimal(value.c_str()) / 100));
			}
			else if (value[0] == '+')
			{
				work.size = static_cast<int>(clamp64(top + read_decimal(value.c_str() + 1) * 20));
			}
			else if (value[0] == '-')
			{
				work.size = static_cast<int>(clamp64(top - read_decimal(value.c_str() + 1) * 20));
			}
			else
			{
				const int64_t n = read_decimal(value.c_str());
				if (n > 0)
					work.size = static_cast<int>(clamp64(n * 20));
			}
		}
		m_stack.push_back(work);
	}
	else if (name == "b" || name == "i")
	{
		smart_ptr<font> f = new (swf::SMH_DEFAULT) font(field->get_player());
		f->copy_from(work.m_font.get_ptr());
		if (name == "b")
			f->set_bold(true);
		else
			f->set_italic(true);
		work.m_font = f;
		m_stack.push_back(work);
	}
	else if (name == "u")
	{
		work.underline = true;
		m_stack.push_back(work);
	}
	else if (name == "img")
	{
		vq_string src;
		attributes.get(vq_stringi("src"), &src);
		int width = 0;
		int height = 0;
		if (attributes.get(vq_stringi("width"), &value))
			width = static_cast<int>(clamp64(read_decimal(value.c_str())));
		if (attributes.get(vq_stringi("height"), &value))
			height = static_cast<int>(clamp64(read_decimal(value.c_str())));
		field->append_image(src, width, height);
	}
}

void removeHTML(vq_string& text)
{
	const char* s = text.c_str();
	const char* closing = std::strstr(s, "</");
	if (!closing)
		return;
	const char* gt = closing;
	while (gt > s && gt[-1] != '>')
		--gt;
	if (gt == s)
		return;
	// kept whole, however long
	vq_string kept;
	kept = slice(gt, static_cast<int>(closing - gt));
	text = kept;
}

} // namespace vqswf
