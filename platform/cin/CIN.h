#ifndef PLATFORM_CIN_H_INCLUDED
#define PLATFORM_CIN_H_INCLUDED

// Our stand-in for the phone's full-screen movie player. Each call logs one line
// and records its name and arguments; a playback ends after a set time with an
// SDL user event, as the phone's player ends its movies. The time is 100 ms, or
// what CIN_PLAY_MS gives in milliseconds (a test that acts during the intro
// sets a long one).

#include <string>
#include <vector>

typedef int CIN_bool;

//! 1 on success.
CIN_bool CIN_Init();
//! Opens a movie by path; 1 on success.
CIN_bool CIN_LoadCIN(const char* path);
//! Starts the opened movie.
CIN_bool CIN_Play();
CIN_bool CIN_Stop();
void CIN_DeInit();

namespace platform
{
struct CinCall
{
	std::string name;
	std::string arg;
};

const std::vector<CinCall>& cinCalls();
void clearCinCalls();
//! How long a playback lasts before its end event (milliseconds); at 0 or less
//! the end is queued within CIN_Play itself.
void setCinPlayTime(int ms);
//! Makes the named call ("CIN_Init" or "CIN_LoadCIN") fail; empty: none fails.
void setCinFailure(const char* call);
void setCinLogging(bool on);
} // namespace platform

#endif
