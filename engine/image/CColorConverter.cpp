#include "engine/image/CColorConverter.h"
#include "engine/image/PixelWords.h"

#include "engine/video/SColor.h"

#include <cstring>

namespace ruv
{
namespace video
{

namespace
{
using pixel::ld16;
using pixel::ld32;
using pixel::st16;
using pixel::st32;

inline u16 paletteTo16(u32 p)
{
	return (u16)(0x8000 | ((p & 0x00F80000) >> 9) | ((p & 0x0000F800) >> 6) | ((p & 0x000000F8) >> 3));
}

// Output cursor of the row routines: with flip the first input row lands on the
// last output row.
template <class T>
struct RowOut
{
	T* pos;
	s32 step;
	bool flip;
	RowOut(T* out, s32 rowElems, s32 height, bool f) : pos(out), step(rowElems), flip(f)
	{
		if (flip)
			pos = out + (s64)rowElems * height;
	}
	T* begin()
	{
		if (flip)
			pos -= step;
		return pos;
	}
	void end()
	{
		if (!flip)
			pos += step;
	}
};
} // namespace

void CColorConverter::convert1BitTo16Bit(const unsigned char* in, short* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out || width <= 0 || height <= 0)
		return;
	RowOut<short> o(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = (u8*)o.begin();
		s32 shift = 7;
		for (s32 x = 0; x < width; ++x)
		{
			st16(row + 2 * x, ((*in >> shift) & 1) ? 0xFFFF : 0x8000);
			if (--shift < 0)
			{
				shift = 7;
				++in;
			}
		}
		if (shift != 7) // a row ending inside a byte skips the rest of it
			++in;
		in += linepad;
		o.end();
	}
}

void CColorConverter::convert4BitTo16Bit(const unsigned char* in, short* out, s32 width, s32 height, const int* palette, s32 linepad, bool flip)
{
	if (!in || !out || !palette || width <= 0 || height <= 0)
		return;
	RowOut<short> o(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = (u8*)o.begin();
		s32 shift = 4;
		for (s32 x = 0; x < width; ++x)
		{
			st16(row + 2 * x, paletteTo16((u32)palette[(*in >> shift) & 0xF]));
			if (shift == 0)
			{
				shift = 4;
				++in;
			}
			else
				shift = 0;
		}
		if (shift == 0)
			++in;
		in += linepad;
		o.end();
	}
}

void CColorConverter::convert8BitTo16Bit(const unsigned char* in, short* out, s32 width, s32 height, const int* palette, s32 linepad, bool flip)
{
	if (!in || !out || !palette || width <= 0 || height <= 0)
		return;
	RowOut<short> o(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = (u8*)o.begin();
		for (s32 x = 0; x < width; ++x)
			st16(row + 2 * x, paletteTo16((u32)palette[in[x]]));
		in += width + linepad;
		o.end();
	}
}

void CColorConverter::convert16BitTo16Bit(const short* in, short* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out || width <= 0 || height <= 0)
		return;
	RowOut<short> o(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		std::memcpy(o.begin(), in, (size_t)width * 2);
		in += width + linepad / 2;
		o.end();
	}
}

void CColorConverter::convert24BitTo24Bit(const unsigned char* in, unsigned char* out, s32 width, s32 height, s32 linepad, bool flip, bool bgr)
{
	if (!in || !out || width <= 0 || height <= 0)
		return;
	const s32 rowBytes = width * 3;
	RowOut<unsigned char> o(out, rowBytes, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		unsigned char* row = o.begin();
		if (bgr)
		{
			s32 x = 0;
			// apart rows: one 4-byte load and store a pixel, the byte after it written
			// again by the next pixel; the last pixel, which has no next, goes by bytes
			if (row + rowBytes <= in || in + rowBytes <= row)
				for (; x + 3 < rowBytes; x += 3)
				{
					u32 v;
					std::memcpy(&v, in + x, 4);
					// bytes b g r n become r g b 0
					v = __builtin_bswap32(v) >> 8;
					std::memcpy(row + x, &v, 4);
				}
			for (; x < rowBytes; x += 3)
			{
				row[x] = in[x + 2];
				row[x + 1] = in[x + 1];
				row[x + 2] = in[x];
			}
		}
		else
			std::memcpy(row, in, (size_t)rowBytes);
		in += rowBytes + linepad;
		o.end();
	}
}

void CColorConverter::convert32BitTo32Bit(const int* in, int* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out || width <= 0 || height <= 0)
		return;
	RowOut<int> o(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		std::memcpy(o.begin(), in, (size_t)width * 4);
		in += width + linepad;
		o.end();
	}
}

void CColorConverter::convert_R8G8B8toR8G8B8A8(const unsigned char* in, unsigned char* out, s32 width, s32 height, s32 linepad, bool flip, bool bgr)
{
	if (!in || !out || width <= 0 || height <= 0)
		return;
	RowOut<unsigned char> o(out, width * 4, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		unsigned char* row = o.begin();
		for (s32 x = 0; x < width; ++x)
		{
			row[4 * x] = bgr ? in[3 * x + 2] : in[3 * x];
			row[4 * x + 1] = in[3 * x + 1];
			row[4 * x + 2] = bgr ? in[3 * x] : in[3 * x + 2];
			row[4 * x + 3] = 255;
		}
		in += width * 3 + linepad;
		o.end();
	}
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const int* in, int* out, s32 width, s32 height, s32 linepad, bool flip)
{
	if (!in || !out || width <= 0 || height <= 0)
		return;
	RowOut<int> o(out, width, height, flip);
	for (s32 y = 0; y < height; ++y)
	{
		u8* row = (u8*)o.begin();
		for (s32 x = 0; x < width; ++x)
			st32(row + 4 * x, __builtin_bswap32(ld32((const u8*)(in + x))));
		in += width + linepad;
		o.end();
	}
}

void CColorConverter::convert16bitToA8R8G8B8andResize(const short* in, int* out, s32 newWidth, s32 newHeight, s32 currentWidth, s32 currentHeight)
{
	if (!in || !out || newWidth <= 0 || newHeight <= 0 || currentWidth <= 0 || currentHeight <= 0)
		return;
	const f32 sourceXStep = (f32)currentWidth / (f32)newWidth;
	const f32 sourceYStep = (f32)currentHeight / (f32)newHeight;
	for (s32 x = 0; x < newWidth; ++x)
	{
		f32 sy = 0.0f;
		s32 srcX = (s32)((f32)x * sourceXStep);
		if (srcX >= currentWidth)
			srcX = currentWidth - 1;
		for (s32 y = 0; y < newHeight; ++y)
		{
			s32 srcY = (s32)sy;
			if (srcY >= currentHeight)
				srcY = currentHeight - 1;
			const u32 t = (u16)ld16((const u8*)(in + (s64)srcY * currentWidth + srcX));
			const u32 word = ((t & 0x8000) << 16) | ((t & 0x7C00) << 9) | ((t & 0x03E0) << 6) | ((t & 0x001F) << 3);
			st32((u8*)(out + (s64)y * newWidth + x), word);
			sy += sourceYStep;
		}
	}
}

// ---- run routines ----

void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 3)
	{
		const u32 c = ld16(s);
		d[0] = (u8)((c & 0x1F) << 3);
		d[1] = (u8)((c & 0x3E0) >> 2);
		d[2] = (u8)((c & 0x7C00) >> 7);
	}
}

void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 3)
	{
		const u32 c = ld16(s);
		d[0] = (u8)((c & 0x7C00) >> 7);
		d[1] = (u8)((c & 0x3E0) >> 2);
		d[2] = (u8)((c & 0x1F) << 3);
	}
}

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 4)
		st32(d, A1R5G5B5toA8R8G8B8(ld16(s)));
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 count, void* dP)
{
	if (count > 0)
		std::memcpy(dP, sP, (size_t)count * 2);
}

void CColorConverter::convert_A1R5G5B5toR5G6B5(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 2)
		st16(d, A1R5G5B5toR5G6B5(ld16(s)));
}

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, d += 3)
	{
		d[0] = s[2];
		d[1] = s[1];
		d[2] = s[0];
	}
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, d += 3)
	{
		d[0] = s[0];
		d[1] = s[1];
		d[2] = s[2];
	}
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 count, void* dP)
{
	if (count > 0)
		std::memcpy(dP, sP, (size_t)count * 4);
}

void CColorConverter::convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, d += 2)
		st16(d, A8R8G8B8toA1R5G5B5(ld32(s)));
}

void CColorConverter::convert_A8R8G8B8toR5G6B5(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, d += 2)
	{
		const u32 r = s[2] >> 3, g = s[1] >> 2, b = s[0] >> 3;
		st16(d, (r << 11) | (g << 5) | b);
	}
}

void CColorConverter::convert_A8R8G8B8toR3G3B2(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, ++d)
		*d = (u8)((s[2] & 0xE0) | ((s[1] & 0xE0) >> 3) | (s[0] >> 6));
}

void CColorConverter::convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, d += 4)
	{
		const u32 c = ld32(s);
		st32(d, (c << 8) | (c >> 24));
	}
}

void CColorConverter::convert_R8G8B8A8toA8R8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 4, d += 4)
	{
		const u32 c = ld32(s);
		st32(d, (c >> 8) | (c << 24));
	}
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* sP, s32 count, void* dP)
{
	if (count > 0)
		std::memcpy(dP, sP, (size_t)count * 3);
}

void CColorConverter::convert_R8G8B8toA8R8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 3, d += 4)
		st32(d, 0xFF000000u | ((u32)s[0] << 16) | ((u32)s[1] << 8) | s[2]);
}

void CColorConverter::convert_R8G8B8toA1R5G5B5(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 3, d += 2)
		st16(d, 0x8000 | ((u32)(s[0] >> 3) << 10) | ((u32)(s[1] >> 3) << 5) | (u32)(s[2] >> 3));
}

void CColorConverter::convert_R8G8B8toR5G6B5(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 3, d += 2)
		st16(d, ((u32)(s[0] >> 3) << 11) | ((u32)(s[1] >> 2) << 5) | (u32)(s[2] >> 3));
}

void CColorConverter::convert_R5G6B5toR5G6B5(const void* sP, s32 count, void* dP)
{
	if (count > 0)
		std::memcpy(dP, sP, (size_t)count * 2);
}

void CColorConverter::convert_R5G6B5toR8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 3)
	{
		const u32 c = ld16(s);
		d[0] = (u8)((c & 0xF800) >> 8);
		d[1] = (u8)((c & 0x07E0) >> 3);
		d[2] = (u8)((c & 0x001F) << 3);
	}
}

void CColorConverter::convert_R5G6B5toB8G8R8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 3)
	{
		const u32 c = ld16(s);
		d[0] = (u8)((c & 0x001F) << 3);
		d[1] = (u8)((c & 0x07E0) >> 3);
		d[2] = (u8)((c & 0xF800) >> 8);
	}
}

void CColorConverter::convert_R5G6B5toA8R8G8B8(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 4)
		st32(d, R5G6B5toA8R8G8B8(ld16(s)));
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* sP, s32 count, void* dP)
{
	const u8* s = (const u8*)sP;
	u8* d = (u8*)dP;
	for (s32 i = 0; i < count; ++i, s += 2, d += 2)
		st16(d, R5G6B5toA1R5G5B5(ld16(s)));
}

bool CColorConverter::convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 count, void* dP, ECOLOR_FORMAT dF)
{
	typedef void (*Run)(const void*, s32, void*);
	Run run = 0;
	switch (sF)
	{
	case ECF_A1R5G5B5:
		switch (dF)
		{
		case ECF_A1R5G5B5: run = convert_A1R5G5B5toA1R5G5B5; break;
		case ECF_R5G6B5: run = convert_A1R5G5B5toR5G6B5; break;
		// R8G8B8 is red first in memory; the blue-first routine belongs to the BMP writer.
		case ECF_R8G8B8: run = convert_A1R5G5B5toB8G8R8; break;
		case ECF_A8R8G8B8: run = convert_A1R5G5B5toA8R8G8B8; break;
		default: break;
		}
		break;
	case ECF_R5G6B5:
		switch (dF)
		{
		case ECF_A1R5G5B5: run = convert_R5G6B5toA1R5G5B5; break;
		case ECF_R5G6B5: run = convert_R5G6B5toR5G6B5; break;
		case ECF_R8G8B8: run = convert_R5G6B5toR8G8B8; break;
		case ECF_A8R8G8B8: run = convert_R5G6B5toA8R8G8B8; break;
		default: break;
		}
		break;
	case ECF_R8G8B8:
		switch (dF)
		{
		case ECF_A1R5G5B5: run = convert_R8G8B8toA1R5G5B5; break;
		case ECF_R5G6B5: run = convert_R8G8B8toR5G6B5; break;
		case ECF_R8G8B8: run = convert_R8G8B8toR8G8B8; break;
		case ECF_A8R8G8B8: run = convert_R8G8B8toA8R8G8B8; break;
		default: break;
		}
		break;
	case ECF_A8R8G8B8:
		switch (dF)
		{
		case ECF_A1R5G5B5: run = convert_A8R8G8B8toA1R5G5B5; break;
		case ECF_R5G6B5: run = convert_A8R8G8B8toR5G6B5; break;
		case ECF_R8G8B8: run = convert_A8R8G8B8toR8G8B8; break;
		case ECF_A8R8G8B8: run = convert_A8R8G8B8toA8R8G8B8; break;
		case ECF_R8G8B8A8: run = convert_A8R8G8B8toR8G8B8A8; break;
		default: break;
		}
		break;
	case ECF_R8G8B8A8:
		// lets RGBA images reach every format through A8R8G8B8
		if (dF == ECF_A8R8G8B8)
			run = convert_R8G8B8A8toA8R8G8B8;
		break;
	default:
		break;
	}
	if (!run)
		return false;
	if (count > 0)
		run(sP, count, dP);
	return true;
}

} // namespace video
} // namespace ruv
