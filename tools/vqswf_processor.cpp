// The preprocessor's program entry; see vqswf_processor -h.
#include "game/menu/SwfFileFunctions.h"
#include "swf/tools/vqswf_processor.h"

int main(int argc, char** argv)
{
	// by-path files (the movies and their cache files) over the C library
	RegisterSwfFileFunctions();
	return vqswf::main(argc, argv);
}
