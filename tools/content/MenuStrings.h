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

//! The text of a key in English (language 0) or French (1); empty for an unknown key.
std::string menuText(const std::string& key, int language);

} // namespace kvcontent

#endif
