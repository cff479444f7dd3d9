#include "engine/video/CCommonGLTexture.h"

#include "engine/video/GLFunctions.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace ruv
{
namespace video
{

namespace
{
const GLint FilterMap[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
	GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
const GLint WrapModeMap[5] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT_OES};
} // namespace

void CCommonGLTexture::updateParameters() const
{
	if (TextureFlags & ETF_DIRTY_MIN_FILTER)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterMap[MinFilter < 6 ? MinFilter : 1]);
	if (TextureFlags & ETF_DIRTY_MAG_FILTER)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterMap[MagFilter < 6 ? MagFilter : 1]);
	if (TextureFlags & ETF_DIRTY_WRAP_S)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModeMap[WrapS < 5 ? WrapS : 0]);
	if (TextureFlags & ETF_DIRTY_WRAP_T)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModeMap[WrapT < 5 ? WrapT : 0]);
	TextureFlags &= ~(u32)ETF_DIRTY_ALL;
}

void CCommonGLTexture::bindRTT()
{
	gl.Viewport(0, 0, 512, 512);
}

void CCommonGLTexture::unbindRTT()
{
	gl.BindTexture(GL_TEXTURE_2D, TextureName);
	gl.CopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, getSize().width, getSize().height, 0);
}

} // namespace video
} // namespace ruv
