#ifndef RUV_IMAGE_CIMAGE_LOADER_PSD_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_PSD_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! Layered paint documents: the merged RGB image, raw or PackBits coded.
class CImageLoaderPSD : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace ruv

#endif
