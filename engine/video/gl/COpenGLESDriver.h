#ifndef RUV_VIDEO_COPENGLES_DRIVER_H_INCLUDED
#define RUV_VIDEO_COPENGLES_DRIVER_H_INCLUDED

#include "engine/video/gl/CCommonGLDriver.h"

namespace ruv
{
namespace video
{

//! The OpenGL ES 1.1 renderer of the phone (driver type 9 of the creation parameters).
class COpenGLESDriver : public CCommonGLDriver
{
public:
	COpenGLESDriver(const SVezirariCreationParameters& params, io::IFileSystem* io);
	virtual ~COpenGLESDriver();

	E_DRIVER_TYPE getDriverType() const override;
	bool swapBuffers(int clearFlags) override;
	void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) override;
	void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
		SColor leftDownEdge, SColor rightDownEdge) override;
	ITexture* createDeviceDependentTexture(IImage* surface, const char* name) override;
	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const char* name, bool) override;
	ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const char* name, bool,
		bool) override;
	void createMaterialRenderers() override;
};

//! Creates and initialises the driver; null when the initialisation fails.
IVideoDriver* createOpenGLES1Driver(const SVezirariCreationParameters& params, io::IFileSystem* io);

} // namespace video
} // namespace ruv

#endif
