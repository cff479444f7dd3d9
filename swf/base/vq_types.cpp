#include "swf/base/vq_types.h"

#include <cstdint>
#include <cstring>

namespace vqswf
{

bool vq_types_validate()
{
	uint32_t word;
	std::memcpy(&word, "1234", 4);
	return word == 0x34333231u;
}

namespace file_util
{
const char* get_extension(const char* path)
{
	const char* dot = std::strrchr(path, '.');
	if (!dot || std::strchr(dot, '/'))
		return path + std::strlen(path);
	return dot + 1;
}
} // namespace file_util

void* png_memset(void* dst, int value, unsigned long bytes) { return std::memset(dst, value, bytes); }
void* png_memcpy(void* dst, const void* src, unsigned long bytes) { return std::memcpy(dst, src, bytes); }
int png_memcmp(const void* a, const void* b, unsigned long bytes) { return std::memcmp(a, b, bytes); }
unsigned long png_strlen(const char* text) { return std::strlen(text); }

} // namespace vqswf
