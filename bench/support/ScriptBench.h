#ifndef KV_BENCH_SUPPORT_SCRIPTBENCH_H_INCLUDED
#define KV_BENCH_SUPPORT_SCRIPTBENCH_H_INCLUDED

// Script programs timed beside Duktape: an assembled action block run by the
// player from a movie it read, and the same program as JavaScript compiled
// before timing.

#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_environment.h"
#include "swf/script/do_action.h"
#include "tools/writers/SwfWriter.h"

#include <benchmark/benchmark.h>
#include <duktape.h>

#include <cstdint>
#include <string>

namespace kvbench
{

inline std::string& scriptMovieBytes()
{
	static std::string bytes;
	return bytes;
}

inline vqswf::vq_file* openScriptMovie(const char*)
{
	std::string& bytes = scriptMovieBytes();
	return new vqswf::vq_file(vqswf::vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
}

//! A player, a root of a movie holding the program, and the program's block.
struct AsProgram
{
	explicit AsProgram(const kvtest::SwfAsm& program)
	{
		scriptMovieBytes() =
		    kvtest::swfMovie(kvtest::swfDoAction(program.bytes()) + kvtest::swfShowFrame() + kvtest::swfTag(0, ""), false);
		vqswf::register_file_opener_callback(openScriptMovie);
		Player = new vqswf::player(nullptr);
		// the programs run longer than a movie's scripts may
		Player->set_action_budget(INT64_MAX);
		vqswf::smart_ptr<vqswf::movie_def_impl> def = Player->create_movie("bench.swf");
		Root = def->create_instance();
		Player->set_root(Root.get_ptr());
		Movie = static_cast<vqswf::sprite_instance*>(Root->get_root_movie());
		Block = &static_cast<vqswf::do_action*>(def->get_playlist(0)[0])->get_action_buffer();
	}
	void run() { Block->execute(Movie->get_environment()); }

	vqswf::smart_ptr<vqswf::player> Player;
	vqswf::smart_ptr<vqswf::root> Root;
	vqswf::sprite_instance* Movie;
	const vqswf::action_buffer* Block;
};

//! The body repeated count times: register 1 counts from 0 to count around it.
inline kvtest::SwfAsm loop(const kvtest::SwfAsm& body, int count)
{
	kvtest::SwfAsm a;
	a.pushInt(0).storeRegister(1).pop().label("top");
	a.raw(body.bytes(false));
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(count).op(0x48).ifTrue("top");
	return a;
}

inline void runAs(benchmark::State& state, const kvtest::SwfAsm& program)
{
	AsProgram p(program);
	for (auto _ : state)
		p.run();
}

//! The function the source evaluates to, called once per iteration; with
//! an argument, that text is passed to it.
inline void runDuk(benchmark::State& state, const std::string& source, const std::string* argument = nullptr)
{
	duk_context* ctx = duk_create_heap_default();
	duk_eval_string(ctx, source.c_str()); // compiled once, before timing
	for (auto _ : state)
	{
		duk_dup(ctx, -1);
		if (argument)
			duk_push_lstring(ctx, argument->data(), argument->size());
		duk_call(ctx, argument ? 1 : 0);
		duk_pop(ctx);
	}
	duk_destroy_heap(ctx);
}

} // namespace kvbench

#endif
