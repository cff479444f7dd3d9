#include "engine/image/CImage.h"

#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/PixelWords.h"

#include <cmath>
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


inline u32 weightOf(u32 alpha)
{
	return alpha + (alpha >> 7);
}

inline s32 lerpChannel(s32 d, s32 c, s32 w, s32 shift)
{
	// arithmetic shift: the step rounds toward minus infinity
	return d + (((c - d) * w) >> shift);
}

// Colour channels of d moved toward c by w (0..256); the result's alpha is 0.
inline u32 blend32(u32 d, u32 c, u32 w)
{
	const s32 r = lerpChannel((d >> 16) & 0xFF, (c >> 16) & 0xFF, (s32)w, 8);
	const s32 g = lerpChannel((d >> 8) & 0xFF, (c >> 8) & 0xFF, (s32)w, 8);
	const s32 b = lerpChannel(d & 0xFF, c & 0xFF, (s32)w, 8);
	return ((u32)r << 16) | ((u32)g << 8) | (u32)b;
}

// The same on A1R5G5B5 words with w5 from 0 to 32; the alpha bit of the result is 0.
inline u32 blend16(u32 d, u32 c, u32 w5)
{
	const s32 r = lerpChannel((d >> 10) & 0x1F, (c >> 10) & 0x1F, (s32)w5, 5);
	const s32 g = lerpChannel((d >> 5) & 0x1F, (c >> 5) & 0x1F, (s32)w5, 5);
	const s32 b = lerpChannel(d & 0x1F, c & 0x1F, (s32)w5, 5);
	return ((u32)r << 10) | ((u32)g << 5) | (u32)b;
}

// Source over destination for 32-bit pixels: the colour as blend32, the
// alpha as a + d(1 - a), so an opaque destination stays opaque.
inline u32 over32(u32 d, u32 s)
{
	const u32 a = s >> 24;
	if (a == 0)
		return d;
	if (a == 255)
		return s;
	const u32 w = weightOf(a);
	const u32 da = d >> 24;
	const u32 alpha = da + (((255 - da) * w) >> 8);
	return (alpha << 24) | blend32(d, s, w);
}

struct SBlitJob
{
	s32 dx0, dy0, dx1, dy1;
	s32 sx0, sy0, sx1, sy1;
	u32 argb;
	const u8* src;
	u8* dst;
	s32 width;
	s32 height;
	u32 srcPitch;
	u32 dstPitch;
	u32 srcBytesPerPixel;
	u32 dstBytesPerPixel;
	ECOLOR_FORMAT srcFormat;
	ECOLOR_FORMAT dstFormat;
};

typedef void (*tExecuteBlit)(const SBlitJob& job);

// Runs `fn(srcPixel, dstPixel)` over every pixel of the job.
template <class F>
inline void forEachPixel(const SBlitJob& job, F fn)
{
	const u8* s = job.src;
	u8* d = job.dst;
	for (s32 y = 0; y < job.height; ++y)
	{
		const u8* sp = s;
		u8* dp = d;
		for (s32 x = 0; x < job.width; ++x)
		{
			fn(sp, dp);
			sp += job.srcBytesPerPixel;
			dp += job.dstBytesPerPixel;
		}
		s += job.srcPitch;
		d += job.dstPitch;
	}
}

void executeBlit_Color_16_to_16(const SBlitJob& job)
{
	const u32 c = A8R8G8B8toA1R5G5B5(job.argb);
	forEachPixel(job, [c](const u8*, u8* d) { st16(d, c); });
}

void executeBlit_Color_32_to_32(const SBlitJob& job)
{
	const u32 c = job.argb;
	forEachPixel(job, [c](const u8*, u8* d) { st32(d, c); });
}

void executeBlit_ColorAlpha_16_to_16(const SBlitJob& job)
{
	const u32 c = A8R8G8B8toA1R5G5B5(job.argb);
	const u32 w5 = weightOf(job.argb >> 24) >> 3;
	forEachPixel(job, [c, w5](const u8*, u8* d) { st16(d, blend16(ld16(d), c, w5)); });
}

void executeBlit_ColorAlpha_32_to_32(const SBlitJob& job)
{
	const u32 c = job.argb;
	const u32 w = weightOf(job.argb >> 24);
	forEachPixel(job, [c, w](const u8*, u8* d) { st32(d, blend32(ld32(d), c, w)); });
}

void executeBlit_TextureCopy_x_to_x(const SBlitJob& job)
{
	const u8* s = job.src;
	u8* d = job.dst;
	const size_t rowBytes = (size_t)job.width * job.dstBytesPerPixel;
	if (!rowBytes)
		return;
	for (s32 y = 0; y < job.height; ++y)
	{
		std::memcpy(d, s, rowBytes);
		s += job.srcPitch;
		d += job.dstPitch;
	}
}

void executeBlit_TextureCopy_32_to_16(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) {
		const u32 c = ld32(s);
		const u32 w = weightOf(c >> 24);
		// premultiplied: a half-transparent pixel comes out darkened
		const u32 r = (((c >> 16) & 0xFF) * w) >> 8;
		const u32 g = (((c >> 8) & 0xFF) * w) >> 8;
		const u32 b = ((c & 0xFF) * w) >> 8;
		const u32 a = (255 * w) >> 8;
		st16(d, A8R8G8B8toA1R5G5B5((a << 24) | (r << 16) | (g << 8) | b));
	});
}

void executeBlit_TextureCopy_24_to_16(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) {
		st16(d, 0x8000 | ((u32)(s[0] >> 3) << 10) | ((u32)(s[1] >> 3) << 5) | (u32)(s[2] >> 3));
	});
}

void executeBlit_TextureCopy_16_to_32(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) { st32(d, A1R5G5B5toA8R8G8B8(ld16(s))); });
}

void executeBlit_TextureCopy_16_to_32_RGBA(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) {
		const u32 x = A1R5G5B5toA8R8G8B8(ld16(s));
		st32(d, (x << 8) | (x >> 24));
	});
}

void executeBlit_TextureCopy_24_to_32(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) {
		st32(d, 0xFF000000u | ((u32)s[0] << 16) | ((u32)s[1] << 8) | s[2]);
	});
}

void executeBlit_TextureCopy_32_to_32_RGBA(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) {
		const u32 c = ld32(s);
		st32(d, (c << 8) | (c >> 24));
	});
}

// Pairs without a kernel of their own convert row by row, so that no copy
// between two convertible formats comes out blank.
void executeBlit_TextureCopy_viaFormat(const SBlitJob& job)
{
	const u8* s = job.src;
	u8* d = job.dst;
	for (s32 y = 0; y < job.height; ++y)
	{
		CColorConverter::convert_viaFormat(s, job.srcFormat, job.width, d, job.dstFormat);
		s += job.srcPitch;
		d += job.dstPitch;
	}
}

void executeBlit_TextureBlend_16_to_16(const SBlitJob& job)
{
	// 1-bit alpha "over": an opaque source pixel replaces d, a clear one leaves it
	forEachPixel(job, [](const u8* s, u8* d) {
		const u32 c = ld16(s);
		if (c & 0x8000)
			st16(d, c);
	});
}

void executeBlit_TextureBlend_32_to_32(const SBlitJob& job)
{
	forEachPixel(job, [](const u8* s, u8* d) { st32(d, over32(ld32(d), ld32(s))); });
}

void executeBlit_TextureBlendColor_16_to_16(const SBlitJob& job)
{
	const u32 c = A8R8G8B8toA1R5G5B5(job.argb);
	forEachPixel(job, [c](const u8* s, u8* d) {
		const u32 t = ld16(s);
		if (!(t & c & 0x8000))
			return;
		const u32 r = ((((t >> 10) & 0x1F) * ((c >> 10) & 0x1F)) >> 5) << 10;
		const u32 g = ((((t >> 5) & 0x1F) * ((c >> 5) & 0x1F)) >> 5) << 5;
		const u32 b = ((t & 0x1F) * (c & 0x1F)) >> 5;
		st16(d, 0x8000 | r | g | b);
	});
}

void executeBlit_TextureBlendColor_32_to_32(const SBlitJob& job)
{
	const u32 c = job.argb;
	forEachPixel(job, [c](const u8* s, u8* d) {
		const u32 t = ld32(s);
		u32 p = 0;
		for (u32 shift = 0; shift < 32; shift += 8)
			p |= ((((t >> shift) & 0xFF) * ((c >> shift) & 0xFF)) >> 8) << shift;
		st32(d, over32(ld32(d), p));
	});
}

tExecuteBlit getBlitter(eBlitter operation, s32 dF, s32 sF)
{
	switch (operation)
	{
	case BLIT_COLOR:
		if (sF != -1)
			return 0;
		if (dF == ECF_A1R5G5B5)
			return executeBlit_Color_16_to_16;
		if (dF == ECF_A8R8G8B8)
			return executeBlit_Color_32_to_32;
		return 0;
	case BLIT_COLOR_ALPHA:
		if (sF != -1)
			return 0;
		if (dF == ECF_A1R5G5B5)
			return executeBlit_ColorAlpha_16_to_16;
		if (dF == ECF_A8R8G8B8)
			return executeBlit_ColorAlpha_32_to_32;
		return 0;
	case BLIT_TEXTURE_COPY:
		if (sF == -1)
			return 0;
		if (dF == sF)
			return executeBlit_TextureCopy_x_to_x;
		if (dF == ECF_A1R5G5B5 && sF == ECF_A8R8G8B8)
			return executeBlit_TextureCopy_32_to_16;
		if (dF == ECF_A1R5G5B5 && sF == ECF_R8G8B8)
			return executeBlit_TextureCopy_24_to_16;
		if (dF == ECF_A8R8G8B8 && sF == ECF_A1R5G5B5)
			return executeBlit_TextureCopy_16_to_32;
		if (dF == ECF_R8G8B8A8 && sF == ECF_A1R5G5B5)
			return executeBlit_TextureCopy_16_to_32_RGBA;
		if (dF == ECF_A8R8G8B8 && sF == ECF_R8G8B8)
			return executeBlit_TextureCopy_24_to_32;
		if (dF == ECF_R8G8B8A8 && sF == ECF_A8R8G8B8)
			return executeBlit_TextureCopy_32_to_32_RGBA;
		{
			// does the converter know this pair?
			u8 probe[4] = {0, 0, 0, 0};
			if (CColorConverter::convert_viaFormat(probe, (ECOLOR_FORMAT)sF, 0, probe, (ECOLOR_FORMAT)dF))
				return executeBlit_TextureCopy_viaFormat;
		}
		return 0;
	case BLIT_TEXTURE_BLEND:
		if (dF == ECF_A1R5G5B5 && sF == ECF_A1R5G5B5)
			return executeBlit_TextureBlend_16_to_16;
		if (dF == ECF_A8R8G8B8 && sF == ECF_A8R8G8B8)
			return executeBlit_TextureBlend_32_to_32;
		return 0;
	case BLIT_TEXTURE_BLEND_COLOR:
		if (dF == ECF_A1R5G5B5 && sF == ECF_A1R5G5B5)
			return executeBlit_TextureBlendColor_16_to_16;
		if (dF == ECF_A8R8G8B8 && sF == ECF_A8R8G8B8)
			return executeBlit_TextureBlendColor_32_to_32;
		return 0;
	default:
		return 0;
	}
}

inline s64 max64(s64 a, s64 b)
{
	return a > b ? a : b;
}
inline s64 min64(s64 a, s64 b)
{
	return a < b ? a : b;
}

} // namespace

s32 CImage::Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping,
	const core::position2d<s32>* destPos, IImage* source,
	const core::rect<s32>* sourceClipping, u32 argb)
{
	if (!dest)
		return 0;
	const s32 dF = dest->getColorFormat();
	const s32 sF = source ? (s32)source->getColorFormat() : -1;
	const tExecuteBlit blitter = getBlitter(operation, dF, sF);
	if (!blitter)
		return 0;

	// Source clip, in 64 bits; it is also kept inside the source image, moving the
	// placed position along, so no rectangle can reach outside either image.
	s64 sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
	if (sourceClipping)
	{
		sx0 = sourceClipping->topLeft.X;
		sy0 = sourceClipping->topLeft.Y;
		sx1 = sourceClipping->bottomRight.X;
		sy1 = sourceClipping->bottomRight.Y;
	}
	else if (source)
	{
		sx1 = source->getDimension().width;
		sy1 = source->getDimension().height;
	}
	s64 px = destPos ? destPos->X : 0;
	s64 py = destPos ? destPos->Y : 0;
	if (source)
	{
		if (sx0 < 0)
		{
			px -= sx0;
			sx0 = 0;
		}
		if (sy0 < 0)
		{
			py -= sy0;
			sy0 = 0;
		}
		sx1 = min64(sx1, source->getDimension().width);
		sy1 = min64(sy1, source->getDimension().height);
	}

	s64 cx0 = 0, cy0 = 0, cx1 = dest->getDimension().width, cy1 = dest->getDimension().height;
	if (destClipping)
	{
		cx0 = max64(cx0, destClipping->topLeft.X);
		cy0 = max64(cy0, destClipping->topLeft.Y);
		cx1 = min64(cx1, destClipping->bottomRight.X);
		cy1 = min64(cy1, destClipping->bottomRight.Y);
	}

	const s64 vx0 = px, vy0 = py;
	const s64 vx1 = px + (sx1 - sx0), vy1 = py + (sy1 - sy0);

	const s64 dx0 = max64(cx0, vx0), dy0 = max64(cy0, vy0);
	const s64 dx1 = min64(cx1, vx1), dy1 = min64(cy1, vy1);
	if (dx0 >= dx1 || dy0 >= dy1)
		return 0;

	SBlitJob job;
	job.argb = argb;
	job.width = (s32)(dx1 - dx0);
	job.height = (s32)(dy1 - dy0);
	job.dx0 = (s32)dx0;
	job.dy0 = (s32)dy0;
	job.dx1 = (s32)dx1;
	job.dy1 = (s32)dy1;
	job.sx0 = (s32)(sx0 + dx0 - vx0);
	job.sy0 = (s32)(sy0 + dy0 - vy0);
	job.sx1 = job.sx0 + job.width;
	job.sy1 = job.sy0 + job.height;
	job.dstFormat = (ECOLOR_FORMAT)dF;
	job.srcFormat = source ? (ECOLOR_FORMAT)sF : ECF_UNKNOWN;

	u8* dstBase = (u8*)dest->lock();
	if (!dstBase)
	{
		dest->unlock();
		return 0;
	}
	job.dstPitch = dest->getPitch();
	job.dstBytesPerPixel = dest->getBytesPerPixel();
	job.dst = dstBase + (size_t)job.dy0 * job.dstPitch + (size_t)job.dx0 * job.dstBytesPerPixel;

	if (source)
	{
		const u8* srcBase = (const u8*)source->lock();
		if (!srcBase)
		{
			source->unlock();
			dest->unlock();
			return 0;
		}
		job.srcPitch = source->getPitch();
		job.srcBytesPerPixel = source->getBytesPerPixel();
		job.src = srcBase + (size_t)job.sy0 * job.srcPitch + (size_t)job.sx0 * job.srcBytesPerPixel;
	}
	else
	{
		job.srcPitch = (u32)job.width * job.dstBytesPerPixel;
		job.srcBytesPerPixel = 0;
		job.src = 0;
	}

	blitter(job);

	if (source)
		source->unlock();
	dest->unlock();
	return 1;
}

// ---- construction ----

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
	: Data(0), Size(size), Format(format), DeleteMemory(true), OwnsCopy(false)
{
	initData();
}

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	bool ownForeignMemory, bool deleteMemory)
	: Data(0), Size(size), Format(format), DeleteMemory(deleteMemory), OwnsCopy(false)
{
	if (ownForeignMemory)
	{
		Data = data;
		initData();
	}
	else
	{
		initData();
		if (Data && data)
			std::memcpy(Data, data, (size_t)Pitch * (size_t)Size.height);
	}
}

CImage::CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
	: Data(0), Size(0, 0), Format(ECF_UNKNOWN), DeleteMemory(true), OwnsCopy(false)
{
	if (!imageToCopy)
	{
		initData();
		return;
	}
	Format = imageToCopy->getColorFormat();
	Size = size;
	initData();
	const core::rect<s32> sClip(pos.X, pos.Y, pos.X + size.width, pos.Y + size.height);
	const core::position2d<s32> origin(0, 0);
	Blit(BLIT_TEXTURE_COPY, this, 0, &origin, imageToCopy, &sClip, 0);
}

CImage::CImage(ECOLOR_FORMAT format, IImage* imageToCopy)
	: Data(0), Size(0, 0), Format(format), DeleteMemory(true), OwnsCopy(false)
{
	if (!imageToCopy)
	{
		initData();
		return;
	}
	Size = imageToCopy->getDimension();
	initData();
	const core::position2d<s32> origin(0, 0);
	Blit(BLIT_TEXTURE_COPY, this, 0, &origin, imageToCopy, 0, 0);
}

CImage::~CImage()
{
	if (Data && (DeleteMemory || OwnsCopy))
		delete[] (u8*)Data;
}

void CImage::initData()
{
	setBitMasks();
	BitsPerPixel = getBitsPerPixelFromFormat(Format);
	BytesPerPixel = BitsPerPixel / 8;
	// a negative or unallocatable size makes an empty image, never a wrapped one
	if (!core::CheckedSize(Size.width, 0x7FFFFFFF).mul(Size.height).mul(BytesPerPixel).ok())
		Size = core::dimension2d<s32>(0, 0);
	Pitch = BytesPerPixel * (u32)Size.width;

	if (!Data)
	{
		const u32 bytes = Pitch * (u32)Size.height;
		if (bytes)
		{
			Data = new (ruv::EMH_DEFAULT) u8[bytes];
			OwnsCopy = Data != 0;
		}
	}
}

void CImage::setBitMasks()
{
	RedMask = GreenMask = BlueMask = AlphaMask = 0;
	switch (Format)
	{
	case ECF_A1R5G5B5:
		AlphaMask = 0x8000;
		RedMask = 0x7C00;
		GreenMask = 0x03E0;
		BlueMask = 0x001F;
		break;
	case ECF_R5G6B5:
		RedMask = 0xF800;
		GreenMask = 0x07E0;
		BlueMask = 0x001F;
		break;
	case ECF_R8G8B8:
		RedMask = 0x00FF0000;
		GreenMask = 0x0000FF00;
		BlueMask = 0x000000FF;
		break;
	case ECF_A8R8G8B8:
		AlphaMask = 0xFF000000;
		RedMask = 0x00FF0000;
		GreenMask = 0x0000FF00;
		BlueMask = 0x000000FF;
		break;
	case ECF_R8G8B8A8:
		RedMask = 0xFF000000;
		GreenMask = 0x00FF0000;
		BlueMask = 0x0000FF00;
		AlphaMask = 0x000000FF;
		break;
	case ECF_A8:
		AlphaMask = 0xFF;
		break;
	default:
		break;
	}
}

u32 CImage::getBitsPerPixelFromFormat(ECOLOR_FORMAT format)
{
	switch (format)
	{
	case ECF_A1R5G5B5:
	case ECF_R5G6B5:
		return 16;
	case ECF_R8G8B8:
		return 24;
	case ECF_A8R8G8B8:
	case ECF_R8G8B8A8:
		return 32;
	case ECF_A8:
		return 8;
	default:
		return 0;
	}
}

// ---- pixels ----

SColor CImage::getPixel(u32 x, u32 y) const
{
	if (x >= (u32)Size.width || y >= (u32)Size.height || !Data)
		return SColor(0);
	const u8* p = (const u8*)Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
	switch (Format)
	{
	case ECF_A1R5G5B5:
		return SColor::fromARGB((A1R5G5B5toA8R8G8B8(ld16(p))));
	case ECF_R5G6B5:
		return SColor::fromARGB((R5G6B5toA8R8G8B8(ld16(p))));
	case ECF_R8G8B8:
		return SColor(255, p[0], p[1], p[2]);
	case ECF_A8R8G8B8:
		return SColor::fromARGB((ld32(p)));
	case ECF_R8G8B8A8:
	{
		const u32 c = ld32(p);
		return SColor(c & 0xFF, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF);
	}
	case ECF_A8:
		return SColor(p[0], 0, 0, 0);
	default:
		return SColor(0);
	}
}

void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
	if (x >= (u32)Size.width || y >= (u32)Size.height || !Data)
		return;
	u8* p = (u8*)Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
	const u32 argb = color.toA8R8G8B8();
	switch (Format)
	{
	case ECF_A1R5G5B5:
		st16(p, A8R8G8B8toA1R5G5B5(argb));
		break;
	case ECF_R5G6B5:
		st16(p, A8R8G8B8toR5G6B5(argb));
		break;
	case ECF_R8G8B8:
		p[0] = (u8)(argb >> 16);
		p[1] = (u8)(argb >> 8);
		p[2] = (u8)argb;
		break;
	case ECF_A8R8G8B8:
		st32(p, argb);
		break;
	case ECF_R8G8B8A8:
		st32(p, (argb << 8) | (argb >> 24));
		break;
	case ECF_A8:
		p[0] = (u8)(argb >> 24);
		break;
	default:
		break;
	}
}

void CImage::fill(const SColor& color)
{
	if (!Data)
		return;
	const u32 argb = color.toA8R8G8B8();
	u8 pixel[4];
	switch (Format)
	{
	case ECF_A1R5G5B5:
		st16(pixel, A8R8G8B8toA1R5G5B5(argb));
		break;
	case ECF_R5G6B5:
		st16(pixel, A8R8G8B8toR5G6B5(argb));
		break;
	case ECF_R8G8B8:
		pixel[0] = (u8)(argb >> 16);
		pixel[1] = (u8)(argb >> 8);
		pixel[2] = (u8)argb;
		break;
	case ECF_A8R8G8B8:
		st32(pixel, argb);
		break;
	case ECF_R8G8B8A8:
		st32(pixel, (argb << 8) | (argb >> 24));
		break;
	case ECF_A8:
		pixel[0] = (u8)(argb >> 24);
		break;
	default:
		return;
	}
	u8* p = (u8*)Data;
	const u32 count = getImageDataSizeInPixels();
	if (BytesPerPixel == 1)
	{
		std::memset(p, pixel[0], count);
		return;
	}
	for (u32 i = 0; i < count; ++i, p += BytesPerPixel)
		std::memcpy(p, pixel, BytesPerPixel);
}

// ---- copies built on the blit ----

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
	Blit(BLIT_TEXTURE_COPY, target, 0, &pos, this, 0, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect)
{
	Blit(BLIT_TEXTURE_COPY, target, clipRect, &pos, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
	const core::rect<s32>& sourceRect, const SColor& color, const core::rect<s32>* clipRect)
{
	const bool white = color.color == 0xFFFFFFFFu;
	Blit(white ? BLIT_TEXTURE_BLEND : BLIT_TEXTURE_BLEND_COLOR, target, clipRect, &pos, this,
		&sourceRect, color.toA8R8G8B8());
}

void CImage::drawRectangle(const core::rect<s32>& rect, const SColor& color)
{
	const u32 argb = color.toA8R8G8B8();
	Blit((argb >> 24) == 255 ? BLIT_COLOR : BLIT_COLOR_ALPHA, this, 0, &rect.topLeft, 0, &rect, argb);
}

void CImage::drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color)
{
	if (!Data || (Format != ECF_A1R5G5B5 && Format != ECF_A8R8G8B8))
		return;
	const s64 maxX = (s64)Size.width - 1, maxY = (s64)Size.height - 1;
	s64 x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;

	auto outcode = [maxX, maxY](s64 x, s64 y) {
		s32 c = 0;
		if (x < 0)
			c |= 4;
		else if (x > maxX)
			c |= 8;
		if (y < 0)
			c |= 2;
		else if (y > maxY)
			c |= 1;
		return c;
	};

	s32 c0 = outcode(x0, y0), c1 = outcode(x1, y1);
	while (c0 | c1)
	{
		if (c0 & c1)
			return;
		const s32 c = c0 ? c0 : c1;
		s64 x = 0, y = 0;
		if (c & 1)
		{
			y = maxY;
			x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
		}
		else if (c & 2)
		{
			y = 0;
			x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
		}
		else if (c & 8)
		{
			x = maxX;
			y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
		}
		else
		{
			x = 0;
			y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
		}
		if (c == c0)
		{
			x0 = x;
			y0 = y;
			c0 = outcode(x0, y0);
		}
		else
		{
			x1 = x;
			y1 = y;
			c1 = outcode(x1, y1);
		}
	}

	const u32 argb = color.toA8R8G8B8();
	const u32 w = weightOf(argb >> 24);
	const u32 c16 = A8R8G8B8toA1R5G5B5(argb);

	s64 dx = x1 - x0, dy = y1 - y0;
	const s64 sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
	dx = dx < 0 ? -dx : dx;
	dy = dy < 0 ? -dy : dy;
	const bool xMajor = dx >= dy;
	const s64 run = xMajor ? dx : dy;
	const s64 major = run, minor = xMajor ? dy : dx;
	s64 x = x0, y = y0, e = 0;
	for (s64 i = 0; i < run; ++i)
	{
		if (x >= 0 && y >= 0 && x <= maxX && y <= maxY)
		{
			u8* p = (u8*)Data + (size_t)y * Pitch + (size_t)x * BytesPerPixel;
			if (Format == ECF_A8R8G8B8)
				st32(p, w == 256 ? argb : blend32(ld32(p), argb, w));
			else
				st16(p, w == 256 ? c16 : blend16(ld16(p), c16, w >> 3));
		}
		if (xMajor)
			x += sx;
		else
			y += sy;
		e += 2 * minor;
		if (e > major)
		{
			if (xMajor)
				y += sy;
			else
				x += sx;
			e -= 2 * major;
		}
	}
}

// ---- scaling ----

void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
	if (!target || width <= 0 || height <= 0 || !Data || Size.width <= 0 || Size.height <= 0)
		return;
	const u32 bpp = getBitsPerPixelFromFormat(format) / 8;
	if (pitch == 0)
		pitch = (u32)width * bpp;

	u8* out = (u8*)target;
	if (format == Format && width == Size.width && height == Size.height)
	{
		if (pitch == Pitch)
		{
			std::memcpy(out, Data, (size_t)height * pitch);
			return;
		}
		const size_t rowBytes = (size_t)width * bpp;
		const u8* in = (const u8*)Data;
		for (s32 y = 0; y < height; ++y)
		{
			std::memcpy(out, in, rowBytes);
			if (pitch > rowBytes)
				std::memset(out + rowBytes, 0, pitch - rowBytes);
			in += Pitch;
			out += pitch;
		}
		return;
	}

	const f32 xStep = (f32)Size.width / (f32)width;
	const f32 yStep = (f32)Size.height / (f32)height;
	f32 sy = 0.0f;
	for (s32 y = 0; y < height; ++y)
	{
		s32 iy = (s32)sy;
		if (iy >= Size.height) // float sums must not step past the last row
			iy = Size.height - 1;
		f32 sx = 0.0f;
		for (s32 x = 0; x < width; ++x)
		{
			s32 ix = (s32)sx;
			if (ix >= Size.width)
				ix = Size.width - 1;
			CColorConverter::convert_viaFormat((const u8*)Data + (size_t)iy * Pitch + (size_t)ix * BytesPerPixel,
				Format, 1, out + (size_t)y * pitch + (size_t)x * bpp, format);
			sx += xStep;
		}
		sy += yStep;
	}
}

void CImage::copyToScaling(IImage* target)
{
	if (!target)
		return;
	const core::dimension2d<s32>& targetSize = target->getDimension();
	if (targetSize == Size)
	{
		copyTo(target);
		return;
	}
	copyToScaling(target->lock(), targetSize.width, targetSize.height, target->getColorFormat(), 0);
	target->unlock();
}

void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
	if (!target)
		return;
	const core::dimension2d<s32> destSize = target->getDimension();
	if (destSize.width <= 0 || destSize.height <= 0 || Size.width <= 0 || Size.height <= 0)
		return;
	const f32 sourceXStep = (f32)Size.width / (f32)destSize.width;
	const f32 sourceYStep = (f32)Size.height / (f32)destSize.height;
	s32 fx = (s32)std::ceil(sourceXStep);
	s32 fy = (s32)std::ceil(sourceYStep);
	if (fx < 1)
		fx = 1;
	if (fy < 1)
		fy = 1;

	target->lock();
	f32 sy = 0.0f;
	for (s32 y = 0; y < destSize.height; ++y)
	{
		f32 sx = 0.0f;
		for (s32 x = 0; x < destSize.width; ++x)
		{
			const s32 x0 = (s32)sx, y0 = (s32)sy;
			u32 a = 0, r = 0, g = 0, b = 0, n = 0;
			for (s32 j = 0; j < fy; ++j)
			{
				for (s32 i = 0; i < fx; ++i)
				{
					if (x0 + i >= Size.width || y0 + j >= Size.height)
						continue;
					const SColor c = getPixel((u32)(x0 + i), (u32)(y0 + j));
					a += c.color >> 24;
					b += (c.color >> 16) & 0xFF;
					g += (c.color >> 8) & 0xFF;
					r += c.color & 0xFF;
					++n;
				}
			}
			// the mean over the samples that lie in the image, not a power-of-two guess
			auto channel = [n, bias](u32 sum) {
				s32 v = (n ? (s32)(sum / n) : 0) + bias;
				return (u32)(v < 0 ? 0 : (v > 255 ? 255 : v));
			};
			target->setPixel((u32)x, (u32)y, SColor(channel(a), channel(r), channel(g), channel(b)));
			sx += sourceXStep;
		}
		sy += sourceYStep;
	}
	target->unlock();
}

} // namespace video
} // namespace ruv
