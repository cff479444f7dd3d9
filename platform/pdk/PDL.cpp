#include "platform/pdk/PDL.h"

#include <cstdio>
#include <cstring>

namespace platform
{
namespace
{
std::vector<PdkCall>& calls()
{
	static std::vector<PdkCall> c;
	return c;
}
std::string& language()
{
	static std::string l = "en_us";
	return l;
}
bool g_log = true;

PDL_Err record(const char* name, std::vector<std::string> args)
{
	if (g_log)
	{
		std::string line = std::string("PDK: ") + name + "(";
		for (size_t i = 0; i < args.size(); ++i)
			line += (i ? ", " : "") + args[i];
		std::printf("%s)\n", line.c_str());
		// a line a call, seen as it happens by whoever watches the output
		std::fflush(stdout);
	}
	calls().push_back(PdkCall{name, std::move(args)});
	return PDL_NOERROR;
}
} // namespace

const std::vector<PdkCall>& pdkCalls() { return calls(); }
void clearPdkCalls() { calls().clear(); }
void setPdkLanguage(const char* l) { language() = l ? l : ""; }
void setPdkLogging(bool on) { g_log = on; }
} // namespace platform



PDL_Err PDL_SetOrientation(int orientation) { return platform::record("PDL_SetOrientation", {std::to_string(orientation)}); }
PDL_Err PDL_NotifyMusicPlaying(PDL_bool playing) { return platform::record("PDL_NotifyMusicPlaying", {std::to_string(playing)}); }
PDL_Err PDL_BannerMessagesEnable(PDL_bool enable) { return platform::record("PDL_BannerMessagesEnable", {std::to_string(enable)}); }
PDL_Err PDL_SetFirewallPortStatus(int port, PDL_bool open)
{
	return platform::record("PDL_SetFirewallPortStatus", {std::to_string(port), std::to_string(open)});
}
PDL_Err PDL_GetLanguage(char* buffer, int bufferLen)
{
	if (!buffer || bufferLen <= 0)
		return PDL_EOTHER;
	std::snprintf(buffer, (size_t)bufferLen, "%s", platform::language().c_str());
	return platform::record("PDL_GetLanguage", {std::to_string(bufferLen)});
}
PDL_Err PDL_LaunchBrowser(const char* url) { return platform::record("PDL_LaunchBrowser", {url ? url : ""}); }
