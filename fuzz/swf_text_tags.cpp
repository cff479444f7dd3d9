// Reads the input as one text or font tag in a movie with one device font
// (id 1, DejaVu Sans through FreeType): the first byte picks the tag type
// (DefineFont 1 to 3, DefineFontInfo 1 and 2, DefineFontAlignZones,
// DefineText 1 and 2, DefineEditText, CSMTextSettings), the rest is its body.
// Character 2 is placed, laid out and drawn through a handler that reads
// everything; a text field is also given HTML text, the focus and keys.
#include "fuzz/TextFuzzCommon.h"
#include "swf/base/vqswf_log.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/glyph_provider.h"

#include <cstdint>
#include <string>

using namespace vqswf;

namespace
{
void quiet(bool, const char*) {}
const int kTagTypes[10] = {10, 48, 75, 13, 62, 73, 11, 33, 37, 74};

void u16(std::string& out, unsigned v)
{
	out += static_cast<char>(v & 0xFF);
	out += static_cast<char>((v >> 8) & 0xFF);
}
void u32(std::string& out, uint32_t v)
{
	u16(out, v & 0xFFFF);
	u16(out, v >> 16);
}
std::string tag(int type, const std::string& body)
{
	std::string out;
	u16(out, static_cast<unsigned>(type << 6 | 0x3F));
	u32(out, static_cast<uint32_t>(body.size()));
	return out + body;
}

std::string s_movie;
vq_file* openMovie(const char*) { return new vq_file(vq_file::memory_buffer, static_cast<int>(s_movie.size()), &s_movie[0]); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > 1 << 16)
		return 0;
	register_log_callback(quiet);
	static kvfuzz::ReadingRenderHandler s_handler;
	set_render_handler(&s_handler);
	register_fontfile_callback(kvfuzz::dejavuFor);

	std::string font;
	u16(font, 1);
	font += std::string("\x00\x00\x06", 3) + "DejaVu";
	u16(font, 0); // no glyphs
	u16(font, 2); // the code table right after its offset
	std::string place;
	place += static_cast<char>(0x06); // character and matrix
	u16(place, 1);
	u16(place, 2);
	place += static_cast<char>(0x00); // identity matrix
	std::string tags = tag(48, font) +
	                   tag(kTagTypes[data[0] % 10], std::string(reinterpret_cast<const char*>(data + 1), size - 1)) +
	                   tag(26, place) + tag(1, "") + tag(0, "");
	std::string movie = "FWS";
	movie += static_cast<char>(8);
	u32(movie, static_cast<uint32_t>(8 + 5 + tags.size()));
	movie += std::string("\x00\x00\x18\x01\x00", 5);
	s_movie = movie + tags;
	register_file_opener_callback(openMovie);

	player_context context;
	context.m_glyph_provider = new glyph_provider(128, 128, false);
	{
		smart_ptr<player> p = new player(&context);
		movie_def_impl* def = p->create_movie("text.swf");
		if (def)
		{
			smart_ptr<root> r = def->create_instance();
			if (r)
			{
				p->set_root(r.get_ptr());
				r->display();
				sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
				character* ch = movie ? movie->get_display_list().get_character_at_depth(1) : nullptr;
				if (ch && ch->is(30))
				{
					edit_text_character* field = static_cast<edit_text_character*>(ch);
					field->set_text_value("<b>Ab</b> <font size='+3' color='#FF00FF'>c\xC3\xA9</font>\nd e", true);
					field->on_event(event_id(event_id::SETFOCUS));
					for (int key : {37, 8, 120, 46, 36, 13})
						r->notify_key_event(p.get_ptr(), key, true);
					r->display();
				}
			}
			p->set_root(nullptr);
		}
	}
	register_file_opener_callback(nullptr);
	register_fontfile_callback(nullptr);
	set_render_handler(nullptr);
	return 0;
}
