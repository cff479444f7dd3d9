#include "tests/swf/support/AbcTestSupport.h"

#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "tools/writers/SwfWriter.h"

namespace kvtest
{

vqswf::smart_ptr<vqswf::abc_def> readAbcBlock(const std::string& block, vqswf::movie_definition_sub* m)
{
	std::string tag = swfTag(82, block, true);
	vqswf::vq_file file(vqswf::vq_file::memory_buffer, static_cast<int>(tag.size()), &tag[0]);
	vqswf::stream in(&file, static_cast<int>(tag.size()));
	in.open_tag();
	vqswf::smart_ptr<vqswf::abc_def> abc = new vqswf::abc_def(nullptr);
	abc->read(&in, m);
	return abc;
}

std::string logText(const SwfLog& log)
{
	std::string text;
	for (const SwfLog::Line& line : log.lines())
		text += line.text;
	return text;
}

} // namespace kvtest
