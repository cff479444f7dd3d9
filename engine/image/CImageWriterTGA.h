#ifndef RUV_IMAGE_CIMAGE_WRITER_TGA_H_INCLUDED
#define RUV_IMAGE_CIMAGE_WRITER_TGA_H_INCLUDED

#include "engine/image/IImageWriter.h"

namespace ruv
{
namespace video
{

//! Uncompressed Truevision files, top row first, with the version 2 footer.
class CImageWriterTGA : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace ruv

#endif
