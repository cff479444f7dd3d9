#include "community/graphics/VidoRaster.h"

#include "community/graphics/CVidoImage.h"

#include <cstring>

namespace vido
{

namespace
{

// Pixels are loaded and stored through memcpy: blocks need no alignment.
inline uint16_t ld16(const uint8_t* p)
{
	uint16_t v;
	std::memcpy(&v, p, 2);
	return v;
}
inline uint32_t ld32(const uint8_t* p)
{
	uint32_t v;
	std::memcpy(&v, p, 4);
	return v;
}
inline void st16(uint8_t* p, uint32_t v)
{
	const uint16_t w = static_cast<uint16_t>(v);
	std::memcpy(p, &w, 2);
}
inline void st32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

//! d moved toward s by a / 256 of the difference, the shift flooring.
inline int mix(int d, int s, int a) { return d + ((a * (s - d)) >> 8); }

inline uint32_t blend565(uint32_t d, uint32_t s, int a)
{
	const int r = mix((d >> 11) & 0x1F, (s >> 11) & 0x1F, a);
	const int g = mix((d >> 5) & 0x3F, (s >> 5) & 0x3F, a);
	const int b = mix(d & 0x1F, s & 0x1F, a);
	return static_cast<uint32_t>((r << 11) | (g << 5) | b);
}

inline uint32_t blend444(uint32_t d, uint32_t s, int a)
{
	const int r = mix((d >> 8) & 0xF, (s >> 8) & 0xF, a);
	const int g = mix((d >> 4) & 0xF, (s >> 4) & 0xF, a);
	const int b = mix(d & 0xF, s & 0xF, a);
	return static_cast<uint32_t>((r << 8) | (g << 4) | b);
}

inline uint32_t blend888(uint32_t d, uint32_t s, int a)
{
	const int r = mix((d >> 16) & 0xFF, (s >> 16) & 0xFF, a);
	const int g = mix((d >> 8) & 0xFF, (s >> 8) & 0xFF, a);
	const int b = mix(d & 0xFF, s & 0xFF, a);
	return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

// 0xAARRGGBB reduced to the destination's precision by dropping low bits.
inline uint32_t to565(uint32_t c) { return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F); }
inline uint32_t to444(uint32_t c) { return ((c >> 12) & 0xF00) | ((c >> 8) & 0x0F0) | ((c >> 4) & 0x00F); }

//! A finished 5-6-5 pixel toward white (b > 0) or black (b < 0) by b / 16.
inline uint32_t bright565(uint32_t c, int b)
{
	int ch[3] = {static_cast<int>((c >> 11) & 0x1F) * 2, static_cast<int>((c >> 5) & 0x3F),
		static_cast<int>(c & 0x1F) * 2};
	for (int& v : ch)
		v = b > 0 ? v + b * (63 - v) / 16 : v + b * v / 16;
	return static_cast<uint32_t>(((ch[0] / 2) << 11) | (ch[1] << 5) | (ch[2] / 2));
}

//! The blitters' frame: rows of width pixels; op(destination pixel, source
//! pixel, mask byte or null) per pixel.
template <int SrcSize, typename Op> void* frame(void* dst, const void* src, const BlitParam* p, Op op)
{
	uint8_t* drow = static_cast<uint8_t*>(dst);
	const uint8_t* srow = static_cast<const uint8_t*>(src);
	const uint8_t* mrow = p->alphaMask;
	const int width = p->width, step = p->dstStep;
	for (int y = 0; y < p->height; ++y)
	{
		uint8_t* d = drow;
		const uint8_t* s = srow;
		for (int x = 0; x < width; ++x)
		{
			op(d, s, mrow ? mrow + x : nullptr);
			d += step;
			s += SrcSize;
		}
		drow += p->dstRowStep;
		srow += p->srcPitch;
		if (mrow)
			mrow += p->srcPitch;
	}
	return dst;
}

const uint16_t* pal16(const BlitParam* p) { return static_cast<const uint16_t*>(p->palette); }
const uint32_t* pal32(const BlitParam* p) { return static_cast<const uint32_t*>(p->palette); }

} // namespace

void* BlitD8S8(void* dst, const void* src, const BlitParam* p)
{
	return frame<1>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) { *d = *s; });
}

void* BlitD8S8K(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t key = p->colorKey;
	return frame<1>(dst, src, p, [key](uint8_t* d, const uint8_t* s, const uint8_t*) {
		if (*s != key)
			*d = *s;
	});
}

void* BlitD16S8P(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	return frame<1>(dst, src, p, [pal](uint8_t* d, const uint8_t* s, const uint8_t*) { st16(d, pal[*s]); });
}

void* BlitD24S8P(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t* pal = pal32(p);
	return frame<1>(dst, src, p, [pal](uint8_t* d, const uint8_t* s, const uint8_t*) { st32(d, pal[*s]); });
}

void* BlitD12S8PO(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	const int a = p->opacity;
	return frame<1>(dst, src, p,
		[pal, a](uint8_t* d, const uint8_t* s, const uint8_t*) { st16(d, blend444(ld16(d), pal[*s], a)); });
}

void* BlitD16S8PO(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	const int a = p->opacity;
	return frame<1>(dst, src, p,
		[pal, a](uint8_t* d, const uint8_t* s, const uint8_t*) { st16(d, blend565(ld16(d), pal[*s], a)); });
}

void* BlitD24S8PO(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t* pal = pal32(p);
	const int a = p->opacity;
	return frame<1>(dst, src, p,
		[pal, a](uint8_t* d, const uint8_t* s, const uint8_t*) { st32(d, blend888(ld32(d), pal[*s], a)); });
}

void* BlitD16S8PK(void* dst, const void* src, const BlitParam* p)
{
	if (p->brightness != 0)
		return BlitD16S8PB(dst, src, p);
	const uint16_t* pal = pal16(p);
	const uint32_t key = p->colorKey;
	if (p->dstStep == 2 && (reinterpret_cast<uintptr_t>(dst) & 1) == 0 && (p->dstRowStep & 1) == 0)
	{
		// rows of adjacent pixels, four a step
		uint8_t* drow = static_cast<uint8_t*>(dst);
		const uint8_t* srow = static_cast<const uint8_t*>(src);
		const int width = p->width;
		const uint16_t k = static_cast<uint16_t>(key);
		const bool keyable = key <= 0xFFFF;
		for (int y = 0; y < p->height; ++y, drow += p->dstRowStep, srow += p->srcPitch)
		{
			uint16_t* d = reinterpret_cast<uint16_t*>(drow);
			const uint8_t* sp = srow;
			int x = width;
			for (; x >= 4; x -= 4, d += 4, sp += 4)
			{
				const uint16_t c0 = pal[sp[0]], c1 = pal[sp[1]], c2 = pal[sp[2]], c3 = pal[sp[3]];
				if (!keyable || c0 != k)
					d[0] = c0;
				if (!keyable || c1 != k)
					d[1] = c1;
				if (!keyable || c2 != k)
					d[2] = c2;
				if (!keyable || c3 != k)
					d[3] = c3;
			}
			for (; x > 0; --x, ++d, ++sp)
			{
				const uint16_t c = pal[*sp];
				if (!keyable || c != k)
					*d = c;
			}
		}
		return dst;
	}
	return frame<1>(dst, src, p, [pal, key](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint16_t c = pal[*s];
		if (c != key)
			st16(d, c);
	});
}

void* BlitD24S8PK(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t* pal = pal32(p);
	const uint32_t key = p->colorKey;
	return frame<1>(dst, src, p, [pal, key](uint8_t* d, const uint8_t* s, const uint8_t*) {
		if (*s != key)
			st32(d, pal[*s]);
	});
}

void* BlitD16S8PB(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	const uint32_t key = p->colorKey;
	const int b = p->brightness;
	return frame<1>(dst, src, p, [pal, key, b](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint16_t c = pal[*s];
		if (c != key)
			st16(d, bright565(c, b));
	});
}

void* BlitD12S8PKO(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	const uint32_t key = p->colorKey;
	const int a = p->opacity;
	return frame<1>(dst, src, p, [pal, key, a](uint8_t* d, const uint8_t* s, const uint8_t*) {
		if (*s != key)
			st16(d, blend444(ld16(d), pal[*s], a));
	});
}

void* BlitD16S8PKO(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	const uint32_t key = p->colorKey;
	const int a = p->opacity;
	return frame<1>(dst, src, p, [pal, key, a](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint16_t c = pal[*s];
		if (c != key)
			st16(d, blend565(ld16(d), c, a));
	});
}

void* BlitD24S8PKO(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t* pal = pal32(p);
	const uint32_t key = p->colorKey;
	const int a = p->opacity;
	return frame<1>(dst, src, p, [pal, key, a](uint8_t* d, const uint8_t* s, const uint8_t*) {
		if (*s != key)
			st32(d, blend888(ld32(d), pal[*s], a));
	});
}

void* BlitD16S8A(void* dst, const void* src, const BlitParam* p)
{
	if (p->brightness != 0)
		return BlitD16S8AB(dst, src, p);
	const uint16_t* pal = pal16(p);
	return frame<1>(dst, src, p,
		[pal](uint8_t* d, const uint8_t* s, const uint8_t* m) { st16(d, blend565(ld16(d), pal[*s], *m)); });
}

void* BlitD16S8AB(void* dst, const void* src, const BlitParam* p)
{
	const uint16_t* pal = pal16(p);
	const int b = p->brightness;
	return frame<1>(dst, src, p, [pal, b](uint8_t* d, const uint8_t* s, const uint8_t* m) {
		st16(d, bright565(blend565(ld16(d), pal[*s], *m), b));
	});
}

void* BlitD12S32A(void* dst, const void* src, const BlitParam* p)
{
	return frame<4>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		st16(d, blend444(ld16(d), to444(c), static_cast<int>(c >> 24)));
	});
}

void* BlitD16S32A(void* dst, const void* src, const BlitParam* p)
{
	return frame<4>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		st16(d, blend565(ld16(d), to565(c), static_cast<int>(c >> 24)));
	});
}

void* BlitD24S32A(void* dst, const void* src, const BlitParam* p)
{
	return frame<4>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		st32(d, blend888(ld32(d), c & 0xFFFFFF, static_cast<int>(c >> 24)));
	});
}

void* BlitD12S32AO(void* dst, const void* src, const BlitParam* p)
{
	const int o = p->opacity;
	return frame<4>(dst, src, p, [o](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		st16(d, blend444(ld16(d), to444(c), (static_cast<int>(c >> 24) * o) >> 8));
	});
}

void* BlitD16S32AO(void* dst, const void* src, const BlitParam* p)
{
	const int o = p->opacity;
	return frame<4>(dst, src, p, [o](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		st16(d, blend565(ld16(d), to565(c), (static_cast<int>(c >> 24) * o) >> 8));
	});
}

void* BlitD24S32AO(void* dst, const void* src, const BlitParam* p)
{
	const int o = p->opacity;
	return frame<4>(dst, src, p, [o](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		st32(d, blend888(ld32(d), c & 0xFFFFFF, (static_cast<int>(c >> 24) * o) >> 8));
	});
}

void* BlitD16S16(void* dst, const void* src, const BlitParam* p)
{
	return frame<2>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) { std::memcpy(d, s, 2); });
}

void* BlitD16S16In2Byte(void* dst, const void* src, const BlitParam* p) { return BlitD16S16(dst, src, p); }

void* BlitD16S16In4Byte(void* dst, const void* src, const BlitParam* p)
{
	if (p->dstStep <= 0)
		return dst;
	uint8_t* drow = static_cast<uint8_t*>(dst);
	const uint8_t* srow = static_cast<const uint8_t*>(src);
	const int words = p->width / 2;
	for (int y = 0; y < p->height; ++y)
	{
		uint8_t* d = drow;
		const uint8_t* s = srow;
		for (int i = 0; i < words; ++i)
		{
			std::memcpy(d, s, 4);
			d += 2 * p->dstStep;
			s += 4;
		}
		drow += p->dstRowStep;
		srow += p->srcPitch;
	}
	return dst;
}

void* BlitD16S16A(void* dst, const void* src, const BlitParam* p)
{
	return frame<2>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld16(s), o = ld16(d);
		const int a = static_cast<int>(c & 0xF);
		// the 4-bit channels widened to 5, 6 and 5 bits
		const int sr = static_cast<int>((c >> 12) & 0xF) * 2, sg = static_cast<int>((c >> 8) & 0xF) * 4,
				  sb = static_cast<int>((c >> 4) & 0xF) * 2;
		const int dr = static_cast<int>((o >> 11) & 0x1F), dg = static_cast<int>((o >> 5) & 0x3F),
				  db = static_cast<int>(o & 0x1F);
		const int r = dr + a * (sr - dr) / 15, g = dg + a * (sg - dg) / 15, b = db + a * (sb - db) / 15;
		st16(d, static_cast<uint32_t>((r << 11) | (g << 5) | b));
	});
}

void* BlitD24S24(void* dst, const void* src, const BlitParam* p)
{
	return frame<4>(dst, src, p, [](uint8_t* d, const uint8_t* s, const uint8_t*) { std::memcpy(d, s, 4); });
}

void* BlitD12S12O(void* dst, const void* src, const BlitParam* p)
{
	const int a = p->opacity;
	return frame<2>(dst, src, p,
		[a](uint8_t* d, const uint8_t* s, const uint8_t*) { st16(d, blend444(ld16(d), ld16(s), a)); });
}

void* BlitD16S16O(void* dst, const void* src, const BlitParam* p)
{
	const int a = p->opacity;
	return frame<2>(dst, src, p,
		[a](uint8_t* d, const uint8_t* s, const uint8_t*) { st16(d, blend565(ld16(d), ld16(s), a)); });
}

void* BlitD24S24O(void* dst, const void* src, const BlitParam* p)
{
	const int a = p->opacity;
	return frame<4>(dst, src, p,
		[a](uint8_t* d, const uint8_t* s, const uint8_t*) { st32(d, blend888(ld32(d), ld32(s), a)); });
}

void* BlitD16S16K(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t key = p->colorKey;
	return frame<2>(dst, src, p, [key](uint8_t* d, const uint8_t* s, const uint8_t*) {
		if (ld16(s) != key)
			std::memcpy(d, s, 2);
	});
}

void* BlitD24S24K(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t key = p->colorKey;
	return frame<4>(dst, src, p, [key](uint8_t* d, const uint8_t* s, const uint8_t*) {
		if (ld32(s) != key)
			std::memcpy(d, s, 4);
	});
}

void* BlitD12S12KO(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t key = p->colorKey;
	const int a = p->opacity;
	return frame<2>(dst, src, p, [key, a](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld16(s);
		if (c != key)
			st16(d, blend444(ld16(d), c, a));
	});
}

void* BlitD16S16KO(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t key = p->colorKey;
	const int a = p->opacity;
	return frame<2>(dst, src, p, [key, a](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld16(s);
		if (c != key)
			st16(d, blend565(ld16(d), c, a));
	});
}

void* BlitD24S24KO(void* dst, const void* src, const BlitParam* p)
{
	const uint32_t key = p->colorKey;
	const int a = p->opacity;
	return frame<4>(dst, src, p, [key, a](uint8_t* d, const uint8_t* s, const uint8_t*) {
		const uint32_t c = ld32(s);
		if (c != key)
			st32(d, blend888(ld32(d), c, a));
	});
}

void FillRect16(void* dst, int width, int height, int pitch, unsigned colour)
{
	uint8_t* row = static_cast<uint8_t*>(dst);
	const uint16_t c = static_cast<uint16_t>(colour);
	if ((reinterpret_cast<uintptr_t>(dst) & 3) == 0 && (width & 1) == 0 && (pitch & 3) == 0)
	{
		// two pixels a word, eight a step
		const uint32_t two = c | (static_cast<uint32_t>(c) << 16);
		for (int y = 0; y < height; ++y, row += pitch)
		{
			uint32_t* w = reinterpret_cast<uint32_t*>(row);
			int n = width / 2;
			for (; n >= 4; n -= 4, w += 4)
			{
				w[0] = two;
				w[1] = two;
				w[2] = two;
				w[3] = two;
			}
			for (; n > 0; --n)
				*w++ = two;
		}
		return;
	}
	for (int y = 0; y < height; ++y, row += pitch)
		for (int x = 0; x < width; ++x)
			st16(row + 2 * x, c);
}

void FillRect24(void* dst, int width, int height, int pitch, unsigned colour)
{
	uint8_t* row = static_cast<uint8_t*>(dst);
	for (int y = 0; y < height; ++y, row += pitch)
		for (int x = 0; x < width; ++x)
			st32(row + 4 * x, colour);
}

void FillRectARGB16(void* dst, int width, int height, int pitch, unsigned argb)
{
	const unsigned a = argb >> 24;
	const unsigned r = a * ((argb >> 16) & 0xFF) / 2048, g = a * ((argb >> 8) & 0xFF) / 1024,
				   b = a * (argb & 0xFF) / 2048;
	uint8_t* row = static_cast<uint8_t*>(dst);
	for (int y = 0; y < height; ++y, row += pitch)
		for (int x = 0; x < width; ++x)
		{
			const uint32_t o = ld16(row + 2 * x);
			const uint32_t nr = (((256 - a) * ((o >> 11) & 0x1F)) >> 8) + r;
			const uint32_t ng = (((256 - a) * ((o >> 5) & 0x3F)) >> 8) + g;
			const uint32_t nb = (((256 - a) * (o & 0x1F)) >> 8) + b;
			st16(row + 2 * x, (nr << 11) | (ng << 5) | nb);
		}
}

void FillRectARGB12(void* dst, int width, int height, int pitch, unsigned argb)
{
	const unsigned a = argb >> 24;
	const unsigned r = a * ((argb >> 16) & 0xFF) / 4096, g = a * ((argb >> 8) & 0xFF) / 4096,
				   b = a * (argb & 0xFF) / 4096;
	uint8_t* row = static_cast<uint8_t*>(dst);
	for (int y = 0; y < height; ++y, row += pitch)
		for (int x = 0; x < width; ++x)
		{
			const uint32_t o = ld16(row + 2 * x);
			const uint32_t nr = (((256 - a) * ((o >> 8) & 0xF)) >> 8) + r;
			const uint32_t ng = (((256 - a) * ((o >> 4) & 0xF)) >> 8) + g;
			const uint32_t nb = (((256 - a) * (o & 0xF)) >> 8) + b;
			st16(row + 2 * x, (nr << 8) | (ng << 4) | nb);
		}
}

void FillRectARGB24(void* dst, int width, int height, int pitch, unsigned argb)
{
	const unsigned a = argb >> 24;
	const unsigned r = a * ((argb >> 16) & 0xFF) / 256, g = a * ((argb >> 8) & 0xFF) / 256,
				   b = (a * (argb & 0xFF)) >> 8;
	uint8_t* row = static_cast<uint8_t*>(dst);
	for (int y = 0; y < height; ++y, row += pitch)
		for (int x = 0; x < width; ++x)
		{
			const uint32_t o = ld32(row + 4 * x);
			const uint32_t nr = (((256 - a) * ((o >> 16) & 0xFF)) >> 8) + r;
			const uint32_t ng = (((256 - a) * ((o >> 8) & 0xFF)) >> 8) + g;
			const uint32_t nb = (((256 - a) * (o & 0xFF)) >> 8) + b;
			st32(row + 4 * x, (nr << 16) | (ng << 8) | nb);
		}
}

namespace
{
template <int Size> void line(uint8_t* p, int dx, int dy, int pitch, unsigned colour)
{
	if (dy < 0)
	{
		dy = -dy;
		pitch = -pitch;
	}
	const int ax = dx < 0 ? -dx : dx;
	const int sx = dx < 0 ? -Size : Size;
	const bool xMajor = ax >= dy;
	const int major = xMajor ? ax : dy;
	const int minor2 = 2 * (xMajor ? dy : ax);
	int error = minor2 - major;
	for (int i = 0; i <= major; ++i)
	{
		if (Size == 2)
			st16(p, colour);
		else
			st32(p, colour);
		if (error >= 0)
		{
			p += sx + pitch;
			error += minor2 - 2 * major;
		}
		else
		{
			p += xMajor ? sx : pitch;
			error += minor2;
		}
	}
}
} // namespace

void DrawLine16(unsigned short* start, int dx, int dy, int pitch, unsigned colour)
{
	line<2>(reinterpret_cast<uint8_t*>(start), dx, dy, pitch, colour);
}

void DrawLine24(unsigned int* start, int dx, int dy, int pitch, unsigned colour)
{
	line<4>(reinterpret_cast<uint8_t*>(start), dx, dy, pitch, colour);
}

namespace
{
//! The texture's index at (u, v) in 20.12.
inline unsigned index8(const CVidoImage* t, int u, int v)
{
	const uint8_t* px = static_cast<const uint8_t*>(t->GetPixelData());
	return px[F12ToInt(u) + F12ToInt(v) * t->GetPitch()];
}

inline const uint16_t* texturePalette(CVidoImage* t)
{
	return t->GetKind() == CVidoImage::KIND_INDEXED ? static_cast<CVidoIndexedImage*>(t)->GetPaletteData() : nullptr;
}

inline uint32_t rgb888(uint16_t c)
{
	return ((c & 0xF800u) << 8) | ((c & 0x07E0u) << 5) | ((c & 0x001Fu) << 3);
}

inline uint32_t rgb444(uint16_t c) { return ((c >> 4) & 0xF00) | ((c >> 3) & 0x0F0) | ((c >> 1) & 0x00F); }

//! The indexed spans: put(destination pixel, palette colour) for every texel
//! not equal to the key.
template <int Size, typename Put>
void span8(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, unsigned offset, Put put)
{
	const uint16_t* pal = texturePalette(t);
	if (!pal)
		return;
	const unsigned key = t->GetColorKey();
	uint8_t* d = static_cast<uint8_t*>(row) + Size * x;
	for (int i = 0; i < count; ++i, d += Size, u += du, v += dv)
	{
		const unsigned index = index8(t, u, v);
		if (index != key)
			put(d, pal[offset + index]);
	}
}

template <typename Put> void span32(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, Put put)
{
	const uint8_t* px = static_cast<const uint8_t*>(t->GetPixelData());
	const int words = t->GetPitch() / 4;
	uint8_t* d = static_cast<uint8_t*>(row) + 2 * x;
	for (int i = 0; i < count; ++i, d += 2, u += du, v += dv)
		put(d, ld32(px + 4 * (F12ToInt(u) + words * F12ToInt(v))));
}
} // namespace

void FillHLineTD16S8PK(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, unsigned offset)
{
	span8<2>(u, du, v, dv, t, row, x, count, offset, [](uint8_t* d, uint16_t c) { st16(d, c); });
}

void FillHLineTD24S8PK(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, unsigned offset)
{
	span8<4>(u, du, v, dv, t, row, x, count, offset, [](uint8_t* d, uint16_t c) { st32(d, rgb888(c)); });
}

void FillHLineTD12S8PKO(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, unsigned offset,
	int opacity)
{
	span8<2>(u, du, v, dv, t, row, x, count, offset,
		[opacity](uint8_t* d, uint16_t c) { st16(d, blend444(ld16(d), rgb444(c), opacity)); });
}

void FillHLineTD16S8PKO(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, unsigned offset,
	int opacity)
{
	span8<2>(u, du, v, dv, t, row, x, count, offset,
		[opacity](uint8_t* d, uint16_t c) { st16(d, blend565(ld16(d), c, opacity)); });
}

void FillHLineTD24S8PKO(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, unsigned offset,
	int opacity)
{
	span8<4>(u, du, v, dv, t, row, x, count, offset,
		[opacity](uint8_t* d, uint16_t c) { st32(d, blend888(ld32(d), rgb888(c), opacity)); });
}

void FillHLineTD16S32A(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count)
{
	span32(u, du, v, dv, t, row, x, count,
		[](uint8_t* d, uint32_t c) { st16(d, blend565(ld16(d), to565(c), static_cast<int>(c >> 24))); });
}

void FillHLineTD16S32AO(int u, int du, int v, int dv, CVidoImage* t, void* row, int x, int count, int opacity)
{
	span32(u, du, v, dv, t, row, x, count, [opacity](uint8_t* d, uint32_t c) {
		st16(d, blend565(ld16(d), to565(c), (static_cast<int>(c >> 24) * opacity) >> 8));
	});
}

} // namespace vido
