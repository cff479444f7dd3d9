#ifndef RUV_VIDEO_CCOMMON_GL_TEXTURE_H_INCLUDED
#define RUV_VIDEO_CCOMMON_GL_TEXTURE_H_INCLUDED

#include "engine/video/ITexture.h"

namespace ruv
{
namespace io
{
class IReadFile;
}
namespace video
{

class CCommonGLDriver;
class IImage;

//! A texture of the GL driver, made from a software image, from a native texture
//! file or as an empty render target. The colour format is left to the subclass.
class CCommonGLTexture : public ITexture
{
public:
	//! An empty render target of the given size.
	CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver, bool withDepth,
		bool unused1, bool unused2);
	//! A texture from a software image.
	CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver);
	//! Name only, no GL texture.
	CCommonGLTexture(const c8* name, CCommonGLDriver* driver);
	//! A texture from a native texture file, read from its current position.
	CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
	virtual ~CCommonGLTexture();

	//! The pixels in the texture's own format (at the GL texture's size); null for a
	//! native texture, which has no software form.
	void* lock(bool readOnly = false) override;
	void unlock() override;
	const core::dimension2d<s32>& getOriginalSize() const override { return SourceSize; }
	const core::dimension2d<s32>& getSize() const override;
	E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }
	u32 getPitch() const override;
	void regenerateMipMapLevels() override;
	void copyPixelsFromColorBuffer(const core::rect<s32>& area) override;

	//! The GL texture name; 0 when none was made.
	u32 getOpenGLTextureName() const { return TextureName; }
	u32 getOpenGLDepthTextureName() const { return DepthTextureName; }
	bool isFrameBufferObject() const { return FrameBufferName != 0; }
	bool isValid() const { return TextureName != 0; }
	void setIsRenderTarget(bool isTarget)
	{
		if (isTarget)
			TextureFlags |= ETF_RENDER_TARGET;
		else
			TextureFlags &= ~(u32)ETF_RENDER_TARGET;
	}
	//! Before rendering into the texture: a viewport of the texture's size.
	virtual void bindRTT();
	//! After rendering into the texture: the colour buffer is copied into it.
	virtual void unbindRTT();
	//! Sends the sampler settings whose dirty bits are set, and clears those bits.
	void updateParameters() const;

	//! The texture format for an image format under the driver's options.
	ECOLOR_FORMAT getBestColorFormat(ECOLOR_FORMAT format) const;

	u32 getInternalFormat() const { return (u32)InternalFormat; }
	u32 getPixelFormat() const { return PixelFormat; }
	u32 getPixelType() const { return PixelType; }

protected:
	void init(const c8* name, CCommonGLDriver* driver);
	void getImageData(IImage* image);
	//! Uploads Image to level 0; false (and no texture) when GL refused it.
	bool copyTexture(bool newTexture);
	//! Sets the GL formats of an image format; false for formats GL cannot take.
	bool setGLFormats(ECOLOR_FORMAT format);
	//! Level data as GL takes it: A1R5G5B5 words are reordered into a scratch buffer.
	const void* uploadData(const void* pixels, u32 pixelCount, ECOLOR_FORMAT format, void*& scratch) const;
	void deleteGLTexture();

	u32 FrameBufferName;
	u32 TextureName;
	core::dimension2d<s32> SourceSize;
	CCommonGLDriver* Driver;
	//! The software pixels while created or locked.
	IImage* Image;
	//! The pixels of the last upload, in the texture's format and GL size: a lock
	//! hands out the texture's current pixels from it.
	IImage* Kept;
	u32 DepthTextureName;
	s32 InternalFormat;
	u32 PixelFormat;
	u32 PixelType;
	u32 RTTDepthTextureName;
	bool AutomaticMipmapUpdate;
	bool HasDepthTexture;
	bool ReadOnlyLock;
	bool Native;
};

//! Pushes the texture bound on the active unit into video memory with one invisible draw.
void forceCommitToVRAM();

//! Uploads the levels of a native texture file (the file positioned after its
//! 8-byte signature); the GL name, or 0 when the file or GL refused it.
u32 uploadNativePVRTexture(io::IReadFile* file, core::dimension2d<s32>& outSize, s32& outInternalFormat,
	u32& outPixelFormat, u32& outPixelType, u32& outLevelCount);

} // namespace video
} // namespace ruv

#endif
