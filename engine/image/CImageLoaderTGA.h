#ifndef RUV_IMAGE_CIMAGE_LOADER_TGA_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_TGA_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! Truevision images: 16, 24 and 32 bits, plain or run-length coded.
class CImageLoaderTGA : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace ruv

#endif
