#include "engine/image/CImageWriterPCX.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/os/os.h"

namespace ruv
{
namespace video
{

bool CImageWriterPCX::isAWriteableFileExtension(const c8* fileName) const
{
	return imageutil::nameContains(fileName, ".pcx");
}

bool CImageWriterPCX::writeImage(io::IWriteFile*, IImage*, u32) const
{
	os::Printer::log("PCX writer not yet implemented. Image not written.", ELL_WARNING);
	return false;
}

IImageWriter* createImageWriterPCX()
{
	return new (ruv::EMH_DEFAULT) CImageWriterPCX();
}

} // namespace video
} // namespace ruv
