#ifndef RUV_IMAGE_IIMAGE_LOADER_H_INCLUDED
#define RUV_IMAGE_IIMAGE_LOADER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io
namespace video
{
class IImage;

//! Reads one kind of image file into a software image.
class IImageLoader : public virtual IReferenceCounted
{
public:
	//! True when the file name's extension belongs to this loader.
	virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
	//! True when the content (read from the current position) is this loader's format.
	virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
	//! A new image (one reference for the caller) from the current position, or null.
	virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

IImageLoader* createImageLoaderBMP();
IImageLoader* createImageLoaderJPG();
IImageLoader* createImageLoaderPCX();
IImageLoader* createImageLoaderPNG();
IImageLoader* createImageLoaderPPM();
IImageLoader* createImageLoaderPSD();
IImageLoader* createImageLoaderTGA();
IImageLoader* createImageLoaderWAL();

} // namespace video
} // namespace ruv

#endif
