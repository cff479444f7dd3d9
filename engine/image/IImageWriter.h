#ifndef RUV_IMAGE_IIMAGE_WRITER_H_INCLUDED
#define RUV_IMAGE_IIMAGE_WRITER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace io
{
class IWriteFile;
} // namespace io
namespace video
{
class IImage;

//! Writes a software image as one kind of image file.
class IImageWriter : public IReferenceCounted
{
public:
	//! True when the file name's extension belongs to this writer.
	virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
	//! True only when the whole image was written. param is the JPEG quality.
	virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

IImageWriter* createImageWriterBMP();
IImageWriter* createImageWriterJPG();
IImageWriter* createImageWriterPCX();
IImageWriter* createImageWriterPNG();
IImageWriter* createImageWriterPPM();
IImageWriter* createImageWriterPSD();
IImageWriter* createImageWriterTGA();

} // namespace video
} // namespace ruv

#endif
