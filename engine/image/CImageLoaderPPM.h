#ifndef RUV_IMAGE_CIMAGE_LOADER_PPM_H_INCLUDED
#define RUV_IMAGE_CIMAGE_LOADER_PPM_H_INCLUDED

#include "engine/image/IImageLoader.h"

namespace ruv
{
namespace video
{

//! The Netpbm family: PBM, PGM and PPM, ASCII and binary.
class CImageLoaderPPM : public IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* fileName) const override;
	bool isALoadableFileFormat(io::IReadFile* file) const override;
	IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace ruv

#endif
