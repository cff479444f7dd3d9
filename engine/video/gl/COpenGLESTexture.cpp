#include "engine/video/gl/COpenGLESTexture.h"

#include "engine/video/gl/COpenGLESDriver.h"

#include <GLES/gl.h>

namespace ruv
{
namespace video
{

COpenGLESTexture::COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver,
	bool withDepth)
	: CCommonGLTexture(size, name, driver, withDepth, true, false)
{
}

COpenGLESTexture::COpenGLESTexture(io::IReadFile* file, const c8* name, COpenGLESDriver* driver)
	: CCommonGLTexture(file, name, driver)
{
}

COpenGLESTexture::COpenGLESTexture(IImage* image, const c8* name, COpenGLESDriver* driver)
	: CCommonGLTexture(image, name, driver)
{
}

ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
	if (InternalFormat == GL_ALPHA)
		return ECF_A8;
	if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_SHORT_5_6_5)
		return ECF_R5G6B5;
	if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_BYTE)
		return ECF_R8G8B8;
	if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
		return ECF_A1R5G5B5;
	if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_BYTE)
		return ECF_A8R8G8B8;
	return ECF_UNKNOWN;
}

} // namespace video
} // namespace ruv
