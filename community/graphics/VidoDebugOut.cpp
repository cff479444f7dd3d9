#include "community/graphics/VidoDebugOut.h"

#include <cstdarg>
#include <cstdio>

namespace vido
{

void VidoDebugOut(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	std::vprintf(format, args);
	va_end(args);
	std::fflush(stdout);
}

} // namespace vido
