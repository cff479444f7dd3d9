#include "online/port/QuillonFile.h"

#include "platform/fs/PlatformFile.h"

#include <cstdio>

QUILLON_NAMESPACE_BEGIN

namespace
{
FILE* l_file_list[kQlFileSlots] = {};

// A handle the table does not hold reaches no stream.
FILE* streamOf(int handle)
{
	return (handle >= 1 && handle <= kQlFileSlots) ? l_file_list[handle - 1] : nullptr;
}
} // namespace

int QL_API_FILE_OPEN(const char* path, const char* mode)
{
	for (int i = 0; i < kQlFileSlots; ++i)
	{
		if (l_file_list[i])
			continue;
		l_file_list[i] = platform::openFile(path, mode);
		return l_file_list[i] ? i + 1 : 0;
	}
	return 0;
}

int QL_API_FILE_READ(void* buffer, int itemSize, int itemCount, int handle)
{
	FILE* f = streamOf(handle);
	if (!f || itemSize <= 0 || itemCount <= 0)
		return 0;
	return static_cast<int>(std::fread(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount), f));
}

int QL_API_FILE_WRITE(const void* buffer, int itemSize, int itemCount, int handle)
{
	FILE* f = streamOf(handle);
	if (!f || itemSize <= 0 || itemCount <= 0)
		return 0;
	return static_cast<int>(std::fwrite(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount), f));
}

int QL_API_FILE_GET_LENGTH(int handle)
{
	FILE* f = streamOf(handle);
	if (!f)
		return 0;
	std::fseek(f, 0, SEEK_SET);
	const long start = std::ftell(f);
	std::fseek(f, 0, SEEK_END);
	const long end = std::ftell(f);
	std::fseek(f, 0, SEEK_SET);
	return static_cast<int>(end - start);
}

int QL_API_FILE_CLOSE(int handle)
{
	FILE* f = streamOf(handle);
	if (!f)
		return -1;
	l_file_list[handle - 1] = nullptr;
	return std::fclose(f);
}

QUILLON_NAMESPACE_END
