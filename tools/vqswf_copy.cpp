// Copies an SWF movie uncompressed: vqswf_copy [-s] [-z] <in.swf> <out.swf>
//   -s  replace bitmaps by 2 by 1 black placeholders and drop the JPEG tables
//   -z  ask for a compressed output (not supported: a warning, then uncompressed)
#include "platform/fs/PlatformFile.h"
#include "swf/io/vq_file.h"
#include "swf/tools/vqswf_tools.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
	vqswf::tools::process_options options;
	const char* paths[2] = {nullptr, nullptr};
	int path_count = 0;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "-s") == 0)
			options.m_strip_bitmaps = true;
		else if (std::strcmp(argv[i], "-z") == 0)
			options.m_zip_whole_file = true;
		else if (argv[i][0] != '-' && path_count < 2)
			paths[path_count++] = argv[i];
		else
			path_count = 3;
	}
	if (path_count != 2)
	{
		std::fprintf(stderr, "usage: vqswf_copy [-s] [-z] <in.swf> <out.swf>\n");
		return 1;
	}
	FILE* in_fp = platform::openFile(paths[0], "rb");
	if (!in_fp)
	{
		std::fprintf(stderr, "error: can't open '%s'\n", paths[0]);
		return 1;
	}
	FILE* out_fp = std::fopen(paths[1], "wb");
	if (!out_fp)
	{
		std::fclose(in_fp);
		std::fprintf(stderr, "error: can't open '%s' for writing\n", paths[1]);
		return 1;
	}
	vqswf::vq_file in(in_fp, true);
	vqswf::vq_file out(out_fp, true);
	const int result = vqswf::tools::process_swf(&out, &in, options);
	// a copy is made only when all of it reached the file, its close included
	if (!out.close() || out.get_error() != vqswf::VQ_FILE_NO_ERROR)
	{
		std::fprintf(stderr, "error: write failure to '%s'\n", paths[1]);
		return 1;
	}
	return result;
}
