// Runs the input as action blocks of a small movie that places a clip, so
// that functions defined in one clip run in another's environment. The first
// byte picks where the block goes besides the root's first frame: the clip's
// first frame, the clip's init actions (DoInitAction), or the clip's
// enter-frame and load events (PlaceObject2). The movie is read by the
// player's loader, played for three seconds of simulated time (the collector
// runs after two), and every function the blocks left on the root, the clip
// or the stack is then called with two arguments; every record of the blocks
// is listed into the (silenced) log. A small action budget and memory bound
// keep each input short.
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

void u32(std::string& out, uint32_t v)
{
	u16(out, v & 0xFFFF);
	u16(out, v >> 16);
}

std::string longTag(int type, const std::string& body)
{
	std::string out;
	u16(out, static_cast<unsigned>(type << 6 | 0x3F));
	u32(out, static_cast<uint32_t>(body.size()));
	return out + body;
}

const std::string kShowFrame("\x40\x00", 2);
const std::string kEnd("\x00\x00", 2);

// PlaceObject2 of sprite 2 at depth 1 as "clip", with the block as its load
// and enter-frame handlers when asked
std::string placeClip(const std::string* events)
{
	std::string body;
	body += static_cast<char>(0x02 | 0x20 | (events ? 0x80 : 0));
	u16(body, 1);
	u16(body, 2);
	body += std::string("clip\0", 5);
	if (events)
	{
		u16(body, 0);
		u32(body, 0x03);
		u32(body, 0x03); // load and enter frame
		u32(body, static_cast<uint32_t>(events->size()));
		body += *events;
		u32(body, 0);
	}
	return longTag(26, body);
}

// two frames at 12 a second: the clip with the block placed in the first
std::string movieOf(int kind, const std::string& block)
{
	std::string sprite;
	u16(sprite, 2);
	u16(sprite, 1);
	sprite += (kind == 0 ? longTag(12, block) : std::string()) + kShowFrame + kEnd;
	std::string tags = longTag(39, sprite);
	if (kind == 1)
	{
		std::string init;
		u16(init, 2);
		tags += longTag(59, init + block);
	}
	tags += placeClip(kind == 2 ? &block : nullptr) + longTag(12, block) + kShowFrame + kShowFrame + kEnd;
	std::string header("FWS\x08", 4);
	u32(header, static_cast<uint32_t>(8 + 1 + 4 + tags.size()));
	header += '\0';      // an empty frame rectangle
	u16(header, 0x0C00); // 12 frames a second
	u16(header, 2);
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

void listBlocks(const array<execute_tag*>& tags)
{
	for (int i = 0; i < tags.size(); ++i)
		if (tags[i]->is_action_tag())
			listRecords(static_cast<do_action*>(tags[i])->get_action_buffer());
}

// the functions stored on an object, found by enumerating it
void collectFunctions(as_environment* env, as_object* object, array<as_value>* functions)
{
	if (!object)
		return;
	const int base = env->get_stack_size();
	object->enumerate(env);
	for (int i = base; i < env->get_stack_size(); ++i)
	{
		as_value member;
		if (object->get_member(vq_stringi(env->bottom(i).to_vq_string()), &member) && member.is_function())
			functions->push_back(member);
	}
	env->set_stack_size(base);
}

void callFunctions(as_environment* env, as_object* self, const array<as_value>& functions)
{
	for (int i = 0; i < functions.size(); ++i)
	{
		env->push(as_value(2));
		env->push(as_value("arg"));
		call_method(functions[i], env, as_value(self), 2, env->get_stack_size() - 1);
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
	s_bytes = movieOf(kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
	{
		smart_ptr<player> p = new player(nullptr);
		p->set_action_budget(5000);
		p->set_script_memory_bound(16 << 20);
		smart_ptr<movie_def_impl> m = p->create_movie("actions.swf");
		if (!m)
			return 0;
		listBlocks(m->get_playlist(0));
		smart_ptr<root> r = m->create_instance();
		p->set_root(r.get_ptr());
		sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
		as_environment* env = movie->get_environment();
		movie->do_actions();
		// past the collector's first pass, two seconds in
		for (int i = 0; i < 6; ++i)
			r->advance(0.5f, false);

		array<as_value> functions;
		for (int i = 0; i < env->get_stack_size(); ++i)
			if (env->bottom(i).is_function())
				functions.push_back(env->bottom(i));
		collectFunctions(env, movie, &functions);
		smart_ptr<character> clip = movie->get_character_at_depth(1);
		if (clip)
			collectFunctions(env, clip.get_ptr(), &functions);
		callFunctions(env, movie, functions);
		if (clip && clip->get_environment())
			callFunctions(clip->get_environment(), clip.get_ptr(), functions);
		r->advance(0.5f, false);
		p->set_as_garbage();
		movie->alive();
		p->clear_garbage();
	}
	register_fscommand_callback(nullptr);
	return 0;
}
