#ifndef KV_FUZZ_ONLINE_FUZZ_SETUP_H_INCLUDED
#define KV_FUZZ_ONLINE_FUZZ_SETUP_H_INCLUDED

// Set-up shared by the online harnesses of one build: trace lines off, a
// configuration endpoint that needs no name lookup, and a private folder where
// the client's bare-named files are read and written while a harness runs.

#include "online/port/QuillonDebug.h"
#if !QUILLON_VIDO
#include "online/web/QuillonSereverConfig.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#if QUILLON_VIDO
using namespace vido;
#endif

namespace QLFUZZ_NS
{
inline const char* setUpOnce()
{
	static char folder[] = "/tmp/kv_online_fuzz_XXXXXX";
	static bool done = false;
	if (done)
		return folder;
	done = true;
	if (!mkdtemp(folder))
		std::abort();
	std::atexit([] {
		for (const char* name : {"oconf.bar", "serverConfig.sav"})
			std::remove((std::string(folder) + "/" + name).c_str());
		rmdir(folder);
	});
	QL_DEBUG_SET_ENABLED(false);
#if !QUILLON_VIDO
	QuillonSereverConfig::SetConfigURL("http://127.0.0.1:9/ope/ServerConfig.php");
#endif
	return folder;
}

//! The private folder is the working directory while this lives; the fuzzer's
//! own (where it keeps its corpus and findings) comes back after.
class InFolder
{
public:
	InFolder() : m_previous(open(".", O_RDONLY | O_DIRECTORY))
	{
		if (m_previous < 0 || chdir(setUpOnce()) != 0)
			std::abort();
	}
	~InFolder()
	{
		if (fchdir(m_previous) != 0)
			std::abort();
		close(m_previous);
	}

private:
	int m_previous;
};
} // namespace QLFUZZ_NS

#endif
