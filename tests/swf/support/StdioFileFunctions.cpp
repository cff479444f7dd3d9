#include "tests/swf/support/StdioFileFunctions.h"

#include "swf/io/vq_file.h"

#include <cstdio>

namespace
{
int s_opens = 0;
void* fsOpen(const char* path, const char* mode)
{
	++s_opens;
	return std::fopen(path, mode);
}
int fsRead(void* dst, int bytes, void* h) { return static_cast<int>(std::fread(dst, 1, static_cast<size_t>(bytes), static_cast<FILE*>(h))); }
int fsWrite(const void* src, int bytes, void* h) { return static_cast<int>(std::fwrite(src, 1, static_cast<size_t>(bytes), static_cast<FILE*>(h))); }
int fsSeek(int position, void* h)
{
	std::clearerr(static_cast<FILE*>(h));
	return std::fseek(static_cast<FILE*>(h), position, SEEK_SET) == 0 ? 0 : -1;
}
int fsSeekToEnd(void* h) { return std::fseek(static_cast<FILE*>(h), 0, SEEK_END) == 0 ? 0 : -1; }
int fsTell(const void* h) { return static_cast<int>(std::ftell(static_cast<FILE*>(const_cast<void*>(h)))); }
bool fsEof(void* h) { return std::feof(static_cast<FILE*>(h)) != 0; }
int fsClose(void* h) { return std::fclose(static_cast<FILE*>(h)) == 0 ? 0 : -1; }
} // namespace

void registerStdioFileFunctions()
{
	const vqswf::file_functions functions = {fsOpen, fsRead, fsWrite, fsSeek, fsSeekToEnd, fsTell, fsEof, fsClose};
	vqswf::register_file_functions(&functions);
}

int stdioFileOpens() { return s_opens; }
