#ifndef RUV_IMAGE_CIMAGE_LOADER_PCX_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_PCX_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! ZSoft paintbrush images: 8-bit palette, 24-bit interleaved or in three planes.
class CImageLoaderPCX : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace ruv

#endif
