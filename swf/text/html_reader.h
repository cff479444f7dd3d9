#ifndef VQSWF_TEXT_HTML_READER_H_INCLUDED
#define VQSWF_TEXT_HTML_READER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/vq_string.h"
#include "swf/text/edit_text_character.h"

namespace vqswf
{

//! Lays out a field's text as the HTML subset: p, font (face, color, size),
//! b, i, u and img; runs go to append_text with the style on top of a stack
//! that tags push and closing tags pop.
class html_reader
{
public:
	html_reader() {}
	~html_reader();
	html_reader(const html_reader&) = delete;
	html_reader& operator=(const html_reader&) = delete;

	void parse(edit_text_character* field);
	//! The tag's name under "name" and its quoted attributes; false for a
	//! closing tag or a value without its quotes.
	static bool parse_tag(stringi_hash<vq_string>& attributes, const char* tag);

private:
	void opening_tag(edit_text_character* field, const char* tag, int length, int* paragraphs);

	array<edit_text_character::text_attributes> m_stack;
};

//! Keeps only the characters just before the first closing tag (after the
//! last ">" in front of it); a text without "</" stays as it is.
void removeHTML(vq_string& text);

//! A TextFormat or HTML size in twips: a number clamped to 0 .. 65535
//! twips; NaN keeps current.
int clamp_twips(double twips, int current);

} // namespace vqswf

#endif
