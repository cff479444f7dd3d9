#ifndef RUV_IMAGE_CCOLOR_CONVERTER_H_INCLUDED
#define RUV_IMAGE_CCOLOR_CONVERTER_H_INCLUDED

#include "engine/image/EColorFormat.h"

namespace ruv
{
namespace video
{

//! Stateless routines that move pixels between the engine's pixel layouts.
//! Row routines convert whole images (with row padding and an optional
//! vertical flip); run routines convert `count` consecutive pixels.
class CColorConverter
{
public:
	// Row routines. Palettes hold 256 A8R8G8B8 entries; palette pixels are opaque.
	static void convert1BitTo16Bit(const unsigned char* in, short* out, s32 width, s32 height, s32 linepad = 0, bool flip = false);
	static void convert4BitTo16Bit(const unsigned char* in, short* out, s32 width, s32 height, const int* palette, s32 linepad = 0, bool flip = false);
	static void convert8BitTo16Bit(const unsigned char* in, short* out, s32 width, s32 height, const int* palette, s32 linepad = 0, bool flip = false);
	static void convert16BitTo16Bit(const short* in, short* out, s32 width, s32 height, s32 linepad = 0, bool flip = false);
	static void convert24BitTo24Bit(const unsigned char* in, unsigned char* out, s32 width, s32 height, s32 linepad = 0, bool flip = false, bool bgr = false);
	//! linepad counts 32-bit words here.
	static void convert32BitTo32Bit(const int* in, int* out, s32 width, s32 height, s32 linepad, bool flip = false);
	static void convert_R8G8B8toR8G8B8A8(const unsigned char* in, unsigned char* out, s32 width, s32 height, s32 linepad, bool flip, bool bgr);
	static void convert_A8R8G8B8toR8G8B8A8(const int* in, int* out, s32 width, s32 height, s32 linepad, bool flip);
	static void convert16bitToA8R8G8B8andResize(const short* in, int* out, s32 newWidth, s32 newHeight, s32 currentWidth, s32 currentHeight);

	// Run routines.
	static void convert_A1R5G5B5toR8G8B8(const void* sP, s32 count, void* dP);
	static void convert_A1R5G5B5toB8G8R8(const void* sP, s32 count, void* dP);
	static void convert_A1R5G5B5toA8R8G8B8(const void* sP, s32 count, void* dP);
	static void convert_A1R5G5B5toA1R5G5B5(const void* sP, s32 count, void* dP);
	static void convert_A1R5G5B5toR5G6B5(const void* sP, s32 count, void* dP);

	static void convert_A8R8G8B8toR8G8B8(const void* sP, s32 count, void* dP);
	static void convert_A8R8G8B8toB8G8R8(const void* sP, s32 count, void* dP);
	static void convert_A8R8G8B8toA8R8G8B8(const void* sP, s32 count, void* dP);
	static void convert_A8R8G8B8toA1R5G5B5(const void* sP, s32 count, void* dP);
	static void convert_A8R8G8B8toR5G6B5(const void* sP, s32 count, void* dP);
	static void convert_A8R8G8B8toR3G3B2(const void* sP, s32 count, void* dP);
	static void convert_A8R8G8B8toR8G8B8A8(const void* sP, s32 count, void* dP);
	static void convert_R8G8B8A8toA8R8G8B8(const void* sP, s32 count, void* dP);

	static void convert_R8G8B8toR8G8B8(const void* sP, s32 count, void* dP);
	static void convert_R8G8B8toA8R8G8B8(const void* sP, s32 count, void* dP);
	static void convert_R8G8B8toA1R5G5B5(const void* sP, s32 count, void* dP);
	static void convert_R8G8B8toR5G6B5(const void* sP, s32 count, void* dP);

	static void convert_R5G6B5toR5G6B5(const void* sP, s32 count, void* dP);
	static void convert_R5G6B5toR8G8B8(const void* sP, s32 count, void* dP);
	static void convert_R5G6B5toB8G8R8(const void* sP, s32 count, void* dP);
	static void convert_R5G6B5toA8R8G8B8(const void* sP, s32 count, void* dP);
	static void convert_R5G6B5toA1R5G5B5(const void* sP, s32 count, void* dP);

	//! Converts `count` pixels between two formats; pairs without a routine
	//! write nothing. Returns true when a routine was found.
	static bool convert_viaFormat(const void* sP, ECOLOR_FORMAT sF, s32 count, void* dP, ECOLOR_FORMAT dF);
};

} // namespace video
} // namespace ruv

#endif
