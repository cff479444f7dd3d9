#ifndef RUV_VIDEO_CNULL_DRIVER_H_INCLUDED
#define RUV_VIDEO_CNULL_DRIVER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/os/CFPSCounter.h"
#include "engine/video/IGPUProgrammingServices.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SLight.h"

#include <map>

namespace ruv
{
namespace io
{
class IFileSystem;
} // namespace io

namespace video
{

class CTextureManager;

//! The driver that draws nothing: it keeps the statistics, the options word, lights, fog,
//! the material renderer table and the hardware-buffer links, and it is the base of every
//! real driver.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
	//! One entry of the material renderer table; the table holds one reference on the renderer.
	struct SMaterialRenderer
	{
		SMaterialRenderer() : Renderer(0) {}
		core::stringc Name;
		IMaterialRenderer* Renderer;
	};

	//! Link between a mesh buffer and the buffer objects a driver keeps for it.
	struct SHWBufferLink
	{
		explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
		virtual ~SHWBufferLink();

		const scene::IMeshBuffer* MeshBuffer;
		u32 ChangedIdVertex;
		u32 ChangedIdIndex;
		u32 FramesUnused;
		scene::E_HARDWARE_MAPPING MappedVertex;
		scene::E_HARDWARE_MAPPING MappedIndex;
	};

	//! Links unused for more frames than this are deleted at the end of a frame.
	static const u32 MaxFramesUnused = 20000;

	CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
	~CNullDriver() override;

	// frame and buffers
	bool beginScene() override;
	bool endScene() override;
	bool swapBuffers(s32 clearFlags) override;
	void clearBuffers(s32 clearFlags) override;
	void setClearColor(const SColor& color) override;
	SColor getClearColor() const override;
	void setClearDepth(f32 depth) override;
	f32 getClearDepth() const override;
	void setClearStencil(s32 stencil) override;
	s32 getClearStencil() const override;
	bool beginScene2D() override;
	bool endScene2D() override;
	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
	void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
	bool checkDriverReset() override;

	// transformations and materials
	void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override;
	const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE state) const override;
	void setMaterial(const SMaterial& material) override;
	void set2DMaterial(SMaterial& material) override;
	void set2DTexture(const ITexture* texture, bool useAlphaChannelOfTexture) override;
	void set2DUseVertexAlpha(bool useVertexAlpha) override;
	void set2DTextureWrap(E_TEXTURE_WRAP wrap) override;

	// textures
	ITexture* getTexture(const c8* filename) override;
	ITexture* getTexture(const core::stringc& filename) override;
	ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
	ITexture* getTextureByIndex(u32 index) override;
	u32 getTextureCount() const override;
	void renameTexture(ITexture* texture, const c8* newName) override;
	ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
	                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
	ITexture* addTexture(const c8* name, IImage* image) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
	                                 ECOLOR_FORMAT format = ECF_UNKNOWN) override;
	ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) override;
	void removeTexture(ITexture* texture) override;
	void removeAllTextures() override;
	void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
	void removeAllHardwareBuffers() override;
	void makeColorKeyTexture(ITexture* texture, SColor color) const override;
	void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
	void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;
	bool setRenderTarget(ITexture* texture, s32 clearFlags) override;
	void setViewPort(const core::rect<s32>& area) override;
	ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
	                                             void* data) override;
	const core::rect<s32>& getViewPort() const override;

	// drawing
	void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
	                             u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
	                             E_INDEX_TYPE iType, IDriverBinding** binding) override;
	void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, SColor color) override;
	void draw3DTriangle(const core::triangle3d<f32>& triangle, SColor color) override;
	void draw3DBox(const core::aabbox3d<f32>& box, SColor color) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
	                 const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	                 const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
	                 s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
	                 bool useAlphaChannelOfTexture) override;
	void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
	                 const core::rect<s32>* clipRect, const SColor* colors, bool useAlphaChannelOfTexture) override;
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) override;
	void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown, SColor colorRightUp,
	                     SColor colorRightDown, const core::rect<s32>* clip = 0) override;
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) override;
	void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 vertexCount) override;
	void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
	                     const core::rect<s32>* clip) override;
	void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) override;
	void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
	                       SColor rightDownEdge) override;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
	            bool rangeFog) override;

	// state queries and statistics
	ECOLOR_FORMAT getColorFormat() const override;
	const core::dimension2d<s32>& getScreenSize() const override;
	const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
	s32 getFPS() const override;
	u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
	u32 getDrawCallCount() const override;
	u32 getDrawCall2DCount() const override;
	u32 getTextureBindingCount() const override;

	// lights and naming
	void deleteAllDynamicLights() override;
	void addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override;
	u32 getDynamicLightCount() const override;
	const SLight* getDynamicLight(u32 idx) const override;
	const wchar_t* getName() const override;

	// images
	void addExternalImageLoader(IImageLoader* loader) override;
	void addExternalImageWriter(IImageWriter* writer) override;
	u32 getMaximalPrimitiveCount() const override;
	IImage* createImageFromFile(const c8* filename) override;
	IImage* createImageFromFile(io::IReadFile* file) override;
	bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
	IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	                            bool ownForeignMemory = false, bool deleteMemory = true) override;
	IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
	IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
	IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
	                    const core::dimension2d<s32>& size) override;
	void OnResize(const core::dimension2d<s32>& size) override;

	// material renderers and materials
	s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) override;
	IMaterialRenderer* getMaterialRenderer(u32 idx) const override;
	u32 getMaterialRendererCount() const override;
	const c8* getMaterialRendererName(u32 idx) const override;
	void setMaterialRendererName(s32 idx, const c8* name) override;
	io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
	void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

	// driver objects and platform data
	const SExposedVideoData& getExposedVideoData() override;
	E_DRIVER_TYPE getDriverType() const override;
	IGPUProgrammingServices* getGPUProgrammingServices() override;
	scene::IMeshManipulator* getMeshManipulator() override;
	IImage* createScreenShot() override;
	ITexture* findTexture(const c8* filename) override;
	bool setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable = false) override;
	void enableClipPlane(u32 index, bool enable) override;
	core::stringc getVendorInfo() override;
	void setAmbientLight(const SColorf& color) override;
	void setMaxTextureSize(const core::dimension2d<s32>& size) override;
	const core::dimension2d<s32>& getMaxTextureSize() override;

	// orientation, scissor and state
	void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override;
	E_ORTHO_ORIENTATION getOrthoOrientation() override;
	void setOrientation3D(E_ORTHO_ORIENTATION orientation) override;
	E_ORTHO_ORIENTATION getOrientation3D() override;
	void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
	void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
	void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
	void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;
	void setScissor(const core::rect<s32>& area) override;
	void resetScissor() override;
	void setColorMask(bool red, bool green, bool blue, bool alpha) override;
	void setDepthRange(f32 zNear, f32 zFar) override;
	const SColorf& getAmbientLight() const override;
	bool getOption(u32 bits) const override;
	void setOption(u32 bits, bool on) override;

	// batching and compile mode
	void beginCompile(ICompileData* data) override;
	void endCompile() override;
	u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 vertexAttributeMask, E_PROCESS_BUFFER_TYPE type,
	                     S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate) override;
	void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 vertexEnd) override;
	IDriverBinding* createBinding() override;

	// additions of the null driver
	virtual void setTextureFullPathMode(bool fullPath);
	virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
	virtual bool updateHardwareBuffer(SHWBufferLink* link);
	virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb);
	virtual void drawHardwareBuffer(SHWBufferLink* link);
	virtual void updateAllHardwareBuffers();
	virtual void deleteHardwareBuffer(SHWBufferLink* link);
	virtual bool isHardwareBufferRecommend(const scene::IMeshBuffer* mb);

	s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	                      IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                      s32 userData) override;
	s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
	                               IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                               s32 userData) override;
	s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName, const c8* pixelShaderProgramFileName,
	                               IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                               s32 userData) override;
	s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	                               E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
	                               const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
	                               IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                               s32 userData) override;
	s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	                                        const c8* vertexShaderEntryPointName,
	                                        E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgramFileName,
	                                        const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
	                                        IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                        s32 userData) override;
	s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	                                        E_VERTEX_SHADER_TYPE vsCompileTarget, io::IReadFile* pixelShaderProgram,
	                                        const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
	                                        IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                        s32 userData) override;

	virtual io::IFileSystem* getFileSystem();
	//! Device-dependent texture factories; the null driver makes none.
	virtual ITexture* createDeviceDependentTexture(IImage* image, const c8* name);
	virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag);

	// non-virtual helpers
	//! Texture-manager operations the driver passes on.
	ITexture* loadTextureFromFile(io::IReadFile* file, const c8* hashName, bool flag);
	void addTexture(ITexture* texture);
	void deleteAllTextures();
	//! Registers a renderer and drops the caller's reference to it.
	s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
	//! Drops every renderer and empties the table.
	void deleteMaterialRenders();
	//! False, with an error line, when the count exceeds the driver's maximum.
	bool checkPrimitiveCount(u32 count) const;
	//! Logs the renderer's name.
	void printVersion();
	//! Clips a destination rectangle, its source rectangle and its corner colours to clipRect.
	static bool clip(core::rect<s32>& dest, core::rect<f32>& source, const core::rect<s32>& clipRect, SColor* colors);

	CTextureManager* getTextureManager() const { return TextureManager; }
	u32 getOptions() const { return Options; }
	u32 getHardwareBufferLinkCount() const { return (u32)HardwareBufferLinks.size(); }

protected:
	//! Enters a link made by a driver's createHardwareBuffer into the map (replacing none).
	void registerHardwareBufferLink(SHWBufferLink* link);

	CTextureManager* TextureManager;
	core::array<IImageLoader*> ImageLoaders;
	core::array<IImageWriter*> ImageWriters;
	core::array<SLight> Lights;
	core::array<SMaterialRenderer> MaterialRenderers;
	std::map<const scene::IMeshBuffer*, SHWBufferLink*> HardwareBufferLinks;
	io::IFileSystem* FileSystem;
	scene::IMeshManipulator* MeshManipulator;
	core::rect<s32> ViewPort;
	core::dimension2d<s32> ScreenSize;
	core::CMatrix4<f32> IdentityTransform;
	CFPSCounter FPSCounter;
	u32 PrimitivesDrawn;
	u32 DrawCalls;
	u32 DrawCalls2D;
	u32 TextureBindings;
	u32 Options;
	f32 FogStart;
	f32 FogEnd;
	f32 FogDensity;
	SColor FogColor;
	bool LinearFog;
	bool PixelFog;
	bool RangeFog;
	SExposedVideoData ExposedData;
	bool FeatureEnabled[EVDF_COUNT];
	core::dimension2d<s32> MaxTextureSize;
	SColorf AmbientLight;
};

//! A null driver with the 27 built-in names in its renderer table.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

} // namespace video
} // namespace ruv

#endif
