#ifndef RUV_VIDEO_IVIDEO_DRIVER_H_INCLUDED
#define RUV_VIDEO_IVIDEO_DRIVER_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/dimension2d.h"
#include "engine/core/plane3d.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector3d.h"
#include "engine/image/EColorFormat.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/EPrimitiveTypes.h"
#include "engine/video/ITexture.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace io
{
class IAttributes;
class IReadFile;
} // namespace io

namespace scene
{
class IMeshBuffer;
class IMeshManipulator;
} // namespace scene

namespace video
{

class IDriverBinding;
class IGPUProgrammingServices;
class IImage;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;
class ITexture;
class SMaterial;
struct SLight;

//! The seven matrices of the driver.
enum E_TRANSFORMATION_STATE
{
	ETS_VIEW = 0,
	ETS_WORLD,
	ETS_PROJECTION,
	ETS_TEXTURE_0,
	ETS_TEXTURE_1,
	ETS_TEXTURE_2,
	ETS_TEXTURE_3,
	ETS_COUNT
};

//! Feature numbers 0 to 23.
enum E_VIDEO_DRIVER_FEATURE
{
	EVDF_RENDER_TO_TARGET = 0,
	EVDF_HARDWARE_TL,
	EVDF_MULTITEXTURE,
	EVDF_BILINEAR_FILTER,
	EVDF_MIP_MAP,
	EVDF_MIP_MAP_AUTO_UPDATE,
	EVDF_STENCIL_BUFFER,
	EVDF_VERTEX_SHADER_1_1,
	EVDF_VERTEX_SHADER_2_0,
	EVDF_VERTEX_SHADER_3_0,
	EVDF_PIXEL_SHADER_1_1,
	EVDF_PIXEL_SHADER_1_2,
	EVDF_PIXEL_SHADER_1_3,
	EVDF_PIXEL_SHADER_1_4,
	EVDF_PIXEL_SHADER_2_0,
	EVDF_PIXEL_SHADER_3_0,
	EVDF_ARB_VERTEX_PROGRAM_1,
	EVDF_ARB_FRAGMENT_PROGRAM_1,
	EVDF_ARB_GLSL,
	EVDF_HLSL,
	EVDF_TEXTURE_NSQUARE,
	EVDF_TEXTURE_NPOT,
	EVDF_FRAMEBUFFER_OBJECT,
	EVDF_VERTEX_BUFFER_OBJECT,
	EVDF_COUNT
};

//! The screen's rotation in quarter turns.
enum E_ORTHO_ORIENTATION
{
	EOO_0 = 0,
	EOO_90,
	EOO_180,
	EOO_270
};

//! Where a process buffer lives.
enum E_PROCESS_BUFFER_TYPE
{
	//! Scratch memory of the current frame, from the process buffer heap.
	EPBT_FRAME = 0,
	//! Memory kept in the mesh buffer's binding or in the compiled segment.
	EPBT_KEPT = 1,
	//! The caller writes into its own vertex arrays.
	EPBT_CALLER = 2
};

//! Clear flags of swapBuffers, clearBuffers and setRenderTarget.
enum E_CLEAR_BUFFER_FLAG
{
	ECBF_COLOR = 0x1,
	ECBF_DEPTH = 0x2,
	ECBF_STENCIL = 0x4
};

//! Bits of the options word. Bits 1, 2, 4 and 8 exclude each other.
enum E_DRIVER_OPTION
{
	EDO_ALWAYS_16_BIT_TEXTURES = 1,
	EDO_ALWAYS_32_BIT_TEXTURES = 2,
	EDO_OPTIMIZED_FOR_QUALITY = 4,
	EDO_OPTIMIZED_FOR_SPEED = 8,
	EDO_CREATE_MIP_MAPS = 16,
	EDO_NO_ALPHA_CHANNEL = 32,
	EDO_ALLOW_ZWRITE_ON_TRANSPARENT = 64,
	EDO_BATCHING = 128,
	EDO_NO_FLUSH_BEFORE_DIRECT_DRAW = 256
};

//! Platform data of the driver: three words, all zero here.
struct SExposedVideoData
{
	u32 Data[3];
};

//! The one interface through which everything that draws reaches the renderer.
class IVideoDriver : public virtual IReferenceCounted
{
public:
	//! Identifies the target of compile mode.
	class ICompileData
	{
	public:
		virtual ~ICompileData() {}
		virtual u32 getType() const = 0;
	};

	// frame and buffers
	virtual bool beginScene() = 0;
	virtual bool endScene() = 0;
	virtual bool swapBuffers(s32 clearFlags) = 0;
	virtual void clearBuffers(s32 clearFlags) = 0;
	virtual void setClearColor(const SColor& color) = 0;
	virtual SColor getClearColor() const = 0;
	virtual void setClearDepth(f32 depth) = 0;
	virtual f32 getClearDepth() const = 0;
	virtual void setClearStencil(s32 stencil) = 0;
	virtual s32 getClearStencil() const = 0;
	virtual bool beginScene2D() = 0;
	virtual bool endScene2D() = 0;
	virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
	virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
	virtual bool checkDriverReset() = 0;

	// transformations and materials
	virtual void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) = 0;
	virtual const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE state) const = 0;
	virtual void setMaterial(const SMaterial& material) = 0;
	virtual void set2DMaterial(SMaterial& material) = 0;
	virtual void set2DTexture(const ITexture* texture, bool useAlphaChannelOfTexture) = 0;
	virtual void set2DUseVertexAlpha(bool useVertexAlpha) = 0;
	//! How the 2D texture wraps outside 0..1 for the draws that follow, until the 2D
	//! scene ends; until it is set, every texture wraps as it was made to.
	virtual void set2DTextureWrap(E_TEXTURE_WRAP wrap) = 0;

	// textures
	virtual ITexture* getTexture(const c8* filename) = 0;
	virtual ITexture* getTexture(const core::stringc& filename) = 0;
	virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
	virtual ITexture* getTextureByIndex(u32 index) = 0;
	virtual u32 getTextureCount() const = 0;
	virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
	virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
	                             ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
	virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
	virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
	                                         ECOLOR_FORMAT format = ECF_UNKNOWN) = 0;
	virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) = 0;
	virtual void removeTexture(ITexture* texture) = 0;
	virtual void removeAllTextures() = 0;
	virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
	virtual void removeAllHardwareBuffers() = 0;
	virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
	virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
	virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;
	virtual bool setRenderTarget(ITexture* texture, s32 clearFlags) = 0;
	virtual void setViewPort(const core::rect<s32>& area) = 0;
	virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
	                                                     void* data) = 0;
	virtual const core::rect<s32>& getViewPort() const = 0;

	// drawing
	virtual void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
	                                     u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
	                                     scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	                                     IDriverBinding** binding) = 0;
	virtual void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, SColor color) = 0;
	virtual void draw3DTriangle(const core::triangle3d<f32>& triangle, SColor color) = 0;
	virtual void draw3DBox(const core::aabbox3d<f32>& box, SColor color) = 0;
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	                         const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
	                         bool useAlphaChannelOfTexture) = 0;
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	                         const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
	                         s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
	                         bool useAlphaChannelOfTexture) = 0;
	//! colors: the four corners in the order upper-left, lower-left, lower-right, upper-right.
	virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
	                         const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
	                         const SColor* colors, bool useAlphaChannelOfTexture) = 0;
	virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) = 0;
	virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
	                             SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip = 0) = 0;
	virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) = 0;
	virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 vertexCount) = 0;
	virtual void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
	                             const SColor* colors, const core::rect<s32>* clip) = 0;
	virtual void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) = 0;
	virtual void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
	                               SColor leftDownEdge, SColor rightDownEdge) = 0;
	virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;
	virtual void setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
	                    bool rangeFog) = 0;

	// state queries and statistics
	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual const core::dimension2d<s32>& getScreenSize() const = 0;
	virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
	virtual s32 getFPS() const = 0;
	//! mode 0: last frame, 1: average per frame, other: total.
	virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
	virtual u32 getDrawCallCount() const = 0;
	virtual u32 getDrawCall2DCount() const = 0;
	virtual u32 getTextureBindingCount() const = 0;

	// lights and naming
	virtual void deleteAllDynamicLights() = 0;
	virtual void addDynamicLight(const SLight& light) = 0;
	virtual u32 getMaximalDynamicLightAmount() const = 0;
	virtual u32 getDynamicLightCount() const = 0;
	virtual const SLight* getDynamicLight(u32 idx) const = 0;
	virtual const wchar_t* getName() const = 0;

	// images
	virtual void addExternalImageLoader(IImageLoader* loader) = 0;
	virtual void addExternalImageWriter(IImageWriter* writer) = 0;
	virtual u32 getMaximalPrimitiveCount() const = 0;
	virtual IImage* createImageFromFile(const c8* filename) = 0;
	virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
	virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
	virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	                                    bool ownForeignMemory = false, bool deleteMemory = true) = 0;
	virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
	virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) = 0;
	virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
	                            const core::dimension2d<s32>& size) = 0;
	virtual void OnResize(const core::dimension2d<s32>& size) = 0;

	// material renderers and materials
	virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) = 0;
	virtual IMaterialRenderer* getMaterialRenderer(u32 idx) const = 0;
	virtual u32 getMaterialRendererCount() const = 0;
	virtual const c8* getMaterialRendererName(u32 idx) const = 0;
	virtual void setMaterialRendererName(s32 idx, const c8* name) = 0;
	virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
	virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;

	// driver objects and platform data
	virtual const SExposedVideoData& getExposedVideoData() = 0;
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
	virtual scene::IMeshManipulator* getMeshManipulator() = 0;
	virtual IImage* createScreenShot() = 0;
	virtual ITexture* findTexture(const c8* filename) = 0;
	virtual bool setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable = false) = 0;
	virtual void enableClipPlane(u32 index, bool enable) = 0;
	virtual core::stringc getVendorInfo() = 0;
	virtual void setAmbientLight(const SColorf& color) = 0;
	virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
	virtual const core::dimension2d<s32>& getMaxTextureSize() = 0;

	// orientation, scissor and state
	virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
	virtual E_ORTHO_ORIENTATION getOrthoOrientation() = 0;
	virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
	virtual E_ORTHO_ORIENTATION getOrientation3D() = 0;
	virtual void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
	virtual void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
	virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) = 0;
	virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) = 0;
	virtual void setScissor(const core::rect<s32>& area) = 0;
	virtual void resetScissor() = 0;
	virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
	virtual void setDepthRange(f32 zNear, f32 zFar) = 0;
	virtual const SColorf& getAmbientLight() const = 0;
	//! True when any of the asked option bits is set.
	virtual bool getOption(u32 bits) const = 0;
	virtual void setOption(u32 bits, bool on) = 0;

	// batching and compile mode
	//! Draws what the driver holds back.
	virtual void flush() {}
	virtual void beginCompile(ICompileData* data) = 0;
	virtual void endCompile() = 0;
	virtual u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 vertexAttributeMask,
	                             E_PROCESS_BUFFER_TYPE type, S3DVertexComponentArrays& arrays,
	                             IDriverBinding** binding, bool allocate) = 0;
	virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart,
	                                  u32 vertexEnd) = 0;
	virtual IDriverBinding* createBinding() = 0;

	virtual ~IVideoDriver() {}
};

} // namespace video
} // namespace ruv

#endif
