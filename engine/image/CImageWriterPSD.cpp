#include "engine/image/CImageWriterPSD.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/os/os.h"

namespace ruv
{
namespace video
{

bool CImageWriterPSD::isAWriteableFileExtension(const c8* fileName) const
{
	return imageutil::nameContains(fileName, ".psd", ".PSD");
}

bool CImageWriterPSD::writeImage(io::IWriteFile*, IImage*, u32) const
{
	os::Printer::log("PSD writer not yet implemented. Image not written.", ELL_WARNING);
	return false;
}

IImageWriter* createImageWriterPSD()
{
	return new (ruv::EMH_DEFAULT) CImageWriterPSD();
}

} // namespace video
} // namespace ruv
