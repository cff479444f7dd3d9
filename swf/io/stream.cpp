#include "swf/io/stream.h"

#include "swf/base/vq_string.h"
#include "swf/io/membuf.h"
#include "swf/io/vq_file.h"

#include <cstring>

namespace vqswf
{

stream::stream(vq_file* input, int data_end)
    : m_input(input), m_data_end(data_end)
{
}

stream::~stream() {}

uint8_t stream::fetch_byte()
{
	uint8_t b = 0;
	if (m_input->read_bytes(&b, 1) != 1)
	{
		m_at_end = true;
		return 0;
	}
	return b;
}

void stream::fetch_bytes(unsigned char* dst, int count)
{
	const int got = m_input->read_bytes(dst, count);
	if (got != count)
	{
		m_at_end = true;
		std::memset(dst, 0, static_cast<size_t>(count));
	}
}

uint32_t stream::read_uint(int bits)
{
	if (bits > 32)
		bits = 32;
	uint32_t value = 0;
	while (bits > 0)
	{
		if (m_unused_bits == 0)
		{
			m_current_byte = fetch_byte();
			m_unused_bits = 8;
		}
		if (bits < m_unused_bits)
		{
			const int shift = m_unused_bits - bits;
			value |= static_cast<uint32_t>(m_current_byte) >> shift;
			m_current_byte &= static_cast<uint8_t>((1u << shift) - 1);
			m_unused_bits = static_cast<uint8_t>(shift);
			break;
		}
		bits -= m_unused_bits;
		value |= static_cast<uint32_t>(m_current_byte) << bits;
		m_current_byte = 0;
		m_unused_bits = 0;
	}
	return value;
}

int32_t stream::read_sint(int bits)
{
	if (bits > 32)
		bits = 32;
	if (bits <= 0)
		return 0;
	uint32_t value = read_uint(bits);
	if (bits < 32 && (value & (1u << (bits - 1))))
		value |= ~0u << bits;
	return static_cast<int32_t>(value);
}

uint8_t stream::read_u8()
{
	align();
	return fetch_byte();
}

uint16_t stream::read_u16()
{
	align();
	unsigned char b[2];
	fetch_bytes(b, 2);
	return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t stream::read_u32()
{
	align();
	unsigned char b[4];
	fetch_bytes(b, 4);
	return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
	       (static_cast<uint32_t>(b[3]) << 24);
}

float stream::read_fixed() { return static_cast<float>(read_s32()) / 65536.0f; }

float stream::read_float()
{
	const uint32_t bits = read_u32();
	float value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

double stream::read_double()
{
	align();
	unsigned char b[8];
	fetch_bytes(b, 8);
	uint64_t bits = 0;
	for (int k = 7; k >= 0; --k)
		bits = (bits << 8) | b[k];
	double value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

float stream::read_float16()
{
	const uint32_t h = read_u16();
	const uint32_t exponent = (h >> 10) & 0x1F;
	uint32_t bits = (h & 0x8000) << 16;
	if (exponent != 0)
		bits |= (exponent + 111) << 23;
	bits |= (h & 0x3FF) << 13;
	float value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

uint32_t stream::read_vu32()
{
	uint32_t value = read_u8();
	if (!(value & 0x80))
		return value;
	value = (value & 0x7F) | (static_cast<uint32_t>(read_u8()) << 7);
	if (!(value & 0x4000))
		return value;
	value = (value & 0x3FFF) | (static_cast<uint32_t>(read_u8()) << 14);
	if (!(value & 0x200000))
		return value;
	value = (value & 0x1FFFFF) | (static_cast<uint32_t>(read_u8()) << 21);
	if (!(value & 0x10000000))
		return value;
	return (value & 0x0FFFFFFF) | (static_cast<uint32_t>(read_u8()) << 28);
}

void stream::read_string(vq_string* out)
{
	align();
	*out = "";
	char chunk[64];
	int n = 0;
	for (;;)
	{
		unsigned char b = 0;
		// the input's end ends the string too
		if (m_input->read_bytes(&b, 1) != 1)
		{
			m_at_end = true;
			break;
		}
		if (b == 0)
			break;
		chunk[n++] = static_cast<char>(b);
		if (n == static_cast<int>(sizeof(chunk)) - 1)
		{
			chunk[n] = 0;
			*out += chunk;
			n = 0;
		}
	}
	chunk[n] = 0;
	*out += chunk;
	out->invalidate_hashes();
}

void stream::read_string_with_length(vq_string* out)
{
	align();
	const int length = read_u8();
	read_string_with_length(length, out);
}

void stream::read_string_with_length(int length, vq_string* out)
{
	align();
	*out = "";
	if (length < 1)
	{
		out->invalidate_hashes();
		return;
	}
	char chunk[64];
	int n = 0;
	for (int i = 0; i < length; ++i)
	{
		unsigned char b = 0;
		if (m_input->read_bytes(&b, 1) != 1)
		{
			m_at_end = true;
			break;
		}
		if (b == 0)
			continue;
		chunk[n++] = static_cast<char>(b);
		if (n == static_cast<int>(sizeof(chunk)) - 1)
		{
			chunk[n] = 0;
			*out += chunk;
			n = 0;
		}
	}
	chunk[n] = 0;
	*out += chunk;
	out->invalidate_hashes();
}

int stream::get_position() { return m_input->get_position(); }

int stream::set_position(int position)
{
	align();
	return m_input->set_position(position);
}

int stream::open_tag()
{
	align();
	const int header = read_u16();
	const int type = header >> 6;
	long long length = header & 0x3F;
	if (length == 0x3F)
		length = read_s32();
	const long long start = get_position();
	const long long limit = m_tag_stack.size() > 0 ? m_tag_stack.back() : m_data_end;
	long long end = start + length;
	// A negative length, or an end past the parent tag or the data, would let
	// close_tag seek somewhere a tag loop has already been.
	if (length < 0 || end > limit)
		end = limit;
	m_tag_stack.push_back(static_cast<int>(end));
	return type;
}

void stream::close_tag()
{
	if (m_tag_stack.size() == 0)
		return;
	const int end = m_tag_stack.back();
	m_tag_stack.pop_back();
	m_input->set_position(end);
	m_unused_bits = 0;
}

int stream::read_rest_of_tag(membuf* out)
{
	align();
	const int start = out->size();
	const int end = get_tag_end_position();
	while (!m_at_end)
	{
		const int left = end - get_position();
		if (left <= 0)
			break;
		// doubling what has arrived keeps copies few and memory within twice the data
		const int before = out->size();
		const int step = before - start > 65536 ? before - start : 65536;
		const int block = left < step ? left : step;
		if (!out->resize(before + block))
			break;
		const int got = m_input->read_bytes(static_cast<unsigned char*>(out->data()) + before, block);
		if (got != block)
		{
			out->resize(before + (got > 0 ? got : 0));
			m_at_end = true;
		}
	}
	return out->size() - start;
}

int stream::bytes_left()
{
	const int64_t left = static_cast<int64_t>(get_tag_end_position()) - get_position();
	return left > 0 ? static_cast<int>(left) : 0;
}

int stream::bytes_left_in_data()
{
	const int64_t left = static_cast<int64_t>(m_data_end) - get_position();
	return left > 0 ? static_cast<int>(left) : 0;
}

bool stream::past_tag() { return m_at_end || get_position() > get_tag_end_position(); }

int stream::get_tag_end_position()
{
	if (m_tag_stack.size() == 0)
		return get_position();
	return m_tag_stack.back();
}

} // namespace vqswf
