// Reads the input as the body of a DoABC tag, through the movie loader, in a
// small movie whose root has the file's first class. The class constructor
// then runs on a fresh display object, every method is called once, and every
// body is listed into the (silenced) log.
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/script/abc_def.h"
#include "swf/script/as_3_function.h"
#include "swf/script/disasm.h"

#include <cstdint>
#include <string>

using namespace vqswf;

namespace
{
std::string s_bytes;

vq_file* openSameBytes(const char*)
{
	return new vq_file(vq_file::memory_buffer, static_cast<int>(s_bytes.size()), &s_bytes[0]);
}

void quiet(bool, const char*) {}

void u16(std::string& out, unsigned v)
{
	out += static_cast<char>(v & 0xFF);
	out += static_cast<char>((v >> 8) & 0xFF);
}

void longTag(std::string& out, int type, const std::string& body)
{
	u16(out, static_cast<unsigned>(type << 6 | 0x3F));
	const uint32_t n = static_cast<uint32_t>(body.size());
	u16(out, n & 0xFFFF);
	u16(out, n >> 16);
	out += body;
}

// SymbolClass giving id 0 the class "Main", DoABC holding the input, ShowFrame, End
std::string movieOf(const std::string& block)
{
	std::string tags;
	longTag(tags, 76, std::string("\x01\x00\x00\x00Main\x00", 9));
	longTag(tags, 82, std::string("\x01\x00\x00\x00main\x00", 9) + block);
	tags += std::string("\x40\x00\x00\x00", 4);
	std::string header("FWS\x08", 4);
	const uint32_t length = static_cast<uint32_t>(8 + 1 + 4 + tags.size());
	u16(header, length & 0xFFFF);
	u16(header, length >> 16);
	header += '\0';
	u16(header, 0x0C00);
	u16(header, 1);
	return header + tags;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	register_log_callback(quiet);
	register_file_opener_callback(openSameBytes);
	s_bytes = movieOf(std::string(reinterpret_cast<const char*>(data), size));
	{
		smart_ptr<player> p = new player(nullptr);
		p->set_action_budget(20000);
		smart_ptr<movie_def_impl> m = p->create_movie("abc.swf");
		abc_def* abc = m ? m->get_abc() : nullptr;
		if (abc)
		{
			smart_ptr<abc_def> hold(abc);
			smart_ptr<character> object = new character(p.get_ptr(), nullptr, 0);
			as_environment env(p.get_ptr());
			if (as_function* ctor = m->instanciate_class(object.get_ptr()))
				call_method(as_value(ctor), &env, as_value(object.get_ptr()), 0, 0);
			for (int i = 0; i < abc->m_method.size(); ++i)
			{
				env.push(as_value(1));
				call_method(as_value(abc->get_method(i)), &env, as_value(object.get_ptr()), 1, 0);
				env.drop(1);
			}
			for (int i = 0; i < abc->m_method.size(); ++i)
				log_disasm_avm2(abc->m_method[i]->m_code, abc);
		}
		p->set_as_garbage();
		p->clear_garbage();
	}
	register_file_opener_callback(nullptr);
	return 0;
}
