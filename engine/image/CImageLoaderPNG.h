#ifndef RUV_IMAGE_CIMAGE_LOADER_PNG_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_PNG_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! PNG images, decoded by libpng into R8G8B8, or A8R8G8B8 when they carry alpha.
class CImageLoaderPng : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace ruv

#endif
