#ifndef KV_TESTS_SWF_SCRIPT_EXPR_H_INCLUDED
#define KV_TESTS_SWF_SCRIPT_EXPR_H_INCLUDED

// Script fragments for tests of the built-ins: each expression pushes one
// value, each statement leaves the stack as it found it. They join with +.

#include "tools/writers/SwfWriter.h"

#include <string>
#include <vector>

namespace kvtest
{
namespace expr
{

//! Action bytes without an end code.
struct Code
{
	std::string bytes;
};
Code operator+(const Code& a, const Code& b);

Code str(const std::string& s);
Code num(double v);
Code boolean(bool b);
Code undef();
Code null();
//! The value of a variable or path.
Code var(const std::string& name);
//! name(args...)
Code call(const std::string& name, const std::vector<Code>& args = {});
//! object.name(args...)
Code method(const Code& object, const std::string& name, const std::vector<Code>& args = {});
//! object.name
Code member(const Code& object, const std::string& name);
//! new name(args...)
Code make(const std::string& name, const std::vector<Code>& args = {});
//! new object.name(args...)
Code makeMethod(const Code& object, const std::string& name, const std::vector<Code>& args = {});
//! [items...] through the array initialisation action.
Code array(const std::vector<Code>& items);

// statements
Code trace(const Code& value);
Code set(const std::string& name, const Code& value);
Code setMember(const Code& object, const std::string& name, const Code& value);
//! Traces every name a for-in over the object visits, in order.
Code traceNames(const Code& object);
//! A function of the given parameters and body, as a value.
Code function(const std::vector<std::string>& params, const Code& body);
//! Discards the value an expression pushed.
Code drop(const Code& value);

//! The whole block, ended.
std::string program(const Code& code);

//! A script and the lines it must trace.
struct ScriptCase
{
	const char* name;
	Code code;
	std::vector<std::string> expected;
};
//! Runs each case's script in a movie of its own and checks its traces.
void runCases(const std::vector<ScriptCase>& cases);

} // namespace expr
} // namespace kvtest

#endif
