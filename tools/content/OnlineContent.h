#ifndef KV_TOOLS_CONTENT_ONLINECONTENT_H_INCLUDED
#define KV_TOOLS_CONTENT_ONLINECONTENT_H_INCLUDED

// The online pages of the front end: the login page logs in with the saved
// profile and, once the lobby server took the login, leads to the lobby page
// (create a lobby, find one, log out); the lobby list with its join; the
// lobby room with its start; and the online error box made visible with its
// way back. Every place and command a test looks at is a constant here.

#include "tools/content/MenuMovie.h"

#include <string>

namespace kvcontent
{
namespace online
{

// page names (the login page is the multiplayer content's)
extern const char* const LobbyPage;
extern const char* const SearchPage;
extern const char* const RoomPage;
extern const char* const ErrorPage;

//! The login page's field showing the saved profile's name.
extern const char* const NameField;
//! The lobby page: create a lobby, find one, log out.
extern const menu::Button Create;
extern const menu::Button Find;
extern const menu::Button LobbyBack;
//! The lobby list: join the first lobby listed, back.
extern const menu::Button JoinFirst;
extern const menu::Button SearchBack;
//! The room: start, leave.
extern const menu::Button Start;
extern const menu::Button RoomBack;
//! The error box: back to the page below; and the notice box, which the game pushes for the
//! lobby errors that clear the room, alike.
extern const menu::Button ErrorOk;
extern const char* const NoticePage;
extern const menu::Button NoticeOk;
//! The error box's colour, over the whole page.
extern const Rgb ErrorColour;
//! The box's message: the field the game writes the error into, inside its clip, and where
//! that lies on the box.
extern const char* const ErrorMessageClip;
extern const char* const ErrorMessageField;
constexpr int ErrorMessageX = 20, ErrorMessageY = 120, ErrorMessageWidth = 440, ErrorMessageHeight = 30,
			  ErrorMessageSize = 16;
//! Entries of the lobby list.
constexpr int ListEntries = 4;

//! The online configuration of the build, "oconf.bar" beside the content: the
//! game id the online services know the game by (the configuration endpoint is
//! the built-in one unless the file names another as "ConfigURL").
extern const char* const ConfigFile;
constexpr int GameId = 77;
std::string configFile();

//! A command a button's "on_clicked" sends.
kvtest::SwfMenuCommand send(const char* name, const std::string& argument = std::string());
//! Page script sending that command.
kvtest::SwfAsm fsCommand(const std::string& name, const std::string& argument = std::string());

//! Adds the online pages to the front end's movie, completes the login page and
//! moves the error box over every other page; after the multiplayer pages.
void addPages(kvtest::SwfMenuMovie& movie);

} // namespace online
} // namespace kvcontent

#endif
