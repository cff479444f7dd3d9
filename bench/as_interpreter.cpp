// The ActionScript interpreter beside Duktape on four programs: a numeric loop
// of a million iterations, string building, reading and writing 20 members,
// and calls of a two-argument DefineFunction2 function. The same programs are
// assembled as actions (run from a movie read by the player) and written as
// JavaScript compiled before timing. Jobs are "<job>/<side>"; the program ends
// with as/duktape ratios.
//
// Instructions of one timed iteration, without either side's set-up (the peer's
// heap alone costs about 2 M), under callgrind:
//   valgrind --tool=callgrind --callgrind-out-file=calls.cg \
//     '--dump-after=benchmark::State::StartKeepRunning*' \
//     '--dump-before=benchmark::State::FinishKeepRunning*' \
//     ./bench_as_interpreter --benchmark_filter='^Calls/as$' --benchmark_min_time=0.000001
// writes the iteration to calls.cg.2 (its "summary:" line).

#include "bench/support/RatioReporter.h"
#include "bench/support/ScriptBench.h"

#include <string>

namespace
{
using namespace vqswf;
using kvtest::SwfAsm;

// i in register 1 counts to n
SwfAsm loopProgram()
{
	SwfAsm a;
	a.pushInt(0).storeRegister(1).pop().label("top");
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(1000000).op(0x48).ifTrue("top");
	return a;
}
const char* const kLoopJs = "(function(){var i=0;do{i++;}while(i<1000000);return i;})";

SwfAsm stringProgram()
{
	SwfAsm a;
	a.pushString("").storeRegister(2).pop().pushInt(0).storeRegister(1).pop().label("top");
	a.pushRegister(2).pushString("ab").add2().storeRegister(2).pop();
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(2000).op(0x48).ifTrue("top");
	return a;
}
const char* const kStringJs = "(function(){var s='';var i=0;do{s=s+'ab';i++;}while(i<2000);return s.length;})";

SwfAsm membersProgram()
{
	SwfAsm a;
	a.pushInt(0).op(0x43).storeRegister(3).pop();
	a.pushInt(0).storeRegister(1).pop().label("top");
	for (int m = 0; m < 20; ++m)
	{
		const std::string name = "m" + std::to_string(m);
		a.pushRegister(3).pushString(name).pushRegister(1).setMember();
		a.pushRegister(3).pushString(name).getMember().pop();
	}
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(1000).op(0x48).ifTrue("top");
	return a;
}
std::string membersJs()
{
	std::string body = "(function(){var o={};var i=0;do{";
	for (int m = 0; m < 20; ++m)
		body += "o.m" + std::to_string(m) + "=i;var x" + std::to_string(m) + "=o.m" + std::to_string(m) + ";";
	return body + "i++;}while(i<1000);})";
}

SwfAsm callsProgram()
{
	SwfAsm add;
	add.pushRegister(1).pushRegister(2).add2().ret();
	SwfAsm a;
	a.defineFunction2("add", 2, 0x02 | 0x08 | 0x20, {{1, "a"}, {2, "b"}}, add);
	a.pushInt(0).storeRegister(1).pop().label("top");
	a.pushInt(2).pushRegister(1).pushInt(2).pushString("add").callFunction().pop();
	a.pushRegister(1).op(0x50).storeRegister(1).pushInt(10000).op(0x48).ifTrue("top");
	return a;
}
const char* const kCallsJs =
    "(function(){function add(a,b){return a+b;}var i=0;do{add(i,2);i++;}while(i<10000);})";

using kvbench::runAs;
using kvbench::runDuk;

void Loop_as(benchmark::State& state) { runAs(state, loopProgram()); }
void Loop_duk(benchmark::State& state) { runDuk(state, kLoopJs); }
void Strings_as(benchmark::State& state) { runAs(state, stringProgram()); }
void Strings_duk(benchmark::State& state) { runDuk(state, kStringJs); }
void Members_as(benchmark::State& state) { runAs(state, membersProgram()); }
void Members_duk(benchmark::State& state) { runDuk(state, membersJs()); }
void Calls_as(benchmark::State& state) { runAs(state, callsProgram()); }
void Calls_duk(benchmark::State& state) { runDuk(state, kCallsJs); }
} // namespace

BENCHMARK(Loop_as)->Name("Loop/as")->Unit(benchmark::kMillisecond);
BENCHMARK(Loop_duk)->Name("Loop/duktape")->Unit(benchmark::kMillisecond);
BENCHMARK(Strings_as)->Name("Strings/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Strings_duk)->Name("Strings/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Members_as)->Name("Members/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Members_duk)->Name("Members/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Calls_as)->Name("Calls/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Calls_duk)->Name("Calls/duktape")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "as"); }
