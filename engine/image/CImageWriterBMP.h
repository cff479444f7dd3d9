#ifndef RUV_IMAGE_CIMAGE_WRITER_BMP_H_INCLUDED
#define RUV_IMAGE_CIMAGE_WRITER_BMP_H_INCLUDED

#include "engine/image/IImageWriter.h"

namespace ruv
{
namespace video
{

//! 24-bit uncompressed Windows bitmaps, bottom row first.
class CImageWriterBMP : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace ruv

#endif
