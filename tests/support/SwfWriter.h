#ifndef KV_TESTS_SWFWRITER_H_INCLUDED
#define KV_TESTS_SWFWRITER_H_INCLUDED

// A small writer of SWF data for the player's tests, fuzz seeds and
// benchmarks: bit fields, the record types, tag headers and whole movies,
// plain or compressed. Every SWF byte a test reads is made here.

#include <cstdint>
#include <string>

namespace kvtest
{

//! Bits most significant first, then bytes little-endian. Byte writes first
//! finish the current partial byte with zero bits, as a reader aligns.
class SwfBits
{
public:
	SwfBits& ub(int bits, uint32_t value);
	SwfBits& sb(int bits, int32_t value);
	SwfBits& align();

	SwfBits& u8(unsigned v);
	SwfBits& u16(unsigned v);
	SwfBits& u32(uint32_t v);
	SwfBits& f32(float v);
	SwfBits& f64(double v);
	//! Zero-terminated.
	SwfBits& str(const std::string& s);
	SwfBits& raw(const std::string& bytes);

	//! RECT with the smallest field width that holds the four values.
	SwfBits& rect(int x_min, int x_max, int y_min, int y_max);
	//! MATRIX: scale and rotate in 16.16 fixed point (written when has_*), translation in twips.
	SwfBits& matrix(bool has_scale, int32_t scale_x, int32_t scale_y, bool has_rotate, int32_t skew0, int32_t skew1,
	                int32_t tx, int32_t ty);
	//! CXFORM (with_alpha: the RGBA form); multiplies in 8.8 fixed point.
	SwfBits& cxform(bool with_alpha, bool has_mult, const int32_t mult[4], bool has_add, const int32_t add[4]);

	//! The bytes so far, the partial byte included.
	std::string bytes() const;

private:
	std::string Out;
	uint32_t Partial = 0;
	int PartialBits = 0;
};

//! Bits a signed field needs for value (at least 1).
int signedBits(int32_t value);

//! A tag: short header when the body is under 63 bytes, unless forced long.
std::string swfTag(int type, const std::string& body, bool force_long = false);

//! A movie: the 8-byte header ("FWS", or "CWS" with the rest zlib-compressed),
//! the frame rectangle, rate (8.8), frame count, then the given tag bytes. The
//! length field holds the uncompressed size unless length_override >= 0.
std::string swfMovie(const std::string& tags, bool compressed, int version = 8, int frame_count = 1,
                     unsigned rate_8_8 = 0x1E00, int64_t length_override = -1);

//! zlib's compress of data.
std::string zlibCompress(const std::string& data);

} // namespace kvtest

#endif
