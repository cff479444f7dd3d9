#ifndef KV_TOOLS_CONTENT_MENUSTRINGS_H_INCLUDED
#define KV_TOOLS_CONTENT_MENUSTRINGS_H_INCLUDED

// The menus' strings in the pack's two languages: the string table that the
// menu pages localise their labels from, by the key in a text field's "ID".

#include <string>

namespace kvcontent
{

//! The table the menu pages look their keys up in.
extern const char* const MenuTable;

struct MenuString
{
	const char* key;
	const char* english;
	const char* french;
};
extern const MenuString MenuStrings[];
extern const int MenuStringCount;

//! The text of a key in English (language 0) or French (1), of the menus' own strings or the
//! campaign's (the menus' table holds both); empty for an unknown key.
std::string menuText(const std::string& key, int language);
//! The key of a text given in English; empty when the menus' table has none.
std::string menuKey(const std::string& english);

//! A text the game asks for by its fixed id (table id << 16 | index), not by key.
struct FixedText
{
	int id;
	const char* key;
	const char* english;
	const char* french;
};
//! The game's own texts of both tables: the menus' keyed texts fill the first table's free
//! indices, the campaign's the second's.
extern const FixedText FixedTexts[];
extern const int FixedTextCount;
//! The winner line of a match's result page, a format taking the winner's name.
constexpr int WinnerTextId = 65765;
//! The loading page's button label while loading, and once the level may start.
constexpr int LoadingTextId = 65540, NextLevelTextId = 65764;
//! The reason the mission-failed page gives when the player was killed: every level's first
//! failure text.
constexpr int KilledTextId = 65710;
//! The names of the pack's two trophies (100 and 200 kills), which the trophy page shows
//! when one is earned.
constexpr int TrophyTextIds[2] = {65800, 65801};

} // namespace kvcontent

#endif
