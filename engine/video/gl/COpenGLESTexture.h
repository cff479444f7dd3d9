#ifndef RUV_VIDEO_COPENGLES_TEXTURE_H_INCLUDED
#define RUV_VIDEO_COPENGLES_TEXTURE_H_INCLUDED

#include "engine/video/gl/CCommonGLTexture.h"

namespace ruv
{
namespace video
{

class COpenGLESDriver;

//! The texture of the OpenGL ES driver: its colour format follows from the GL format.
class COpenGLESTexture : public CCommonGLTexture
{
public:
	COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLESDriver* driver, bool withDepth);
	COpenGLESTexture(io::IReadFile* file, const c8* name, COpenGLESDriver* driver);
	COpenGLESTexture(IImage* image, const c8* name, COpenGLESDriver* driver);

	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGLES; }
	ECOLOR_FORMAT getColorFormat() const override;
};

} // namespace video
} // namespace ruv

#endif
