#include "tests/swf/support/ScriptExpr.h"

#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace kvtest
{
namespace expr
{

namespace
{
Code of(const SwfAsm& a) { return Code{a.bytes(false)}; }

std::string pushArgs(const std::vector<Code>& args)
{
	std::string out;
	for (auto it = args.rbegin(); it != args.rend(); ++it)
		out += it->bytes;
	return out + SwfAsm().pushInt(static_cast<int>(args.size())).bytes(false);
}
} // namespace

Code operator+(const Code& a, const Code& b) { return Code{a.bytes + b.bytes}; }

Code str(const std::string& s) { return of(SwfAsm().pushString(s)); }
Code num(double v) { return of(SwfAsm().pushDouble(v)); }
Code boolean(bool b) { return of(SwfAsm().pushBool(b)); }
Code undef() { return of(SwfAsm().pushUndefined()); }
Code null() { return of(SwfAsm().pushNull()); }
Code var(const std::string& name) { return of(SwfAsm().pushString(name).getVariable()); }

Code call(const std::string& name, const std::vector<Code>& args)
{
	return Code{pushArgs(args)} + of(SwfAsm().pushString(name).callFunction());
}

Code method(const Code& object, const std::string& name, const std::vector<Code>& args)
{
	return Code{pushArgs(args)} + object + of(SwfAsm().pushString(name).callMethod());
}

Code member(const Code& object, const std::string& name) { return object + of(SwfAsm().pushString(name).getMember()); }

Code make(const std::string& name, const std::vector<Code>& args)
{
	return Code{pushArgs(args)} + of(SwfAsm().pushString(name).newObject());
}

Code makeMethod(const Code& object, const std::string& name, const std::vector<Code>& args)
{
	return Code{pushArgs(args)} + object + of(SwfAsm().pushString(name).newMethod());
}

Code array(const std::vector<Code>& items) { return Code{pushArgs(items)} + of(SwfAsm().initArray()); }

Code trace(const Code& value) { return value + of(SwfAsm().trace()); }

Code set(const std::string& name, const Code& value) { return str(name) + value + of(SwfAsm().setVariable()); }

Code setMember(const Code& object, const std::string& name, const Code& value)
{
	return object + str(name) + value + of(SwfAsm().setMember());
}

Code traceNames(const Code& object)
{
	// enumerate pushes a null marker, then the names; trace until the marker
	SwfAsm loop;
	loop.raw(object.bytes).enumerate2();
	loop.label("next").storeRegister(0).pushNull().op(0x49).ifTrue("done");
	loop.pushRegister(0).trace().jump("next");
	loop.label("done");
	return Code{loop.bytes(false)};
}

Code function(const std::vector<std::string>& params, const Code& body)
{
	SwfAsm b;
	b.raw(body.bytes);
	return of(SwfAsm().defineFunction("", params, b));
}

Code drop(const Code& value) { return value + of(SwfAsm().pop()); }

std::string program(const Code& code) { return code.bytes + std::string(1, '\0'); }

void runCases(const std::vector<ScriptCase>& cases)
{
	for (const ScriptCase& c : cases)
	{
		ScriptMovie m(program(c.code));
		EXPECT_EQ(m.traces(), c.expected) << c.name;
	}
}

} // namespace expr
} // namespace kvtest
