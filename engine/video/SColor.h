#ifndef RUV_VIDEO_SCOLOR_H_INCLUDED
#define RUV_VIDEO_SCOLOR_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

//! 16-bit A1R5G5B5 pixel word to a 32-bit A8R8G8B8 word; 5-bit channels repeat their top bits.
inline u32 A1R5G5B5toA8R8G8B8(u32 c)
{
	return ((c & 0x8000u) ? 0xFF000000u : 0u) | ((c & 0x7C00u) << 9) | ((c & 0x7000u) << 4) |
	       ((c & 0x03E0u) << 6) | ((c & 0x0380u) << 1) | ((c & 0x001Fu) << 3) | ((c & 0x001Cu) >> 2);
}

//! 16-bit R5G6B5 pixel word to A8R8G8B8; the low bits of each widened channel stay 0.
inline u32 R5G6B5toA8R8G8B8(u32 c)
{
	return 0xFF000000u | ((c & 0xF800u) << 8) | ((c & 0x07E0u) << 5) | ((c & 0x001Fu) << 3);
}

inline u16 A8R8G8B8toA1R5G5B5(u32 c)
{
	return (u16)(((c & 0x80000000u) >> 16) | ((c & 0x00F80000u) >> 9) | ((c & 0x0000F800u) >> 6) |
	             ((c & 0x000000F8u) >> 3));
}

inline u16 A8R8G8B8toR5G6B5(u32 c)
{
	return (u16)(((c & 0x00F80000u) >> 8) | ((c & 0x0000FC00u) >> 5) | ((c & 0x000000F8u) >> 3));
}

inline u16 A1R5G5B5toR5G6B5(u32 c)
{
	return (u16)(((c >> 5) << 6) | (c & 0x001Fu));
}

inline u16 R5G6B5toA1R5G5B5(u32 c)
{
	return (u16)(0x8000u | ((c & 0xFFC0u) >> 1) | (c & 0x001Fu));
}

//! A packed colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
/** The bytes in memory are red, green, blue, alpha: what GL reads as an
unsigned-byte RGBA colour, so vertex and material colours go to GL unchanged. */
class SColor
{
public:
	SColor() : color(0) {}

	//! From the four channels; each keeps its low 8 bits.
	SColor(u32 a, u32 r, u32 g, u32 b)
		: color(((a & 0xFFu) << 24) | ((b & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (r & 0xFFu))
	{
	}

	//! From a word already in this layout (alpha high, red low). For 0xAARRGGBB numbers use fromARGB.
	explicit SColor(u32 word) : color(word) {}

	u32 getAlpha() const { return color >> 24; }
	u32 getRed() const { return color & 0xFFu; }
	u32 getGreen() const { return (color >> 8) & 0xFFu; }
	u32 getBlue() const { return (color >> 16) & 0xFFu; }

	void setAlpha(u32 a) { color = (color & 0x00FFFFFFu) | ((a & 0xFFu) << 24); }
	void setRed(u32 r) { color = (color & 0xFFFFFF00u) | (r & 0xFFu); }
	void setGreen(u32 g) { color = (color & 0xFFFF00FFu) | ((g & 0xFFu) << 8); }
	void setBlue(u32 b) { color = (color & 0xFF00FFFFu) | ((b & 0xFFu) << 16); }

	void set(u32 a, u32 r, u32 g, u32 b) { *this = SColor(a, r, g, b); }

	bool operator==(const SColor& other) const { return color == other.color; }
	bool operator!=(const SColor& other) const { return color != other.color; }

	//! The colour between this one (d = 1) and other (d = 0); d is clamped to [0, 1].
	SColor getInterpolated(const SColor& other, f32 d) const
	{
		if (d < 0.f)
			d = 0.f;
		else if (d > 1.f)
			d = 1.f;
		const f32 k = 1.f - d;
		return SColor(lerpChannel(getAlpha(), other.getAlpha(), k), lerpChannel(getRed(), other.getRed(), k),
		              lerpChannel(getGreen(), other.getGreen(), k), lerpChannel(getBlue(), other.getBlue(), k));
	}

	//! The same colour as an A8R8G8B8 image pixel (red and blue trade places).
	u32 toA8R8G8B8() const { return swapRedBlue(color); }

	//! The colour of an A8R8G8B8 pixel word, or of a colour written as 0xAARRGGBB.
	static SColor fromARGB(u32 argb) { return SColor(swapRedBlue(argb)); }

	u32 color;

private:
	static u32 swapRedBlue(u32 c) { return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu); }

	static u32 lerpChannel(u32 self, u32 other, f32 k)
	{
		const f32 a = (f32)self;
		const f32 v = a + k * ((f32)other - a);
		if (v < 0.f)
			return 0;
		if (v >= 255.f)
			return 255;
		return (u32)v;
	}
};

//! Converts a colour written as 0xAARRGGBB (the form of colour constants in texts) to an SColor.
inline SColor fromARGB(u32 argb)
{
	return SColor::fromARGB(argb);
}

//! A colour of four floats, red, green, blue, alpha; 1.0 is full intensity.
class SColorf
{
public:
	SColorf() : r(0.f), g(0.f), b(0.f), a(1.f) {}
	SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
	SColorf(SColor c)
	{
		const f32 inv = 1.0f / 255.0f;
		r = (f32)c.getRed() * inv;
		g = (f32)c.getGreen() * inv;
		b = (f32)c.getBlue() * inv;
		a = (f32)c.getAlpha() * inv;
	}

	SColor toSColor() const
	{
		return SColor(toByte(a), toByte(r), toByte(g), toByte(b));
	}

	// Truncates toward zero; the wide cast keeps out-of-range channels defined.
	static u32 toByte(f32 v) { return (u32)(s64)(v * 255.0f); }

	bool operator==(const SColorf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

	f32 r;
	f32 g;
	f32 b;
	f32 a;
};

} // namespace video
} // namespace ruv

#endif
