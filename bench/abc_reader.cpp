// Reading ActionScript 3 byte-code files and running their initialisers. No
// Debian library reads this format, so there is no peer: the figures are
// instructions counted under callgrind. A generated file of about 1 MB (large
// pools, 5,000 methods and bodies) is read as the rest of a DoABC tag
// ("read"), and a 10,000-instruction straight-line initialiser runs on an
// object ("execute"). With "--read-once" or "--execute-once" the program does
// that job once in readOnce or executeOnce and exits, for counting:
//   valgrind --tool=callgrind --toggle-collect='*readOnce*' bench_abc_reader --read-once
// gives the instructions per input byte (goal: at most 60), and
//   valgrind --tool=callgrind --toggle-collect='*executeOnce*' bench_abc_reader --execute-once
// the instructions per executed byte-code instruction.

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/script/abc_def.h"
#include "swf/script/as_3_function.h"
#include "tools/writers/AbcWriter.h"
#include "tools/writers/SwfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using namespace kvtest;
using namespace vqswf;

const int kMethods = 5000;
const int kInstructions = 10000;

std::string name(const char* prefix, int i) { return prefix + std::to_string(i); }

const std::string& bigFile()
{
	static const std::string bytes = [] {
		AbcFile f;
		for (int i = 0; i < 20000; ++i)
		{
			f.ints.push_back(static_cast<uint32_t>(i * 7919));
			f.uints.push_back(static_cast<uint32_t>(i) * 2654435761u);
			f.doubles.push_back(i * 0.25);
		}
		for (int i = 0; i < 12000; ++i)
			f.name(name("member_name_", i));
		f.namespaces = {{0x16, 1}, {0x08, 2}};
		f.ns_sets = {{1, 2}};
		for (int i = 0; i < kMethods; ++i)
		{
			AbcMethod m;
			m.param_types = {1, 2};
			m.name = 1 + i % 12000;
			m.flags = 0x80;
			m.param_names = {3, 4};
			f.methods.push_back(m);
			AbcBody b;
			b.method = i;
			std::string code;
			for (int k = 0; k < 8; ++k)
				code += abcOp(0xD0) + abcPushByte(k) + abcOp(0x68, {static_cast<uint32_t>(1 + (i + k) % 12000)});
			b.code = code + abcOp(0x47);
			AbcTrait t;
			t.name = 1 + i % 12000;
			b.traits = {t};
			f.bodies.push_back(b);
		}
		AbcInstance in;
		in.iinit = 0;
		for (int i = 0; i < 200; ++i)
		{
			AbcTrait t;
			t.name = 1 + i;
			t.kind = i % 2 ? 1 : 0;
			t.index = i;
			in.traits.push_back(t);
		}
		f.instances.push_back(in);
		return f.bytes();
	}();
	return bytes;
}

const std::string& bigTag()
{
	static const std::string tag = swfTag(82, bigFile(), true);
	return tag;
}

smart_ptr<abc_def> readTag(const std::string& tag)
{
	vq_file file(vq_file::memory_buffer, static_cast<int>(tag.size()), const_cast<char*>(tag.data()));
	stream in(&file, static_cast<int>(tag.size()));
	in.open_tag();
	smart_ptr<abc_def> abc = new abc_def(nullptr);
	abc->read(&in, nullptr);
	return abc;
}

// initialiser: 9,999 instructions setting members of this, then returnvoid
const std::string& initialiserFile()
{
	static const std::string bytes = [] {
		AbcFile f;
		for (int i = 0; i < 50; ++i)
			f.name(name("m", i));
		std::string code;
		for (int i = 0; i < (kInstructions - 1) / 3; ++i)
			code += abcOp(0xD0) + abcPushByte(i & 0xFF) + abcOp(0x68, {static_cast<uint32_t>(1 + i % 50)});
		f.method(code + abcOp(0x47));
		return swfTag(82, f.bytes(), true);
	}();
	return bytes;
}

struct Initialiser
{
	Initialiser()
	    : Player(new player(nullptr)), File(readTag(initialiserFile())), Self(new as_object(Player.get_ptr()))
	{
	}
	void run()
	{
		array<as_value> registers;
		registers.resize(1);
		registers[0] = as_value(Self.get_ptr());
		array<as_value> stack;
		array<as_value> scope;
		as_value result;
		File->get_method(0)->execute(registers, stack, scope, &result);
	}
	smart_ptr<player> Player;
	smart_ptr<abc_def> File;
	smart_ptr<as_object> Self;
};

__attribute__((noinline)) int readOnce(const std::string& tag) { return readTag(tag)->m_method.size(); }

__attribute__((noinline)) void executeOnce(Initialiser& init) { init.run(); }

void BM_Read(benchmark::State& state)
{
	const std::string& tag = bigTag();
	for (auto _ : state)
		benchmark::DoNotOptimize(readTag(tag)->m_method.size());
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bigFile().size()));
}

void BM_Execute(benchmark::State& state)
{
	Initialiser init;
	for (auto _ : state)
		init.run();
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kInstructions);
}

void quiet(bool, const char*) {}
} // namespace

BENCHMARK(BM_Read)->Name("read")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Execute)->Name("execute")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	vqswf::register_log_callback(quiet);
	if (argc > 1 && std::strcmp(argv[1], "--read-once") == 0)
	{
		const std::string& tag = bigTag();
		const int methods = readOnce(tag);
		std::printf("file of %zu bytes, %d methods read\n", bigFile().size(), methods);
		return 0;
	}
	if (argc > 1 && std::strcmp(argv[1], "--execute-once") == 0)
	{
		Initialiser init;
		executeOnce(init); // the first run makes the members
		executeOnce(init);
		std::printf("initialiser of %d instructions run twice\n", kInstructions);
		return 0;
	}
	std::printf("file of %zu bytes, %d methods; initialiser of %d instructions\n", bigFile().size(), kMethods,
	            kInstructions);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
