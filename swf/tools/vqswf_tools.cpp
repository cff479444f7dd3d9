#include "swf/tools/vqswf_tools.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/io/zlib_adapter.h"
#include "swf/types/vqswf_types.h"

#include <climits>
#include <cstdint>

namespace vqswf
{
namespace tools
{

namespace
{
// Copies the input's bytes from start to its current position; false when the
// span is empty or not all of it could be copied.
bool copy_helper(vq_file* out, vq_file* in, int start)
{
	const int end = in->get_position();
	const int count = end - start;
	if (count <= 0)
	{
		log_error("vqswf::tools::copy_helper asked to copy %d bytes\n", count);
		return false;
	}
	in->set_position(start);
	return out->copy_bytes(in, count) == count;
}

bool is_bitmap_tag(int type) { return type == 6 || type == 20 || type == 21 || type == 35 || type == 36; }
} // namespace

void write_placeholder_bitmap(vq_file* out, unsigned short character_id)
{
	out->write_u16((20 << 6) | 0x3F);
	const int length_at = out->get_position();
	out->write_u32(0);
	const int body_start = out->get_position();
	out->write_u16(character_id);
	out->write_byte(4);
	out->write_u16(2);
	out->write_u16(1);
	// zlib's stream of four zero bytes: two black pixels of 15 bits
	static const unsigned char kPixels[12] = {0x78, 0x9C, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01};
	out->write_bytes(kPixels, sizeof(kPixels));
	const int body_end = out->get_position();
	out->set_position(length_at);
	out->write_u32(static_cast<uint32_t>(body_end - body_start));
	out->set_position(body_end);
}

int process_swf(vq_file* out, vq_file* in, const process_options& options)
{
	const int start = in->get_position();
	unsigned char header[8] = {};
	in->read_bytes(header, 4);
	in->read_bytes(header + 4, 4);
	const bool compressed = header[0] == 'C';
	if ((header[0] != 'F' && !compressed) || header[1] != 'W' || header[2] != 'S')
	{
		log_error("vqswf::movie_def_impl::read() -- file does not start with a SWF header!\n");
		return 1;
	}
	const uint32_t file_length =
	    header[4] | (header[5] << 8) | (header[6] << 16) | (static_cast<uint32_t>(header[7]) << 24);

	vq_file* source = in;
	vq_file* inflater = nullptr;
	int64_t end = static_cast<int64_t>(start) + file_length;
	if (compressed)
	{
		inflater = zlib_adapter::make_inflater(in);
		source = inflater;
		end = static_cast<int64_t>(file_length) - 8;
	}
	const int data_end = end < INT_MAX ? static_cast<int>(end) : INT_MAX;
	stream str(source, data_end);

	if (options.m_zip_whole_file)
		log_error("vqswf::tools::process_swf(): options.m_zip_whole_file is not implemented!  Output will not be "
		          "zipped.\n");

	// The input's version is kept: it decides how the player reads some tags
	// (clip event flags are 16 bits before version 6).
	const int out_start = out->get_position();
	const unsigned char out_header[4] = {'F', 'W', 'S', header[3]};
	out->write_bytes(out_header, 4);
	const int length_at = out->get_position();
	out->write_u32(0);

	int result = 0;
	const int header_start = str.get_position();
	rect frame_size;
	frame_size.read(&str);
	str.read_u16();
	str.read_u16();
	str.align();
	if (!copy_helper(out, source, header_start))
	{
		log_error("vqswf::tools::process_swf() -- unable to copy header data!\n");
		result = 1;
	}
	while (result == 0 && str.get_position() < end && !str.at_end())
	{
		const int tag_start = str.get_position();
		const int tag_type = str.open_tag();
		if (options.m_strip_bitmaps && tag_type == 8)
		{
			str.close_tag();
			continue;
		}
		if (options.m_strip_bitmaps && is_bitmap_tag(tag_type))
		{
			const int id = str.read_u16();
			str.close_tag();
			write_placeholder_bitmap(out, static_cast<unsigned short>(id));
			continue;
		}
		// copied forward from the tag's start: skipping to its end and seeking
		// back would inflate a long tag twice, and a compressed movie again from
		// its start for every such tag; only the header lies behind
		const int tag_end = str.get_tag_end_position();
		source->set_position(tag_start);
		const int wanted = tag_end - tag_start;
		const int copied = wanted > 0 ? out->copy_bytes(source, wanted) : 0;
		str.close_tag();
		str.align();
		// a tag cut by the end of the data is copied as far as it goes
		if (copied <= 0 || (copied < wanted && !source->get_eof()))
		{
			log_error("vqswf::tools::process_swf() -- error copying tag!\n");
			result = 1;
			break;
		}
		if (tag_type == 0)
		{
			if (str.get_position() != end)
				log_error("warning: process_swf() hit stream-end tag, but not at the end of the file yet; stopping "
				          "for safety\n");
			break;
		}
	}
	delete inflater;
	if (result != 0)
		return result;

	const int out_end = out->get_position();
	out->set_position(length_at);
	out->write_u32(static_cast<uint32_t>(out_end - out_start));
	out->set_position(out_end);
	return 0;
}

} // namespace tools
} // namespace vqswf
