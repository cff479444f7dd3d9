#include "tests/support/SwfWriter.h"

#include <cstring>
#include <zlib.h>

namespace kvtest
{

SwfBits& SwfBits::ub(int bits, uint32_t value)
{
	for (int i = bits - 1; i >= 0; --i)
	{
		Partial = (Partial << 1) | ((value >> i) & 1);
		if (++PartialBits == 8)
		{
			Out.push_back(static_cast<char>(Partial));
			Partial = 0;
			PartialBits = 0;
		}
	}
	return *this;
}

SwfBits& SwfBits::sb(int bits, int32_t value) { return ub(bits, static_cast<uint32_t>(value)); }

SwfBits& SwfBits::align()
{
	if (PartialBits > 0)
		ub(8 - PartialBits, 0);
	return *this;
}

SwfBits& SwfBits::u8(unsigned v)
{
	align();
	Out.push_back(static_cast<char>(v & 0xFF));
	return *this;
}

SwfBits& SwfBits::u16(unsigned v) { return u8(v).u8(v >> 8); }
SwfBits& SwfBits::u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

SwfBits& SwfBits::f32(float v)
{
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	return u32(bits);
}

SwfBits& SwfBits::f64(double v)
{
	uint64_t bits;
	std::memcpy(&bits, &v, 8);
	return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
}

SwfBits& SwfBits::str(const std::string& s) { return raw(s).u8(0); }

SwfBits& SwfBits::raw(const std::string& bytes)
{
	align();
	Out += bytes;
	return *this;
}

int signedBits(int32_t value)
{
	int bits = 1;
	while (bits < 32 && (value < -(1 << (bits - 1)) || value >= (1 << (bits - 1))))
		++bits;
	return bits;
}

namespace
{
int widest(std::initializer_list<int32_t> values)
{
	int bits = 1;
	for (int32_t v : values)
		if (signedBits(v) > bits)
			bits = signedBits(v);
	return bits;
}
} // namespace

SwfBits& SwfBits::rect(int x_min, int x_max, int y_min, int y_max)
{
	const int n = widest({x_min, x_max, y_min, y_max});
	align();
	ub(5, static_cast<uint32_t>(n)).sb(n, x_min).sb(n, x_max).sb(n, y_min).sb(n, y_max);
	return align();
}

SwfBits& SwfBits::matrix(bool has_scale, int32_t scale_x, int32_t scale_y, bool has_rotate, int32_t skew0,
                         int32_t skew1, int32_t tx, int32_t ty)
{
	align();
	ub(1, has_scale);
	if (has_scale)
	{
		const int n = widest({scale_x, scale_y});
		ub(5, static_cast<uint32_t>(n)).sb(n, scale_x).sb(n, scale_y);
	}
	ub(1, has_rotate);
	if (has_rotate)
	{
		const int n = widest({skew0, skew1});
		ub(5, static_cast<uint32_t>(n)).sb(n, skew0).sb(n, skew1);
	}
	const int n = (tx == 0 && ty == 0) ? 0 : widest({tx, ty});
	ub(5, static_cast<uint32_t>(n));
	if (n > 0)
		sb(n, tx).sb(n, ty);
	return align();
}

SwfBits& SwfBits::cxform(bool with_alpha, bool has_mult, const int32_t mult[4], bool has_add, const int32_t add[4])
{
	const int channels = with_alpha ? 4 : 3;
	int n = 1;
	for (int c = 0; c < channels; ++c)
	{
		if (has_mult && signedBits(mult[c]) > n)
			n = signedBits(mult[c]);
		if (has_add && signedBits(add[c]) > n)
			n = signedBits(add[c]);
	}
	align();
	ub(1, has_add).ub(1, has_mult).ub(4, static_cast<uint32_t>(n));
	if (has_mult)
		for (int c = 0; c < channels; ++c)
			sb(n, mult[c]);
	if (has_add)
		for (int c = 0; c < channels; ++c)
			sb(n, add[c]);
	return align();
}

std::string SwfBits::bytes() const
{
	std::string out = Out;
	if (PartialBits > 0)
		out.push_back(static_cast<char>(Partial << (8 - PartialBits)));
	return out;
}

std::string swfTag(int type, const std::string& body, bool force_long)
{
	SwfBits b;
	const size_t length = body.size();
	if (length < 63 && !force_long)
		b.u16(static_cast<unsigned>(type << 6) | static_cast<unsigned>(length));
	else
		b.u16(static_cast<unsigned>(type << 6) | 63).u32(static_cast<uint32_t>(length));
	return b.bytes() + body;
}

std::string zlibCompress(const std::string& data)
{
	uLongf size = compressBound(static_cast<uLong>(data.size()));
	std::string out(size, '\0');
	compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
	         static_cast<uLong>(data.size()));
	out.resize(size);
	return out;
}

std::string swfMovie(const std::string& tags, bool compressed, int version, int frame_count, unsigned rate_8_8,
                     int64_t length_override)
{
	SwfBits body;
	body.rect(0, 6400, 0, 4800).u16(rate_8_8).u16(static_cast<unsigned>(frame_count)).raw(tags);
	const std::string rest = body.bytes();
	const uint32_t length =
	    length_override >= 0 ? static_cast<uint32_t>(length_override) : static_cast<uint32_t>(8 + rest.size());
	SwfBits header;
	header.raw(compressed ? "CWS" : "FWS").u8(static_cast<unsigned>(version)).u32(length);
	return header.bytes() + (compressed ? zlibCompress(rest) : rest);
}

} // namespace kvtest
