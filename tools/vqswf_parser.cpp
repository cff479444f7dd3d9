// Prints an SWF movie tag by tag: vqswf_parser <movie.swf>
#include "platform/fs/PlatformFile.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/tools/vqswf_parser.h"

#include <cstdio>

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: vqswf_parser <movie.swf>\n");
		return 1;
	}
	FILE* fp = platform::openFile(argv[1], "rb");
	if (!fp)
	{
		std::fprintf(stderr, "error: can't open '%s'\n", argv[1]);
		return 1;
	}
	vqswf::vq_file in(fp, true);
	vqswf::register_log_callback(vqswf::parser::log_callback);
	vqswf::parser::parse_swf(&in);
	// only a file without an SWF header comes back here
	return 1;
}
