#ifndef RUV_VIDEO_CCOMMON_GL_DRIVER_H_INCLUDED
#define RUV_VIDEO_CCOMMON_GL_DRIVER_H_INCLUDED

#include "engine/os/ELogLevel.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/gl/CCommonGLExtensionHandler.h"
#include "engine/video/IDriverBinding.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
struct SVezirariCreationParameters;
namespace scene
{
class IBatchList;
}

namespace video
{
class CBatchBuffer;

//! The part of GL state that the driver and the material renderers keep a copy of,
//! so that a value is sent only when it changes.
struct SShadowState
{
	struct STexEnv
	{
		struct SSource
		{
			u32 RGB;
			u32 Alpha;
			u32 OperandRGB;
			u32 OperandAlpha;
		};

		STexEnv();

		u32 Mode;
		u32 CombineRGB;
		u32 CombineAlpha;
		SSource Source[3];
		f32 RGBScale;
		f32 AlphaScale;
	};

	struct SMaterial
	{
		SMaterial();

		SColor Ambient;
		SColor Diffuse;
		SColor Specular;
		SColor Emission;
		f32 Shininess;
	};

	SShadowState() : ArrayBuffer(0), ElementArrayBuffer(0), ColorMaterial(false), DepthMask(true) {}

	STexEnv TexEnv[MATERIAL_MAX_TEXTURES];
	SMaterial Material;
	u32 ArrayBuffer;
	u32 ElementArrayBuffer;
	bool ColorMaterial;
	bool DepthMask;
};

//! The fixed-function OpenGL ES 1.1 renderer: every drawing subsystem reaches GL through it.
class CCommonGLDriver : public CNullDriver, public IMaterialRendererServices, public CCommonGLExtensionHandler
{
public:
	//! The driver's private data in a mesh buffer's binding slot: its compiled segment,
	//! or the vertex memory kept for a buffer that processes its vertices every frame.
	struct SBinding;

	CCommonGLDriver(const SVezirariCreationParameters& params, io::IFileSystem* io);
	virtual ~CCommonGLDriver();

	bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);
	bool initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer);

	// frame
	bool beginScene() override;
	bool endScene() override;
	bool swapBuffers(int clearFlags) override;
	void clearBuffers(int clearFlags) override;
	void setClearColor(const SColor& color) override;
	SColor getClearColor() const override;
	void setClearDepth(f32 depth) override;
	f32 getClearDepth() const override;
	bool beginScene2D() override;
	bool endScene2D() override;
	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;

	// transforms and materials
	void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override;
	const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE state) const override;
	void setMaterial(const SMaterial& material) override;
	void set2DMaterial(SMaterial& material) override;
	void set2DTexture(const ITexture* texture, bool useAlphaChannelOfTexture) override;
	void set2DUseVertexAlpha(bool useVertexAlpha) override;
	void set2DTextureWrap(E_TEXTURE_WRAP wrap) override;

	void removeAllHardwareBuffers() override;
	bool setRenderTarget(ITexture* texture, int clearFlags) override;
	void setViewPort(const core::rect<s32>& area) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const char* name,
		ECOLOR_FORMAT format) override;

	// drawing
	void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
		IDriverBinding** binding) override;
	void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, SColor color) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* colors,
		bool useAlphaChannelOfTexture) override;
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override;
	void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
		SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip) override;
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color) override;
	void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
		const SColor* colors, const core::rect<s32>* clipRect) override;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog) override;

	ECOLOR_FORMAT getColorFormat() const override;
	const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;

	void setAmbientLight(const SColorf& color) override;
	void deleteAllDynamicLights() override;
	void addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override;
	const wchar_t* getName() const override;
	u32 getMaximalPrimitiveCount() const override;
	void OnResize(const core::dimension2d<s32>& size) override;
	E_DRIVER_TYPE getDriverType() const override;
	IGPUProgrammingServices* getGPUProgrammingServices() override;
	IImage* createScreenShot() override;
	bool setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable) override;
	void enableClipPlane(u32 index, bool enable) override;
	core::stringc getVendorInfo() override;

	void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override;
	E_ORTHO_ORIENTATION getOrthoOrientation() override;
	void setOrientation3D(E_ORTHO_ORIENTATION orientation) override;
	E_ORTHO_ORIENTATION getOrientation3D() override;
	void setScissor(const core::rect<s32>& rect) override;
	void resetScissor() override;
	void setColorMask(bool red, bool green, bool blue, bool alpha) override;
	void setDepthRange(f32 zNear, f32 zFar) override;
	void setOption(u32 option, bool value) override;

	void flush() override;
	void beginCompile(IVideoDriver::ICompileData* data) override;
	void endCompile() override;
	u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 vertexAttributeMask, E_PROCESS_BUFFER_TYPE type,
		S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate) override;
	void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 vertexEnd) override;
	IDriverBinding* createBinding() override;

	// hardware buffers
	bool updateHardwareBuffer(SHWBufferLink* hwBuffer) override;
	SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
	void drawHardwareBuffer(SHWBufferLink* hwBuffer) override;
	void deleteHardwareBuffer(SHWBufferLink* hwBuffer) override;

	s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
		IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData) override;
	s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		E_PIXEL_SHADER_TYPE psCompileTarget, IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterialType,
		s32 userData) override;

	// added by this driver
	//! The sprite-row variant: source rectangles by index, laid out left to right.
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices,
		const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture);
	void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates) override;
	void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount) override;
	void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount) override;
	bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
	bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;
	IVideoDriver* getVideoDriver() override;
	virtual ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const char* name, bool,
		bool) = 0;
	virtual void createMaterialRenderers() = 0;
	ITexture* createDeviceDependentTexture(IImage* surface, const char* name) override = 0;

	// texture units and state shadow, used by the material renderers
	bool setTexture(u32 stage, const ITexture* texture);
	bool disableTextures(u32 fromStage = 0);
	//! Selects a texture unit (0, 1...) when another one is active.
	void setActiveTexture(u32 unit);
	void setClientActiveTexture(u32 unit);
	//! Sets one texture environment value of the active unit when its shadow differs.
	void setTexEnv(u32 pname, u32 value);
	//! RGB_SCALE or ALPHA_SCALE of the active unit; GL takes only 1, 2 and 4, anything else is sent as 1.
	void setTexEnvScale(u32 pname, f32 value);
	SShadowState& getShadowState() { return ShadowState; }
	u32 getSoftTexGenMask() const { return SoftTexGenMask; }
	void setSoftTexGen(u32 set, u32 mode);
	const ITexture* getCurrentTexture(u32 unit) const { return unit < MATERIAL_MAX_TEXTURES ? CurrentTexture[unit] : 0; }
	CBatchBuffer* getDynamicBatch() const { return DynamicBatch; }
	const SMaterial& getAppliedMaterial() const { return AppliedMaterial; }
	u32 getEnabledArrays() const { return EnabledArrays; }
	void setDynamicBatchCapatity(u32 vertexBytes, u32 indexBytes);
	void setMaxBatchSegmentSize(u32 size);
	u32 getCurrentSegmentLimit() const { return CurrentSegmentLimit; }
	bool testGLError();
	//! The first material type id at which polygon-offset renderers are looked for; 0 before the first.
	s32 getOffsetMaterialTypeStart() const { return OffsetMaterialTypeStart; }
	void setOffsetMaterialTypeStart(s32 start) { OffsetMaterialTypeStart = start; }

	void setRenderStates3DMode();
	void setRenderStates2DMode();
	//! Puts the 2D wrap on the bound 2D texture for one draw; answers the texture whose
	//! own wrap is to be put back after it, or null.
	ITexture* override2DTextureWrap(u8& wrapS, u8& wrapT);
	void applyMatricesChanges(bool force);
	static void createGLTextureMatrix(f32* out, const core::CMatrix4<f32>& m);

	//! Fills the quad from an integer destination and float texture rectangle and draws it.
	void drawQuads(const core::rect<s32>& destRect, const core::rect<f32>& textureRect, const SColor* colors);

	//! The direct draw; with fromBufferObject the vertex addresses are offsets into the bound buffer object.
	void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType, bool fromBufferObject);

protected:
	struct SHWBufferLink_opengl : public SHWBufferLink
	{
		SHWBufferLink_opengl(const scene::IMeshBuffer* mb)
			: SHWBufferLink(mb), VertexBufferName(0), IndexBufferName(0), VertexBufferSize(0), IndexBufferSize(0)
		{
		}

		u32 VertexBufferName;
		u32 IndexBufferName;
		u32 VertexBufferSize;
		u32 IndexBufferSize;
	};

	bool updateVertexHardwareBuffer(SHWBufferLink_opengl* hwBuffer);
	bool updateIndexHardwareBuffer(SHWBufferLink_opengl* hwBuffer);
	bool uploadBufferObject(u32 target, u32& bufferName, u32& bufferSize, u32& shadowBinding, u32 bytes,
		const void* data, u32 usage);
	void uploadClipPlane(u32 index);

	void setCurrentMaterial(const SMaterial& material);
	//! The batch layout of a material: the renderer's mask, adjusted for lighting and present textures.
	u32 layoutMaskFor(const SMaterial& material) const;
	void commitLayout(const SMaterial& material);
	bool unbindTexture(u32 stage);
	bool convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType,
		void*& colorBuffer);
	u32 setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool fromBufferObject,
		bool& textureMatrixModeUsed);
	//! What a message about a mesh says, each given once for the mesh.
	enum EMeshMessage
	{
		EMM_NO_NORMALS,
		EMM_NO_TEXCOORDS0,
		EMM_NO_TEXCOORDS1,
		EMM_TEXGEN_FROM_BUFFER,
		EMM_TEXGEN_NO_NORMALS,
		EMM_TEXGEN_NORMAL_TYPE,
		EMM_TEXGEN_POSITION_TYPE,
		EMM_INDICES_ABOVE_16BIT,
		EMM_INDICES_PAST_VERTICES
	};
	//! Logs a message about a mesh (known by the address of its positions or indices) the first
	//! time only.
	void logOnce(const c8* text, const c8* hint, ELOG_LEVEL level, const void* mesh, EMeshMessage what);
	void softTexGen(u32 mask, void** outputs, S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd);
	void unsetupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool textureMatrixModeUsed);
	void resetArraysToPositionsOnly();
	void setupArrayEnables(u32 mask);
	void allocateDynamicBatch(u32 vertexBytes, u32 indexBytes);
	void releaseDynamicBatch(u32& vertexBytes, u32& indexBytes);
	SBinding* ensureBinding(IDriverBinding** slot);
	void drawBatchedOrDirect(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
		u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
		IDriverBinding** binding);
	void drawPrimitives(const void* indexList, u32 primitiveCount, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
		u32 vertexStart, u32 vertexEnd);
	//! 32-bit indices converted to 16 bits in a process buffer, or null when one does not fit.
	u16* narrowIndices(const void* indexList, u32 indexCount, bool fromBufferObject);

	//! Bits of MatrixChanged: one per transformation state that GL has not seen
	//! yet, and one saying that the batch has set every texture matrix to identity.
	enum E_MATRIX_CHANGED
	{
		EMCH_VIEW = 1 << ETS_VIEW,
		EMCH_WORLD = 1 << ETS_WORLD,
		EMCH_PROJECTION = 1 << ETS_PROJECTION,
		EMCH_TRANSFORMS = EMCH_VIEW | EMCH_WORLD | EMCH_PROJECTION,
		EMCH_TEXTURES = ((1 << MATERIAL_MAX_TEXTURES) - 1) << ETS_TEXTURE_0,
		EMCH_ALL_STATES = (1 << ETS_COUNT) - 1,
		EMCH_BATCH_TEXTURE_IDENTITY = 1 << ETS_COUNT
	};
	//! RenderMode: which set of render states is in GL.
	enum E_RENDER_MODE
	{
		ERM_NONE = 0,
		ERM_2D = 1,
		ERM_3D = 2
	};

	core::stringw Name;
	core::CMatrix4<f32> Matrices[ETS_COUNT];
	u16 MatrixChanged;
	static_assert(ETS_TEXTURE_0 + MATERIAL_MAX_TEXTURES == ETS_COUNT, "one texture matrix per material layer");
	static_assert(EMCH_ALL_STATES == (EMCH_TRANSFORMS | EMCH_TEXTURES), "the state bits cover every state");
	static_assert(EMCH_BATCH_TEXTURE_IDENTITY < (1u << (8 * sizeof(MatrixChanged))), "the mask holds every bit");
	core::CMatrix4<f32> Saved2DProjection;
	core::CMatrix4<f32> Saved2DWorld;
	core::CMatrix4<f32> Saved2DView;
	u32 RenderMode;
	E_ORTHO_ORIENTATION OrthoOrientation;
	E_ORTHO_ORIENTATION Orientation3D;
	SColor ClearColor;
	f32 ClearDepth;
	bool ResetRenderStates;
	bool SavedBatchingOption;
	//! The 2D texture wrap (E_TEXTURE_WRAP), or -1 while each texture keeps its own.
	s32 TextureWrap2D;
	bool DrawingBatch;
	bool AppliedDrawingBatch;
	CBatchBuffer* DynamicBatch;
	u32 MaxBatchSegmentSize;
	u32 CurrentSegmentLimit;
	SMaterial AppliedMaterial;
	u32 EnabledArrays;
	IVideoDriver::ICompileData* CompileData;
	s32 CompileBatch;
	u32 CompileSegment;
	u32 SavedSegmentSize;
	u32 SavedVertexBytes;
	u32 SavedIndexBytes;
	bool SavedCompileBatching;
	u32 DynamicVertexBytes;
	u32 DynamicIndexBytes;
	ITexture* RenderTargetTexture;
	const ITexture* CurrentTexture[MATERIAL_MAX_TEXTURES];
	s32 LastEnabledLight;
	core::array<core::plane3d<f32> > UserClipPlanes;
	core::array<bool> UserClipPlaneEnabled;
	core::dimension2d<s32> CurrentRenderTargetSize;
	core::stringc VendorName;
	core::CMatrix4<f32> RenderTargetFlip;
	SShadowState ShadowState;

	struct SQuadVertex
	{
		f32 Pos[3];
		f32 TCoords[2];
		SColor Color;
	};
	SQuadVertex QuadVertices[4];
	S3DVertexComponentArrays QuadArrays;
	u32 SoftTexGenMask;
	u32 SoftTexGenMode[MATERIAL_MAX_TEXTURES];
	ECOLOR_FORMAT ColorFormat;
	S3DVertexComponentArrays WorkingArrays;
	s32 OffsetMaterialTypeStart;
	//! The meshes already told about, with what they were told.
	struct SWarned
	{
		const void* Mesh;
		u32 What;
		bool operator<(const SWarned& o) const { return Mesh != o.Mesh ? Mesh < o.Mesh : What < o.What; }
	};
	core::array<SWarned> Warned;
};

//! Keeps the vertex memory of a buffer that computes its vertices every frame.
template <class T, class B> struct SProcessBufferBindingBase : public B
{
	virtual ~SProcessBufferBindingBase() {}
};

struct CCommonGLDriver::SBinding : public SProcessBufferBindingBase<CCommonGLDriver::SBinding, IBatchBinding>
{
	explicit SBinding(CCommonGLDriver* driver)
		: KeptBase(0), KeptStart(0), KeptEnd(0), KeptMask(0), KeptStride(0),
		  Driver(driver)
	{
	}
	virtual ~SBinding();
	E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }

	void freeKept();

	u8* KeptBase;
	u32 KeptStart;
	u32 KeptEnd;
	u32 KeptMask;
	u32 KeptStride;
	CCommonGLDriver* Driver;
};

} // namespace video
} // namespace ruv

#endif
