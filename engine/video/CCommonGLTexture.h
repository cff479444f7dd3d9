#ifndef RUV_VIDEO_CCOMMON_GL_TEXTURE_H_INCLUDED
#define RUV_VIDEO_CCOMMON_GL_TEXTURE_H_INCLUDED

#include "engine/video/ITexture.h"

namespace ruv
{
namespace video
{

class CCommonGLDriver;

//! A texture of the GL driver: what the driver needs to bind it, apply its sampler
//! state and render into it.
class CCommonGLTexture : public ITexture
{
public:
	CCommonGLTexture(const c8* name, CCommonGLDriver* driver) : ITexture(name), TextureName(0), Driver(driver) {}

	E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }

	//! The GL texture name; 0 when none was made.
	u32 getOpenGLTextureName() const { return TextureName; }
	bool isValid() const { return TextureName != 0; }
	void setIsRenderTarget(bool isTarget)
	{
		if (isTarget)
			TextureFlags |= ETF_RENDER_TARGET;
		else
			TextureFlags &= ~(u32)ETF_RENDER_TARGET;
	}
	//! Sends the sampler settings whose dirty bits are set, and clears those bits.
	void updateParameters() const;
	//! Before rendering into the texture: the viewport of the copy path.
	virtual void bindRTT();
	//! After rendering into the texture: the colour buffer is copied into it.
	virtual void unbindRTT();

protected:
	u32 TextureName;
	CCommonGLDriver* Driver;
};

} // namespace video
} // namespace ruv

#endif
