// Reads the input as a movie through the tag dump tool's tag loop; every line
// it prints is built in the tool's own line buffer and dropped.
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/tools/vqswf_parser.h"

#include <cstdint>
#include <string>

using namespace vqswf;

namespace
{
void formatAndDrop(bool, const char* message)
{
	char line[512];
	parser::format_line(line, sizeof(line), parser::get_indentation(), message);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 1 << 20)
		return 0;
	register_log_callback(formatAndDrop);
	std::string bytes(reinterpret_cast<const char*>(data), size);
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	parser::dump_swf(&in);
	register_log_callback(nullptr);
	return 0;
}
