#ifndef PLATFORM_PDL_H_INCLUDED
#define PLATFORM_PDL_H_INCLUDED

// Our stand-in for the phone's vendor PDK calls. Each call logs one line, records
// its name and arguments (so that tests can see what the system asked), and
// returns what the phone returns on success.

#include <string>
#include <vector>

typedef int PDL_Err;
enum
{
	PDL_NOERROR = 0,
	PDL_EOTHER = 1
};

enum PDL_Orientation
{
	PDL_ORIENTATION_0 = 0,
	PDL_ORIENTATION_90 = 1,
	PDL_ORIENTATION_180 = 2,
	PDL_ORIENTATION_270 = 3
};

typedef int PDL_bool;

PDL_Err PDL_SetOrientation(int orientation);
PDL_Err PDL_NotifyMusicPlaying(PDL_bool playing);
PDL_Err PDL_BannerMessagesEnable(PDL_bool enable);
PDL_Err PDL_SetFirewallPortStatus(int port, PDL_bool open);
PDL_Err PDL_GetLanguage(char* buffer, int bufferLen);
PDL_Err PDL_LaunchBrowser(const char* url);

namespace platform
{
struct PdkCall
{
	std::string name;
	std::vector<std::string> args;
};

//! Every PDK call since the last clear, oldest first.
const std::vector<PdkCall>& pdkCalls();
void clearPdkCalls();
//! The language PDL_GetLanguage reports (default "en_us").
void setPdkLanguage(const char* language);
//! Whether calls print their log line (tests may silence them).
void setPdkLogging(bool on);
} // namespace platform

#endif
