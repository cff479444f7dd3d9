#ifndef RUV_IMAGE_CIMAGE_WRITER_PNG_H_INCLUDED
#define RUV_IMAGE_CIMAGE_WRITER_PNG_H_INCLUDED

#include "engine/image/IImageWriter.h"

namespace ruv
{
namespace video
{

//! PNG files through libpng: RGB, or RGB with alpha for formats that carry alpha.
class CImageWriterPNG : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace ruv

#endif
