#include "swf/base/vq_loadlib.h"

#include "swf/base/vq_string.h"

#include <cstdio>

namespace vqswf
{

vq_loadlib::vq_loadlib(const char* name)
{
	vq_string file("lib");
	file += name;
	file += ".so";
	std::printf("can't load shared library '%s'\n", file.c_str());
}

void* vq_loadlib::get_function(const char*) { return m_handle; }

} // namespace vqswf
