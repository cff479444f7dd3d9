#ifndef RUV_VIDEO_CNATIVE_TEXTURE_FILE_H_INCLUDED
#define RUV_VIDEO_CNATIVE_TEXTURE_FILE_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

//! The layout of a native GPU texture file: "BTEX", "pvr" and a zero byte, then a
//! 52-byte PVR version 2 header and every mip level back to back. Reading it needs
//! no GL: the texture's upload hands each level to GL straight from the body.
class CNativeTextureFile
{
public:
	enum
	{
		SIGNATURE_SIZE = 8,
		HEADER_SIZE = 52,
		//! Level data starts here in the file (after signature and header).
		DATA_OFFSET = SIGNATURE_SIZE + HEADER_SIZE,
		//! Levels from the full size down to 1 by 1 of the largest allowed side.
		MAX_LEVELS = 14
	};

	struct SLevel
	{
		s32 Width;
		s32 Height;
		//! Offset of the level's bytes in the body (from the start of the header).
		u32 Offset;
		u32 Size;
	};

	CNativeTextureFile();

	//! True when the first 8 bytes are "BTEX" followed by "pvr" and a zero byte.
	static bool hasSignature(const void* first8, u32 size);

	//! Reads the body (the file from the PVR header on; `size` is the file size minus 8).
	//! False for a header that fails its checks, an unknown pixel type, bits per pixel
	//! that do not fit the pixel type, sizes of 0 or above the image cap, more levels
	//! than the size chain has, or levels reaching past the data. The level count is
	//! known as soon as the header itself has passed (also when the type is refused).
	bool parse(const u8* body, u32 size);

	//! The largest body that can hold an allowed texture; a longer one is refused
	//! before it is read into memory.
	static u64 maxBodySize();

	s32 Width;
	s32 Height;
	//! Mip-map count plus one; 0 until the header has passed.
	u32 LevelCount;
	u32 PixelTypeCode;
	u32 BitsPerPixel;
	bool HasAlpha;
	//! PVRTC: uploaded with glCompressedTexImage2D.
	bool Compressed;
	u32 InternalFormat;
	u32 PixelFormat;
	u32 PixelType;
	SLevel Levels[MAX_LEVELS];
};

} // namespace video
} // namespace ruv

#endif
