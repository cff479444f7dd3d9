// Runs the input as one action block. The first byte picks how it arrives: a
// DoAction tag, a DoInitAction tag (run as the frame's init actions) or the
// body of a clip-event function; the rest is the block, read by the movie
// loader through the stream in a tag of a small movie and run by a player
// with a root movie and a small action budget. Every function the block
// leaves on the root movie or the stack is then called with two arguments,
// and every record of the block is listed into the (silenced) log.
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/action_buffer.h"
#include "swf/script/as_function.h"
#include "swf/script/disasm.h"
#include "swf/script/do_action.h"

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
void ignoreCommand(character*, const char*, const char*) {}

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

// a movie of one frame holding the tag, then ShowFrame and End
std::string movieOf(int tag_type, const std::string& body)
{
	std::string tags;
	longTag(tags, tag_type, body);
	tags += std::string("\x40\x00\x00\x00", 4);
	std::string header("FWS\x08", 4);
	const uint32_t length = static_cast<uint32_t>(8 + 1 + 4 + tags.size());
	u16(header, length & 0xFFFF);
	u16(header, length >> 16);
	header += '\0';    // an empty frame rectangle
	u16(header, 0x0C00); // 12 frames a second
	u16(header, 1);
	return header + tags;
}

// each record listed with the block's end as its bound
void listRecords(const action_buffer& buffer)
{
	const unsigned char* code = buffer.get_bytes();
	const int length = buffer.get_length();
	for (int pc = 0; code && pc < length;)
	{
		log_disasm(code + pc, code + length);
		if (code[pc] < 0x80)
			++pc;
		else
			pc += 3 + (pc + 2 < length ? code[pc + 1] | code[pc + 2] << 8 : 0);
	}
}

void callFunctions(as_environment* env, array<as_value>& functions)
{
	for (int i = 0; i < functions.size(); ++i)
	{
		env->push(as_value(2));
		env->push(as_value("arg"));
		call_method(functions[i], env, as_value(env->get_target()), 2, env->get_stack_size() - 1);
		env->drop(2);
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	register_log_callback(quiet);
	register_file_opener_callback(openSameBytes);
	register_fscommand_callback(ignoreCommand);
	const int kind = data[0] % 3;
	const std::string block(reinterpret_cast<const char*>(data + 1), size - 1);
	s_bytes = kind == 1 ? movieOf(59, std::string("\x01\x00", 2) + block) : movieOf(12, block);
	{
		smart_ptr<player> p = new player(nullptr);
		p->set_action_budget(20000);
		smart_ptr<movie_def_impl> m = p->create_movie("actions.swf");
		if (!m)
			return 0;
		smart_ptr<root> r = m->create_instance();
		p->set_root(r.get_ptr());
		sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
		as_environment* env = movie->get_environment();
		const array<execute_tag*>& tags = m->get_playlist(0);
		for (int i = 0; i < tags.size(); ++i)
			if (tags[i]->is_action_tag())
				listRecords(static_cast<do_action*>(tags[i])->get_action_buffer());
		if (kind == 0)
			movie->do_actions();
		else if (kind == 1)
		{
			if (const array<execute_tag*>* init = m->get_init_actions(0))
				for (int i = 0; i < init->size(); ++i)
					(*init)[i]->execute(movie);
			movie->do_actions();
		}
		else
			for (int i = 0; i < tags.size(); ++i)
				if (tags[i]->is_action_tag())
				{
					// a clip event's handler: the whole block as a function body
					const action_buffer& buffer = static_cast<do_action*>(tags[i])->get_action_buffer();
					smart_ptr<as_s_function> handler =
					    new as_s_function(p.get_ptr(), &buffer, 0, array<with_stack_entry>());
					handler->set_length(buffer.get_length());
					array<as_value> functions;
					functions.push_back(as_value(handler.get_ptr()));
					callFunctions(env, functions);
				}

		array<as_value> functions;
		for (int i = 0; i < env->get_stack_size(); ++i)
			if (env->bottom(i).is_function())
				functions.push_back(env->bottom(i));
		// the functions stored on the root movie, found by enumerating it
		const int base = env->get_stack_size();
		movie->enumerate(env);
		for (int i = base; i < env->get_stack_size(); ++i)
		{
			as_value member;
			if (movie->get_member(vq_stringi(env->bottom(i).to_vq_string()), &member) && member.is_function())
				functions.push_back(member);
		}
		env->set_stack_size(base);
		callFunctions(env, functions);
		p->set_as_garbage();
		movie->alive();
		p->clear_garbage();
	}
	register_fscommand_callback(nullptr);
	// the plug-in table keeps an entry per unknown class name
	clear_shared_libs();
	return 0;
}
