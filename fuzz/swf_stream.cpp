// Drives the SWF stream reader over the input in a memory file, with the
// operations chosen by the input's bytes read from its end; then reads the
// same bytes as a zlib stream through the inflating and buffered files, with
// reads and seeks. A tag that ends outside its parent stops the run.
#include "swf/base/vq_string.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/io/zlib_adapter.h"
#include "swf/types/vqswf_types.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace vqswf;

namespace
{
// Operation bytes, taken from the end of the input backwards.
struct Ops
{
	const uint8_t* Data;
	size_t Size;
	size_t Used = 0;
	bool more() const { return Used < Size && Used < 600; }
	uint8_t next() { return Used < Size ? Data[Size - 1 - Used++] : 0; }
};

void runStream(stream& s, Ops& ops, int data_end)
{
	std::vector<int> ends;
	vq_string text;
	while (ops.more())
	{
		const uint8_t op = ops.next();
		switch (op % 16)
		{
		case 0: s.read_uint(ops.next() % 40); break;
		case 1: s.read_sint(ops.next() % 40); break;
		case 2: s.read_bool(); break;
		case 3: s.read_u8(); s.read_s8(); break;
		case 4: s.read_u16(); s.read_s16(); break;
		case 5: s.read_u32(); s.read_s32(); break;
		case 6: s.read_fixed(); s.read_float(); s.read_double(); s.read_float16(); break;
		case 7: s.read_vu32(); break;
		case 8: s.read_string(&text); break;
		case 9: s.read_string_with_length(&text); break;
		case 10: s.read_string_with_length(static_cast<int>(ops.next()) << (ops.next() % 24), &text); break;
		case 11:
		{
			if (ends.size() >= 64)
				break;
			s.open_tag();
			const int end = s.get_tag_end_position();
			const int limit = ends.empty() ? data_end : ends.back();
			if (end > limit)
				std::abort();
			ends.push_back(end);
			break;
		}
		case 12:
			s.close_tag();
			if (!ends.empty())
			{
				if (s.get_position() > ends.back())
					std::abort();
				ends.pop_back();
			}
			break;
		case 13:
		{
			rect r;
			r.read(&s);
			matrix m;
			m.read(&s);
			cxform c;
			if (op & 0x10)
				c.read_rgba(&s);
			else
				c.read_rgb(&s);
			rgba color;
			color.read(&s, op);
			break;
		}
		case 14: s.set_position(static_cast<int>(ops.next()) * 13 - 100); break;
		case 15: s.get_tag_end_position(); s.get_position(); break;
		}
	}
	while (!ends.empty())
	{
		s.close_tag();
		ends.pop_back();
	}
}

void runInflater(std::vector<uint8_t>& bytes, Ops& ops)
{
	vq_file in(vq_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
	vq_file* inflater = zlib_adapter::make_inflater(&in);
	vq_file* buffered = get_buffered_file(inflater);
	uint8_t scratch[8192];
	for (int i = 0; i < 64 && ops.more(); ++i)
	{
		const uint8_t op = ops.next();
		vq_file* f = (op & 0x80) ? buffered : inflater;
		switch (op % 4)
		{
		case 0: f->read_bytes(scratch, 1 + (ops.next() << 5) % static_cast<int>(sizeof(scratch))); break;
		// keep seeks within a megabyte: the input may inflate a thousandfold
		case 1: f->set_position((ops.next() << 12) + ops.next()); break;
		case 2: f->get_eof(); f->get_position(); break;
		case 3: f->read_bytes(scratch, 1); break;
		}
	}
	{
		stream s(buffered);
		for (int tags = 0; tags < 200 && !s.at_end(); ++tags)
		{
			s.open_tag();
			s.read_u32();
			s.close_tag();
		}
	}
	delete buffered;
	delete inflater;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1 << 20))
		return 0;
	std::vector<uint8_t> bytes(data, data + size);
	Ops ops{data, size};
	{
		vq_file file(vq_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
		const int data_end = (size & 1) ? static_cast<int>(size) : INT_MAX;
		stream s(&file, data_end);
		runStream(s, ops, data_end);
	}
	runInflater(bytes, ops);
	return 0;
}
