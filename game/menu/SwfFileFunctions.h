#ifndef KELVARA_MENU_SWF_FILE_FUNCTIONS_H_INCLUDED
#define KELVARA_MENU_SWF_FILE_FUNCTIONS_H_INCLUDED

// The game's file functions behind the SWF player's by-path files (movies,
// bitmap fonts, TrueType fonts), and the opener through which the player reads
// movies. Paths are relative to the working folder, the game's content folder.

namespace vqswf
{
class vq_file;
}

//! The stream as an opaque handle, or null when the file cannot be opened.
void* fs_open_func(const char* path, const char* mode);
//! Up to bytes bytes; the number read.
int fs_read_func(void* dst, int bytes, void* handle);
int fs_write_func(const void* src, int bytes, void* handle);
//! Clears the error and end-of-file indicators, then seeks; 0, or -1 on failure.
int fs_seek_func(int position, void* handle);
int fs_seek_to_end_func(void* handle);
int fs_tell_func(const void* handle);
bool fs_get_eof_func(void* handle);
int fs_close_func(void* handle);

//! A new by-path file opened "rb"; its error is set when the file could not
//! be opened. The player takes it over.
vqswf::vq_file* file_opener(const char* path);

//! Registers the file functions and the opener with the SWF player.
void RegisterSwfFileFunctions();

#endif
