// Copies the input as a movie into a memory file, without and with bitmap
// stripping (by the last byte); a copy that succeeded is read back by the
// player, which must find an SWF header of the copier's writing.
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/tools/vqswf_tools.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vqswf;

namespace
{
std::string s_copy;
bool s_bad_header = false;

// the whole line: a movie's own text may hold the words
void watch(bool, const char* message)
{
	if (std::strcmp(message, "vqswf::movie_def_impl::read() -- file does not start with a SWF header!\n") == 0)
		s_bad_header = true;
}

vq_file* openCopy(const char*) { return new vq_file(vq_file::memory_buffer, static_cast<int>(s_copy.size()), &s_copy[0]); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 1 << 20)
		return 0;
	register_log_callback(watch);
	std::string bytes(reinterpret_cast<const char*>(data), size);
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	vq_file out(vq_file::memory_buffer);
	tools::process_options options;
	options.m_strip_bitmaps = size > 0 && (data[size - 1] & 1);
	options.m_zip_whole_file = size > 0 && (data[size - 1] & 2);
	s_bad_header = false;
	const int result = tools::process_swf(&out, &in, options);
	if (result == 0)
	{
		const int length = out.get_position();
		s_copy.assign(static_cast<size_t>(length), '\0');
		out.set_position(0);
		out.read_bytes(&s_copy[0], length);
		const uint32_t field = static_cast<unsigned char>(s_copy[4]) | (static_cast<unsigned char>(s_copy[5]) << 8) |
		                       (static_cast<unsigned char>(s_copy[6]) << 16) |
		                       (static_cast<uint32_t>(static_cast<unsigned char>(s_copy[7])) << 24);
		if (s_copy.compare(0, 3, "FWS") != 0 || field != static_cast<uint32_t>(length))
			std::abort();
		register_file_opener_callback(openCopy);
		s_bad_header = false;
		{
			smart_ptr<player> p = new player(nullptr);
			smart_ptr<movie_def_impl> m = p->create_movie("copy.swf");
			if (!m || s_bad_header)
				std::abort();
		}
		register_file_opener_callback(nullptr);
	}
	register_log_callback(nullptr);
	return 0;
}
