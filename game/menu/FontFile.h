#ifndef KELVARA_MENU_FONT_FILE_H_INCLUDED
#define KELVARA_MENU_FONT_FILE_H_INCLUDED

// The font files of the menus: a movie's font name N is the resource "n_ttf"
// (lower case) of the resource table, resource 412 when there is none, and
// resource 413 for every font while the language is Japanese or Russian.

//! The player's font-file hook: the resource's full path into output (size
//! bytes). False when the resource has no path or the path does not fit;
//! bold and italic lead to the same file.
bool get_fontfile(const char* name, bool bold, bool italic, char* output, int size);

#endif
