#include "game/menu/SwfFileFunctions.h"

#include "platform/fs/PlatformFile.h"
#include "swf/base/SwfMemory.h"
#include "swf/io/vq_file.h"
#include "swf/playback/player.h"

#include <cstdio>

void* fs_open_func(const char* path, const char* mode) { return platform::openFile(path, mode); }

int fs_read_func(void* dst, int bytes, void* handle)
{
	if (bytes <= 0)
		return 0;
	return static_cast<int>(std::fread(dst, 1, static_cast<size_t>(bytes), static_cast<FILE*>(handle)));
}

int fs_write_func(const void* src, int bytes, void* handle)
{
	if (bytes <= 0)
		return 0;
	return static_cast<int>(std::fwrite(src, 1, static_cast<size_t>(bytes), static_cast<FILE*>(handle)));
}

int fs_seek_func(int position, void* handle)
{
	FILE* fp = static_cast<FILE*>(handle);
	std::clearerr(fp);
	return std::fseek(fp, position, SEEK_SET) == 0 ? 0 : -1;
}

int fs_seek_to_end_func(void* handle) { return std::fseek(static_cast<FILE*>(handle), 0, SEEK_END) == 0 ? 0 : -1; }

int fs_tell_func(const void* handle) { return static_cast<int>(std::ftell(static_cast<FILE*>(const_cast<void*>(handle)))); }

bool fs_get_eof_func(void* handle) { return std::feof(static_cast<FILE*>(handle)) != 0; }

// a write that failed on the way (a full disk) fails the close too, so that a save is never reported done
int fs_close_func(void* handle)
{
	FILE* fp = static_cast<FILE*>(handle);
	const bool failed = std::ferror(fp) != 0 && !platform::isReadOnly(fp);
	return std::fclose(fp) == 0 && !failed ? 0 : -1;
}

vqswf::vq_file* file_opener(const char* path) { return new (swf::SMH_DEFAULT) vqswf::vq_file(path, "rb"); }

void RegisterSwfFileFunctions()
{
	const vqswf::file_functions functions = {fs_open_func, fs_read_func,    fs_write_func, fs_seek_func,
	                                         fs_seek_to_end_func, fs_tell_func, fs_get_eof_func, fs_close_func};
	vqswf::register_file_functions(&functions);
	vqswf::register_file_opener_callback(file_opener);
}
