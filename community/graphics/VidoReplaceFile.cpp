#include "community/graphics/VidoReplaceFile.h"

#include "online/port/QuillonFile.h"

#include <cstdio>
#include <string>

namespace vido
{

bool ReplaceFile(const char* path, const void* bytes, int size)
{
	if (!path || !path[0] || size < 0 || (size > 0 && !bytes))
		return false;
	const std::string temporary = std::string(path) + ".tmp";
	const int file = QL_API_FILE_OPEN(temporary.c_str(), "wb");
	if (!file)
		return false;
	const bool written = size == 0 || QL_API_FILE_WRITE(bytes, 1, size, file) == size;
	// a full disk may show only when the buffered bytes go out
	const bool closed = QL_API_FILE_CLOSE(file) == 0;
	if (!written || !closed || std::rename(temporary.c_str(), path) != 0)
	{
		std::remove(temporary.c_str());
		return false;
	}
	return true;
}

} // namespace vido
