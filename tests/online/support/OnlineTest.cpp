#include "tests/online/support/OnlineTest.h"

#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace QLT_NS
{

TempFolder::TempFolder()
{
	char cwd[4096];
	if (getcwd(cwd, sizeof(cwd)))
		m_previous = cwd;
	char pattern[] = "/tmp/kv_online_XXXXXX";
	if (mkdtemp(pattern))
		m_path = pattern;
	EXPECT_EQ(chdir(m_path.c_str()), 0);
}

TempFolder::~TempFolder()
{
	EXPECT_EQ(chdir(m_previous.c_str()), 0);
	std::error_code error;
	std::filesystem::remove_all(m_path, error);
}

void TempFolder::write(const std::string& name, const std::string& content) const
{
	std::ofstream(m_path + "/" + name, std::ios::binary) << content;
}

std::string TempFolder::read(const std::string& name) const
{
	std::ifstream in(m_path + "/" + name, std::ios::binary);
	if (!in)
		return "<missing>";
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

FrozenClock::FrozenClock() { QL_API_FREEZE_TIME(true); }

FrozenClock::~FrozenClock()
{
	QL_API_FREEZE_TIME(false);
	QL_API_SET_TIME_OFFSET(0);
}

void FrozenClock::advance(unsigned ms)
{
	m_offset += ms;
	QL_API_SET_TIME_OFFSET(m_offset);
}

namespace
{
// Every test starts this build's socket layer, and keeps its trace lines off the
// output unless it asks for them.
class OnlineEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		QL_DEBUG_SET_ENABLED(false);
		CRiruSocket::Startup();
	}
	void TearDown() override { CRiruSocket::Clearup(); }
};

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new OnlineEnvironment);
} // namespace

} // namespace QLT_NS
