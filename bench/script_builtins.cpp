// The script built-ins beside Duktape: loops of String methods on 4 KB of
// UTF-8 text (split, indexOf, substring, charCodeAt), Math functions (floor,
// sin, max, random), parseInt and parseFloat, and Arrays filled by push and
// emptied by pop with length and toString (100 and 1,000 elements). Each
// program is assembled as actions run by the player and written as
// JavaScript compiled before timing. Jobs are "<job>/<side>"; the program
// ends with as/duktape ratios.

#include "bench/support/RatioReporter.h"
#include "bench/support/ScriptBench.h"

#include <string>
#include <vector>

namespace
{
using namespace vqswf;
using kvbench::loop;
using kvtest::SwfAsm;

// 4 KB of comma-separated words, some of two-byte characters
const std::string& text()
{
	static const std::string t = [] {
		const char* const words[] = {"score", "h\xC3\xA9ros", "\xC3\x9C" "ber", "level", "caf\xC3\xA9", "ready"};
		std::string s;
		for (int i = 0; s.size() < 4096; ++i)
			s += std::string(words[i % 6]) + ",";
		return s;
	}();
	return t;
}

// object.name(args) with the object pushed by `object`, result dropped
SwfAsm& callOn(SwfAsm& a, const SwfAsm& args, int nargs, const SwfAsm& object, const char* name)
{
	a.raw(args.bytes(false)).pushInt(nargs).raw(object.bytes(false)).pushString(name).callMethod();
	return a;
}

SwfAsm textInRegister2()
{
	SwfAsm a;
	a.pushString(text()).storeRegister(2).pop();
	return a;
}

SwfAsm reg(int r) { return SwfAsm().pushRegister(r); }
SwfAsm math() { return SwfAsm().pushString("Math").getVariable(); }

SwfAsm stringProgram(const char* method)
{
	SwfAsm body;
	const std::string m = method;
	if (m == "split")
		callOn(body, SwfAsm().pushString(","), 1, reg(2), "split").pop();
	else if (m == "indexOf")
		callOn(body, SwfAsm().pushRegister(1).pushString("ready"), 2, reg(2), "indexOf").pop();
	else if (m == "substring")
		callOn(body, SwfAsm().pushInt(200).pushRegister(1), 2, reg(2), "substring").pop();
	else
		callOn(body, SwfAsm().pushRegister(1), 1, reg(2), "charCodeAt").pop();
	SwfAsm a = textInRegister2();
	a.raw(loop(body, m == "split" ? 20 : 1000).bytes(false));
	return a;
}

std::string stringJs(const char* method)
{
	const std::string m = method;
	std::string call = m == "split" ? "t.split(',')" : m == "indexOf" ? "t.indexOf('ready',i)"
	                                              : m == "substring" ? "t.substring(i,200)" : "t.charCodeAt(i)";
	return "(function(t){var i=0;do{" + call + ";i++;}while(i<" + (m == "split" ? "20" : "1000") + ");})";
}

SwfAsm mathProgram()
{
	SwfAsm body;
	callOn(body, SwfAsm().pushRegister(1), 1, math(), "floor").pop();
	callOn(body, SwfAsm().pushRegister(1), 1, math(), "sin").pop();
	callOn(body, SwfAsm().pushInt(5).pushRegister(1), 2, math(), "max").pop();
	callOn(body, SwfAsm(), 0, math(), "random").pop();
	return loop(body, 10000);
}
const char* const kMathJs =
    "(function(){var i=0;do{Math.floor(i);Math.sin(i);Math.max(i,5);Math.random();i++;}while(i<10000);})";

SwfAsm parseProgram()
{
	SwfAsm body;
	body.pushString("1234").pushInt(1).pushString("parseInt").callFunction().pop();
	body.pushString("3.25").pushInt(1).pushString("parseFloat").callFunction().pop();
	return loop(body, 10000);
}
const char* const kParseJs = "(function(){var i=0;do{parseInt('1234');parseFloat('3.25');i++;}while(i<10000);})";

// fills an Array by push, reads length and toString, empties it by pop
SwfAsm arrayProgram(int n)
{
	SwfAsm a;
	a.pushInt(0).pushString("Array").op(0x40).storeRegister(3).pop();
	SwfAsm push;
	callOn(push, SwfAsm().pushRegister(1), 1, reg(3), "push").pop();
	a.raw(loop(push, n).bytes(false));
	a.pushRegister(3).pushString("length").getMember().pop();
	callOn(a, SwfAsm(), 0, reg(3), "toString").pop();
	SwfAsm pop;
	callOn(pop, SwfAsm(), 0, reg(3), "pop").pop();
	SwfAsm rest = loop(pop, n);
	a.raw(rest.bytes(false));
	return a;
}
std::string arrayJs(int n)
{
	const std::string count = std::to_string(n);
	return "(function(){var a=new Array();var i=0;do{a.push(i);i++;}while(i<" + count +
	       ");var l=a.length;var s=a.toString();i=0;do{a.pop();i++;}while(i<" + count + ");})";
}

using kvbench::runAs;

void runDuk(benchmark::State& state, const std::string& source, bool with_text = false)
{
	kvbench::runDuk(state, source, with_text ? &text() : nullptr);
}

void Split_as(benchmark::State& s) { runAs(s, stringProgram("split")); }
void Split_duk(benchmark::State& s) { runDuk(s, stringJs("split"), true); }
void IndexOf_as(benchmark::State& s) { runAs(s, stringProgram("indexOf")); }
void IndexOf_duk(benchmark::State& s) { runDuk(s, stringJs("indexOf"), true); }
void Substring_as(benchmark::State& s) { runAs(s, stringProgram("substring")); }
void Substring_duk(benchmark::State& s) { runDuk(s, stringJs("substring"), true); }
void CharCodeAt_as(benchmark::State& s) { runAs(s, stringProgram("charCodeAt")); }
void CharCodeAt_duk(benchmark::State& s) { runDuk(s, stringJs("charCodeAt"), true); }
void Math_as(benchmark::State& s) { runAs(s, mathProgram()); }
void Math_duk(benchmark::State& s) { runDuk(s, kMathJs); }
void Parse_as(benchmark::State& s) { runAs(s, parseProgram()); }
void Parse_duk(benchmark::State& s) { runDuk(s, kParseJs); }
void Array100_as(benchmark::State& s) { runAs(s, arrayProgram(100)); }
void Array100_duk(benchmark::State& s) { runDuk(s, arrayJs(100)); }
void Array1000_as(benchmark::State& s) { runAs(s, arrayProgram(1000)); }
void Array1000_duk(benchmark::State& s) { runDuk(s, arrayJs(1000)); }
} // namespace

BENCHMARK(Split_as)->Name("Split/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Split_duk)->Name("Split/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOf_as)->Name("IndexOf/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(IndexOf_duk)->Name("IndexOf/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Substring_as)->Name("Substring/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Substring_duk)->Name("Substring/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(CharCodeAt_as)->Name("CharCodeAt/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(CharCodeAt_duk)->Name("CharCodeAt/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Math_as)->Name("Math/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Math_duk)->Name("Math/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Parse_as)->Name("Parse/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Parse_duk)->Name("Parse/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Array100_as)->Name("Array100/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Array100_duk)->Name("Array100/duktape")->Unit(benchmark::kMicrosecond);
BENCHMARK(Array1000_as)->Name("Array1000/as")->Unit(benchmark::kMicrosecond);
BENCHMARK(Array1000_duk)->Name("Array1000/duktape")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return kvbench::runWithRatios(argc, argv, "as"); }
