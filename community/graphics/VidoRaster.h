#ifndef VIDO_GRAPHICS_VIDO_RASTER_H_INCLUDED
#define VIDO_GRAPHICS_VIDO_RASTER_H_INCLUDED

// The software pixel routines of the community UI's 2D layer: blitters that
// copy a rectangle of a source block into a destination block under a choice of
// pixel formats, palette, colour key, opacity, per-pixel alpha and brightness;
// solid and alpha-blended rectangle fills; Bresenham lines; textured spans.
// Formats by their letters: 8 a palette index, 12 4-4-4, 16 5-6-5, 24 a word
// 0x00RRGGBB, 32 (source) 0xAARRGGBB, S16 with A 4-4-4-4 with alpha in the low
// bits. Blocks, pitches, palettes and masks must match the parameters: the
// routines check nothing and keep no state (only the UI's own code calls them).

#include <cstdint>

namespace vido
{

class CVidoImage;

struct BlitParam
{
	uint16_t width;
	uint16_t height;
	//! 0 to 256, for the O variants.
	uint16_t opacity;
	//! Bytes from one source row to the next (the alpha mask has the same layout).
	int16_t srcPitch;
	//! Bytes from one destination pixel to the next (negative for a mirrored row).
	int16_t dstStep;
	//! Bytes from the start of one destination row to the start of the next.
	int16_t dstRowStep;
	const void* palette;
	const uint8_t* alphaMask;
	uint32_t colorKey;
	//! -16 (black) to 16 (white), for the B variants.
	int32_t brightness;
};

inline int IntToF12(int x) { return static_cast<int>(static_cast<unsigned>(x) << 12); }
inline int F12ToInt(int x) { return x >> 12; }

// Blitters: (destination, source, parameters), returning the destination.
void* BlitD8S8(void* dst, const void* src, const BlitParam* p);
void* BlitD8S8K(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8P(void* dst, const void* src, const BlitParam* p);
void* BlitD24S8P(void* dst, const void* src, const BlitParam* p);
void* BlitD12S8PO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8PO(void* dst, const void* src, const BlitParam* p);
void* BlitD24S8PO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8PK(void* dst, const void* src, const BlitParam* p);
void* BlitD24S8PK(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8PB(void* dst, const void* src, const BlitParam* p);
void* BlitD12S8PKO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8PKO(void* dst, const void* src, const BlitParam* p);
void* BlitD24S8PKO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8A(void* dst, const void* src, const BlitParam* p);
void* BlitD16S8AB(void* dst, const void* src, const BlitParam* p);
void* BlitD12S32A(void* dst, const void* src, const BlitParam* p);
void* BlitD16S32A(void* dst, const void* src, const BlitParam* p);
void* BlitD24S32A(void* dst, const void* src, const BlitParam* p);
void* BlitD12S32AO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S32AO(void* dst, const void* src, const BlitParam* p);
void* BlitD24S32AO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16In2Byte(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16In4Byte(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16A(void* dst, const void* src, const BlitParam* p);
void* BlitD24S24(void* dst, const void* src, const BlitParam* p);
void* BlitD12S12O(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16O(void* dst, const void* src, const BlitParam* p);
void* BlitD24S24O(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16K(void* dst, const void* src, const BlitParam* p);
void* BlitD24S24K(void* dst, const void* src, const BlitParam* p);
void* BlitD12S12KO(void* dst, const void* src, const BlitParam* p);
void* BlitD16S16KO(void* dst, const void* src, const BlitParam* p);
void* BlitD24S24KO(void* dst, const void* src, const BlitParam* p);

// Fills of a width x height block whose rows start pitch bytes apart.
void FillRect16(void* dst, int width, int height, int pitch, unsigned colour);
void FillRect24(void* dst, int width, int height, int pitch, unsigned colour);
void FillRectARGB12(void* dst, int width, int height, int pitch, unsigned argb);
void FillRectARGB16(void* dst, int width, int height, int pitch, unsigned argb);
void FillRectARGB24(void* dst, int width, int height, int pitch, unsigned argb);

//! dx pixels across (signed) and dy rows down from the start pixel, both ends drawn.
void DrawLine16(unsigned short* start, int dx, int dy, int pitch, unsigned colour);
void DrawLine24(unsigned int* start, int dx, int dy, int pitch, unsigned colour);

// Textured spans: count pixels of row from x, the texture sampled at (u, v) in
// 20.12 fixed point, stepping by (du, dv).
void FillHLineTD16S8PK(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
	unsigned paletteOffset);
void FillHLineTD24S8PK(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
	unsigned paletteOffset);
void FillHLineTD12S8PKO(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
	unsigned paletteOffset, int opacity);
void FillHLineTD16S8PKO(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
	unsigned paletteOffset, int opacity);
void FillHLineTD24S8PKO(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count,
	unsigned paletteOffset, int opacity);
void FillHLineTD16S32A(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count);
void FillHLineTD16S32AO(int u, int du, int v, int dv, CVidoImage* texture, void* row, int x, int count, int opacity);

} // namespace vido

#endif
