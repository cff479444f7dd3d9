#ifndef RUV_IMAGE_CIMAGE_LOADER_BMP_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_BMP_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits, plain or run-length coded.
class CImageLoaderBMP : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;

	//! Run-length decoders: replace `data` (size bytes, from new[]) by height
	//! rows of unpacked bytes with `pad` bytes at the end of each row. Runs,
	//! deltas and absolute runs stop at the ends of the input and the output.
	static void decompress8BitRLE(u8*& data, s32 size, s32 width, s32 height, s32 pad);
	static void decompress4BitRLE(u8*& data, s32 size, s32 width, s32 height, s32 pad);
};

} // namespace video
} // namespace ruv

#endif
