#ifndef RUV_IMAGE_CIMAGE_LOADER_JPG_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_JPG_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! JPEG images, decoded by libjpeg into R8G8B8.
class CImageLoaderJPG : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace ruv

#endif
