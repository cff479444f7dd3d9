#ifndef RUV_IMAGE_CIMAGE_WRITER_JPG_H_INCLUDED
#define RUV_IMAGE_CIMAGE_WRITER_JPG_H_INCLUDED

#include "engine/image/IImageWriter.h"

namespace ruv
{
namespace video
{

//! JPEG files through libjpeg; param is the quality (0: 75).
class CImageWriterJPG : public IImageWriter
{
public:
	bool isAWriteableFileExtension(const c8* fileName) const override;
	bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const override;
};

} // namespace video
} // namespace ruv

#endif
