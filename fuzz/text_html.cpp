// Reads the input as the HTML text of a text field (a DejaVu Sans device
// font through FreeType), laid out and drawn through a handler that reads
// everything, and as a text reduced by removeHTML.
#include "fuzz/TextFuzzCommon.h"
#include "swf/base/vqswf_log.h"
#include "swf/playback/player.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/font.h"
#include "swf/text/glyph_provider.h"
#include "swf/text/html_reader.h"

#include <cstdint>
#include <string>

using namespace vqswf;

namespace
{
void quiet(bool, const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 1 << 16)
		return 0;
	register_log_callback(quiet);
	static kvfuzz::ReadingRenderHandler s_handler;
	set_render_handler(&s_handler);
	register_fontfile_callback(kvfuzz::dejavuFor);

	vq_string text;
	text.resize(static_cast<int>(size));
	for (size_t i = 0; i < size; ++i)
		text.get_buffer()[i] = data[i] ? static_cast<char>(data[i]) : ' ';
	text.invalidate_hashes();

	player_context context;
	context.m_glyph_provider = new glyph_provider(128, 128, false);
	{
		smart_ptr<player> p = new player(&context);
		smart_ptr<edit_text_character_def> def = new edit_text_character_def(p.get_ptr(), 200, 100);
		def->m_font->set_name("DejaVu");
		smart_ptr<edit_text_character> field = new edit_text_character(p.get_ptr(), nullptr, def.get_ptr(), 1);
		field->set_text_value(text, true);
		field->display();
		field->set_text_value(vq_string("x"), false);
		field->set_text_value(text, false);
		field->display();
	}
	vq_string reduced = text;
	removeHTML(reduced);
	register_fontfile_callback(nullptr);
	set_render_handler(nullptr);
	return 0;
}
