#ifndef KV_TESTS_ONLINE_SUPPORT_ONLINE_TEST_H_INCLUDED
#define KV_TESTS_ONLINE_SUPPORT_ONLINE_TEST_H_INCLUDED

// Every test source of the online client is compiled twice into online_tests:
// once against the game's build and once with QUILLON_VIDO=1 against the
// community UI's. QL_TEST names the suite after the build ("Vido" prefix), and
// helpers live in a namespace of their build, so the two copies never meet.

#include "online/port/QuillonBuild.h"

#include <gtest/gtest.h>

#include <string>

#if QUILLON_VIDO
#define QLT_NS qltest_vido
#define QL_SUITE(name) Vido##name
#else
#define QLT_NS qltest
#define QL_SUITE(name) name
#endif

#define QL_TEST(suite, name) TEST(QL_SUITE(suite), name)
#define QL_TEST_F(fixture, name) TEST_F(QL_SUITE(fixture), name)

#if QUILLON_VIDO
namespace vido
{
}
using namespace vido;
#endif

namespace QLT_NS
{

//! Bytes as upper-case hexadecimal pairs split by spaces ("00 0A 01").
inline std::string hex(const std::string& s)
{
	static const char digits[] = "0123456789ABCDEF";
	std::string out;
	for (unsigned char c : s)
	{
		if (!out.empty())
			out += ' ';
		out += digits[c >> 4];
		out += digits[c & 15];
	}
	return out;
}

//! A fresh folder made the working directory for the test's life, for the
//! client's bare-named files ("oconf.bar", "serverConfig.sav").
class TempFolder
{
public:
	TempFolder();
	~TempFolder();
	const std::string& path() const { return m_path; }
	//! Writes a file of the folder.
	void write(const std::string& name, const std::string& content) const;
	//! A file's content, or "<missing>".
	std::string read(const std::string& name) const;

private:
	std::string m_path;
	std::string m_previous;
};

//! The online client's millisecond clock, frozen for the test and moved by hand.
class FrozenClock
{
public:
	FrozenClock();
	~FrozenClock();
	void advance(unsigned ms);

private:
	unsigned m_offset = 0;
};

//! Calls step until done() or until timeoutMs of real time have passed; false then.
template <class Step, class Done>
bool pollUntil(Step step, Done done, int timeoutMs = 30000);

} // namespace QLT_NS

#include "tests/online/support/OnlineTest.inl"

#endif
