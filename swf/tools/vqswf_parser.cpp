#include "swf/tools/vqswf_parser.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/hash.h"
#include "swf/base/vq_string.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/io/zlib_adapter.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vqswf
{
namespace parser
{

namespace
{
hash<int, loader_function>& tag_loaders()
{
	static hash<int, loader_function> s_loaders;
	return s_loaders;
}

int ident = 0;
int current_frame = 0;
// sprites inside sprites come from the file: deeper ones are not followed
int sprite_depth = 0;
const int kMaxSpriteDepth = 32;

void indent(int step) { ident += step; }

void dispatch(stream* in, int tag_type)
{
	loader_function loader = nullptr;
	if ((tag_type == 39 && sprite_depth >= kMaxSpriteDepth) || !tag_loaders().get(tag_type, &loader) || !loader)
	{
		log_msg("warning: no tag loader for tag_type %d\n", tag_type);
		return;
	}
	loader(in, tag_type);
}
} // namespace

struct rect
{
	static int x_min;
	static int x_max;
	static int y_min;
	static int y_max;
};
int rect::x_min = 0;
int rect::x_max = 0;
int rect::y_min = 0;
int rect::y_max = 0;

struct rgb
{
	static unsigned char m_r;
	static unsigned char m_g;
	static unsigned char m_b;
};
unsigned char rgb::m_r = 0;
unsigned char rgb::m_g = 0;
unsigned char rgb::m_b = 0;

struct matrix
{
	static void read(stream* in);
	static float m_[2][3];
	static unsigned char has_scale;
	static unsigned char has_rotate;
};
float matrix::m_[2][3] = {};
unsigned char matrix::has_scale = 0;
unsigned char matrix::has_rotate = 0;

float cxform::m_[4][2] = {};
unsigned char cxform::has_add = 0;
unsigned char cxform::has_mult = 0;

void matrix::read(stream* in)
{
	log_msg("matrix:\n");
	in->align();
	m_[0][0] = 1;
	m_[0][1] = 0;
	m_[0][2] = 0;
	m_[1][0] = 0;
	m_[1][1] = 1;
	m_[1][2] = 0;
	has_scale = in->read_uint(1) ? 1 : 0;
	if (has_scale)
	{
		const int bits = static_cast<int>(in->read_uint(5));
		m_[0][0] = in->read_sint(bits) / 65536.0f;
		m_[1][1] = in->read_sint(bits) / 65536.0f;
	}
	has_rotate = in->read_uint(1) ? 1 : 0;
	if (has_rotate)
	{
		const int bits = static_cast<int>(in->read_uint(5));
		m_[1][0] = in->read_sint(bits) / 65536.0f;
		m_[0][1] = in->read_sint(bits) / 65536.0f;
	}
	const int bits = static_cast<int>(in->read_uint(5));
	if (bits > 0)
	{
		m_[0][2] = static_cast<float>(in->read_sint(bits));
		m_[1][2] = static_cast<float>(in->read_sint(bits));
	}
	indent(1);
	log_msg("has_scale = %d, has_rotate = %d\n", has_scale, has_rotate);
	log_msg("| %4.4f %4.4f %4.4f |\n", m_[0][0], m_[0][1], m_[0][2] / 20.0f);
	log_msg("| %4.4f %4.4f %4.4f |\n", m_[1][0], m_[1][1], m_[1][2] / 20.0f);
	indent(-1);
}

namespace
{
void read_cxform(stream* in, bool with_alpha)
{
	in->align();
	cxform::has_add = in->read_uint(1) ? 1 : 0;
	cxform::has_mult = in->read_uint(1) ? 1 : 0;
	const int bits = static_cast<int>(in->read_uint(4));
	const int channels = with_alpha ? 4 : 3;
	for (int i = 0; i < 4; ++i)
		cxform::m_[i][0] = 1;
	for (int i = 0; i < 4; ++i)
		cxform::m_[i][1] = 0;
	if (cxform::has_mult)
		for (int i = 0; i < channels; ++i)
			cxform::m_[i][0] = in->read_sint(bits) / 256.0f;
	if (cxform::has_add)
		for (int i = 0; i < channels; ++i)
			cxform::m_[i][1] = static_cast<float>(in->read_sint(bits));
}
} // namespace

void cxform::write()
{
	indent(1);
	log_msg("cxform:\n");
	log_msg("has_add = %d, has_mult = %d\n", has_add, has_mult);
	for (int i = 0; i < 4; ++i)
		log_msg("| %4.4f %4.4f |\n", m_[i][0], m_[i][1]);
	indent(-1);
}

namespace
{
void parse_end_movie(stream*, int)
{
	indent(-1);
	log_msg("\n");
	log_msg("Movie ended\n\n");
}

void parse_show_frame(stream*, int)
{
	indent(-1);
	++current_frame;
	log_msg("\n");
	log_msg("show frame %i\n\n", current_frame);
	indent(1);
}

void parse_define_shape123(stream* in, int tag_type)
{
	if (tag_type == 2)
		log_msg("define_shape:\n");
	else if (tag_type == 22)
		log_msg("define_shape2:\n");
	else
		log_msg("define_shape3:\n");
	indent(1);
	log_msg("character ID: %i\n", in->read_u16());
	indent(-1);
}

void parse_define_bits(stream* in, int)
{
	log_msg("define jpeg bits\n");
	indent(1);
	log_msg("character ID: %i\n", in->read_u16());
	indent(-1);
}

void parse_define_shape_morph(stream* in, int)
{
	log_msg("define_shape_morph\n");
	indent(1);
	log_msg("character ID: %i\n", in->read_u16());
	indent(-1);
}

void parse_jpeg_tables(stream*, int) { log_msg("define jpeg table\n\n"); }

void parse_do_action(stream*, int)
{
	log_msg("do action:\n");
	indent(1);
	log_msg("to be implemented\n");
	indent(-1);
}

void parse_set_background_color(stream* in, int)
{
	rgb::m_r = in->read_u8();
	rgb::m_g = in->read_u8();
	rgb::m_b = in->read_u8();
	log_msg("set background color to:\n");
	indent(1);
	log_msg("rgb: %d %d %d \n", rgb::m_r, rgb::m_g, rgb::m_b);
	indent(-1);
}

void parse_set_framelabel(stream* in, int)
{
	log_msg("current framelabel:\n");
	indent(1);
	vq_string label;
	in->read_string(&label);
	log_msg("%s\n", label.c_str());
	indent(-1);
}

void parse_remove_object12(stream* in, int tag_type)
{
	if (tag_type == 5)
	{
		log_msg("remove_object\n");
		indent(1);
		log_msg("character ID: %i\n", in->read_u16());
		log_msg("depth: %i\n", in->read_u16());
		indent(-1);
	}
	else if (tag_type == 28)
	{
		log_msg("remove_object_2\n");
		indent(1);
		log_msg("depth: %i\n", in->read_u16());
		indent(-1);
	}
}

void parse_define_sprite(stream* in, int)
{
	log_msg("define a swfnew sprite:\n");
	indent(1);
	const int end = in->get_tag_end_position();
	const int id = in->read_u16();
	const int frames = in->read_u16();
	log_msg("character ID: %i\n", id);
	log_msg("frame count of sprite: %i\n", frames);
	indent(1);
	const int saved_frame = current_frame;
	current_frame = 0;
	log_msg("\n");
	log_msg("starting frame 0\n\n");
	indent(1);
	++sprite_depth;
	while (in->get_position() < end && !in->at_end())
	{
		const int tag_type = in->open_tag();
		if (tag_type == 0)
		{
			indent(-3);
			log_msg("end of sprite definition\n\n");
		}
		else
			dispatch(in, tag_type);
		in->close_tag();
	}
	--sprite_depth;
	current_frame = saved_frame;
}

void parse_place_object12(stream* in, int tag_type)
{
	if (tag_type == 4)
	{
		log_msg("place_object:\n");
		indent(1);
		log_msg("character ID: %i\n", in->read_u16());
		log_msg("depth: %i\n", in->read_u16());
		matrix::read(in);
		if (in->get_position() < in->get_tag_end_position())
		{
			log_msg("color transform:\n");
			read_cxform(in, false);
			cxform::write();
		}
		indent(-1);
		return;
	}
	in->align();
	log_msg("place_object2:\n");
	indent(1);
	const bool has_actions = in->read_bool();
	const bool has_clip_depth = in->read_bool();
	const bool has_name = in->read_bool();
	const bool has_ratio = in->read_bool();
	const bool has_cxform = in->read_bool();
	const bool has_matrix = in->read_bool();
	const bool has_character = in->read_bool();
	const bool move = in->read_bool();
	log_msg("depth: %i\n", in->read_u16());
	if (has_character)
		log_msg("character ID: %i\n", in->read_u16());
	if (has_matrix)
		matrix::read(in);
	if (has_cxform)
	{
		log_msg("color transform:\n");
		read_cxform(in, true);
		cxform::write();
	}
	if (has_ratio)
		log_msg("ratio: %i\n", in->read_u16());
	if (has_name)
	{
		vq_string name;
		in->read_string(&name);
	}
	if (has_clip_depth)
		log_msg("clipdepth: %i\n", in->read_u16());
	if (has_actions)
		log_msg("has_actions: to be implemented\n");
	if (has_character && move)
		log_msg("replacing a character previously at this depth\n");
	else if (has_character)
		log_msg("placing a character first time at this depth\n");
	else if (move)
		log_msg("moving a character previously at this depth\n");
	indent(-1);
}

uint32_t le32(const unsigned char* b)
{
	return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
} // namespace

void register_tag_loader(int type, loader_function loader) { tag_loaders().add(type, loader); }

int get_indentation() { return ident; }

int format_line(char* buffer, size_t size, int indentation, const char* message)
{
	if (size == 0)
		return 0;
	// A deep indentation (sprites without their end tags keep adding to it)
	// or a long message is cut to the line, never past it; the tabs leave
	// half of the line to the message.
	size_t n = indentation > 0 ? static_cast<size_t>(indentation) : 0;
	if (n > (size - 1) / 2)
		n = (size - 1) / 2;
	std::memset(buffer, '\t', n);
	const size_t length = std::strlen(message);
	const size_t room = size - 1 - n;
	const size_t copied = length < room ? length : room;
	std::memcpy(buffer + n, message, copied);
	// a cut line still ends its line
	if (copied < length && copied > 0 && message[length - 1] == '\n')
		buffer[n + copied - 1] = '\n';
	buffer[n + copied] = 0;
	return static_cast<int>(n + copied);
}

void log_callback(bool, const char* message)
{
	char line[512];
	format_line(line, sizeof(line), ident, message);
	std::fputs(line, stdout);
}

bool dump_swf(vq_file* in)
{
	static bool s_registered = false;
	if (!s_registered)
	{
		s_registered = true;
		register_tag_loader(0, parse_end_movie);
		register_tag_loader(1, parse_show_frame);
		register_tag_loader(2, parse_define_shape123);
		register_tag_loader(22, parse_define_shape123);
		register_tag_loader(32, parse_define_shape123);
		register_tag_loader(4, parse_place_object12);
		register_tag_loader(26, parse_place_object12);
		register_tag_loader(5, parse_remove_object12);
		register_tag_loader(28, parse_remove_object12);
		register_tag_loader(6, parse_define_bits);
		register_tag_loader(8, parse_jpeg_tables);
		register_tag_loader(9, parse_set_background_color);
		register_tag_loader(12, parse_do_action);
		register_tag_loader(39, parse_define_sprite);
		register_tag_loader(43, parse_set_framelabel);
		register_tag_loader(46, parse_define_shape_morph);
	}
	ident = 1;
	current_frame = 0;
	sprite_depth = 0;

	unsigned char header[8] = {};
	in->read_bytes(header, 4);
	in->read_bytes(header + 4, 4);
	const bool compressed = header[0] == 'C';
	if ((header[0] != 'F' && !compressed) || header[1] != 'W' || header[2] != 'S')
	{
		log_msg("\nNo valid SWF file, header is incorrect!\n");
		return false;
	}
	const uint32_t file_length = le32(header + 4);
	log_msg("\nSWF version %i, file length = %i bytes\n", header[3], static_cast<int>(file_length));

	vq_file* source = in;
	vq_file* inflater = nullptr;
	int64_t end = file_length;
	if (compressed)
	{
		log_msg("file is compressed.\n");
		inflater = zlib_adapter::make_inflater(in);
		source = inflater;
		end -= 8;
	}
	const int data_end = end < INT_MAX ? static_cast<int>(end) : INT_MAX;
	{
		stream str(source, data_end);
		str.align();
		const int bits = static_cast<int>(str.read_uint(5));
		rect::x_min = str.read_sint(bits);
		rect::x_max = str.read_sint(bits);
		rect::y_min = str.read_sint(bits);
		rect::y_max = str.read_sint(bits);
		const float frame_rate = str.read_u16() / 256.0f;
		const int frame_count = str.read_u16();

		log_msg("viewport:\n");
		indent(1);
		const int width = rect::x_max - rect::x_min;
		const int height = rect::y_max - rect::y_min;
		log_msg("x_min: %i, x_max: %i,\twidth: %i twips, %4.0f pixels\n", rect::x_min, rect::x_max, width,
		        width / 20.0f);
		log_msg("y_min: %i, y_max: %i, height: %i twips, %4.0f pixels\n", rect::y_min, rect::y_max, height,
		        height / 20.0f);
		indent(-1);
		log_msg("frame rate = %f, number of frames = %d\n", frame_rate, frame_count);
		log_msg("\n");
		log_msg("starting frame 0\n\n");
		indent(1);

		// a file that ends before its header says stops the loop at its last byte
		while (str.get_position() < end && !str.at_end())
		{
			const int tag_type = str.open_tag();
			dispatch(&str, tag_type);
			str.close_tag();
			if (tag_type == 0)
			{
				if (str.get_position() != end)
					log_msg("warning: end of file tag found, while not at the end of the file, aborting\n");
				break;
			}
		}
	}
	delete inflater;
	return true;
}

void parse_swf(vq_file* in)
{
	if (!dump_swf(in))
		return;
	std::fflush(stdout);
	std::exit(0);
}

} // namespace parser
} // namespace vqswf
