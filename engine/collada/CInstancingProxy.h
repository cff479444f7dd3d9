#ifndef RUV_COLLADA_CINSTANCINGPROXY_H_INCLUDED
#define RUV_COLLADA_CINSTANCINGPROXY_H_INCLUDED

// Instancing: one shared subtree drawn at many places. The proxy is a private
// scene manager whose scene is the subtree; its driver forwards drawing to the
// real one with every world matrix moved by the instance being drawn. Each
// placement is a CInstancedSceneNode in the real scene.

#include "engine/scene/CSceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace collada
{

class CInstancingProxy : public scene::CSceneManager
{
public:
	//! Forwards to the real driver what draws meshes and reads state; drops the
	//! rest. World matrices are multiplied by the proxy's instance matrix.
	class CVideoDriverProxy : public video::IVideoDriver
	{
	public:
		explicit CVideoDriverProxy(CInstancingProxy* owner) : Owner(owner) {}

		bool beginScene() override { return false; }
		bool endScene() override { return false; }
		bool swapBuffers(s32) override { return false; }
		void clearBuffers(s32) override {}
		void setClearColor(const video::SColor&) override {}
		video::SColor getClearColor() const override { return video::SColor(0); }
		void setClearDepth(f32) override {}
		f32 getClearDepth() const override { return 1.0f; }
		void setClearStencil(s32) override {}
		s32 getClearStencil() const override { return 0; }
		bool beginScene2D() override { return false; }
		bool endScene2D() override { return false; }
		bool queryFeature(video::E_VIDEO_DRIVER_FEATURE) const override { return false; }
		void disableFeature(video::E_VIDEO_DRIVER_FEATURE, bool) override {}
		bool checkDriverReset() override { return false; }
		void setTransform(video::E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override;
		const core::CMatrix4<f32>& getTransform(video::E_TRANSFORMATION_STATE state) const override;
		void setMaterial(const video::SMaterial& material) override;
		void set2DMaterial(video::SMaterial& material) override;
		void set2DTexture(const video::ITexture*, bool) override {}
		void set2DUseVertexAlpha(bool) override {}
		void set2DTextureWrap(video::E_TEXTURE_WRAP) override {}
		video::ITexture* getTexture(const c8*) override { return nullptr; }
		video::ITexture* getTexture(const core::stringc&) override { return nullptr; }
		video::ITexture* getTexture(io::IReadFile*, bool) override { return nullptr; }
		video::ITexture* getTextureByIndex(u32) override { return nullptr; }
		u32 getTextureCount() const override { return 0; }
		void renameTexture(video::ITexture*, const c8*) override {}
		video::ITexture* addTexture(const core::dimension2d<s32>&, const c8*, video::ECOLOR_FORMAT) override
		{
			return nullptr;
		}
		video::ITexture* addTexture(const c8*, video::IImage*) override { return nullptr; }
		video::ITexture* addRenderTargetTexture(const core::dimension2d<s32>&, const c8*, video::ECOLOR_FORMAT) override
		{
			return nullptr;
		}
		video::ITexture* createRenderTargetTexture(const core::dimension2d<s32>&, const c8*) override
		{
			return nullptr;
		}
		void removeTexture(video::ITexture*) override {}
		void removeAllTextures() override {}
		void removeHardwareBuffer(const scene::IMeshBuffer*) override {}
		void removeAllHardwareBuffers() override {}
		void makeColorKeyTexture(video::ITexture*, video::SColor) const override {}
		void makeColorKeyTexture(video::ITexture*, core::position2d<s32>) const override {}
		void makeNormalMapTexture(video::ITexture*, f32) const override {}
		bool setRenderTarget(video::ITexture*, s32) override { return false; }
		void setViewPort(const core::rect<s32>&) override {}
		video::ITexture* createDeviceDependentNativeTexture(
			const c8* name, s32 width, s32 height, s32 format, void* data) override;
		const core::rect<s32>& getViewPort() const override;
		void drawVertexPrimitiveList(const void*, const void*, u32, u32, u32, video::E_VERTEX_TYPE,
			scene::E_PRIMITIVE_TYPE, video::E_INDEX_TYPE, video::IDriverBinding**) override
		{
		}
		void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, video::SColor color) override;
		void draw3DTriangle(const core::triangle3d<f32>& triangle, video::SColor color) override;
		void draw3DBox(const core::aabbox3d<f32>& box, video::SColor color) override;
		void draw2DImage(const video::ITexture* texture, const core::position2d<s32>& destPos) override;
		void draw2DImage(const video::ITexture*, const core::position2d<s32>&, const core::rect<s32>&,
			const core::rect<s32>*, video::SColor, bool) override
		{
		}
		void draw2DImage(const video::ITexture*, const core::position2d<s32>&, const core::array<core::rect<s32>>&,
			const core::array<s32>&, s32, const core::rect<s32>*, video::SColor, bool) override
		{
		}
		void draw2DImage(const video::ITexture*, const core::rect<s32>&, const core::rect<s32>&, const core::rect<s32>*,
			const video::SColor*, bool) override
		{
		}
		void draw2DRectangle(video::SColor, const core::rect<s32>&, const core::rect<s32>*) override {}
		void draw2DRectangle(const core::rect<s32>&, video::SColor, video::SColor, video::SColor, video::SColor,
			const core::rect<s32>*) override
		{
		}
		void draw2DLine(const core::position2d<s32>&, const core::position2d<s32>&, video::SColor) override {}
		void draw2DPolygon(core::position2d<s32>, f32, video::SColor, s32) override {}
		void draw2DRectangle(
			const core::rect<s32>&, const core::rect<s32>&, const video::SColor*, const core::rect<s32>*) override
		{
		}
		void drawStencilShadowVolume(const core::vector3d<f32>*, s32, bool) override {}
		void drawStencilShadow(bool, video::SColor, video::SColor, video::SColor, video::SColor) override {}
		void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
		void setFog(video::SColor, bool, f32, f32, f32, bool, bool) override {}
		video::ECOLOR_FORMAT getColorFormat() const override;
		const core::dimension2d<s32>& getScreenSize() const override;
		const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
		s32 getFPS() const override { return 0; }
		u32 getPrimitiveCountDrawn(u32) const override { return 0; }
		u32 getDrawCallCount() const override { return 0; }
		u32 getDrawCall2DCount() const override { return 0; }
		u32 getTextureBindingCount() const override { return 0; }
		void deleteAllDynamicLights() override;
		void addDynamicLight(const video::SLight& light) override;
		u32 getMaximalDynamicLightAmount() const override;
		u32 getDynamicLightCount() const override;
		const video::SLight* getDynamicLight(u32 idx) const override;
		const wchar_t* getName() const override { return nullptr; }
		void addExternalImageLoader(video::IImageLoader*) override {}
		void addExternalImageWriter(video::IImageWriter*) override {}
		u32 getMaximalPrimitiveCount() const override { return 0; }
		video::IImage* createImageFromFile(const c8*) override { return nullptr; }
		video::IImage* createImageFromFile(io::IReadFile*) override { return nullptr; }
		bool writeImageToFile(video::IImage*, const c8*, u32) override { return false; }
		video::IImage* createImageFromData(
			video::ECOLOR_FORMAT, const core::dimension2d<s32>&, void*, bool, bool) override
		{
			return nullptr;
		}
		video::IImage* createImage(video::ECOLOR_FORMAT, const core::dimension2d<s32>&) override { return nullptr; }
		video::IImage* createImage(video::ECOLOR_FORMAT, video::IImage*) override { return nullptr; }
		video::IImage* createImage(video::IImage*, const core::position2d<s32>&, const core::dimension2d<s32>&) override
		{
			return nullptr;
		}
		void OnResize(const core::dimension2d<s32>&) override {}
		s32 addMaterialRenderer(video::IMaterialRenderer*, const c8*) override { return 0; }
		video::IMaterialRenderer* getMaterialRenderer(u32 idx) const override;
		u32 getMaterialRendererCount() const override;
		const c8* getMaterialRendererName(u32) const override { return nullptr; }
		void setMaterialRendererName(s32, const c8*) override {}
		io::IAttributes* createAttributesFromMaterial(const video::SMaterial&) override { return nullptr; }
		void fillMaterialStructureFromAttributes(video::SMaterial&, io::IAttributes*) override {}
		const video::SExposedVideoData& getExposedVideoData() override;
		video::E_DRIVER_TYPE getDriverType() const override;
		video::IGPUProgrammingServices* getGPUProgrammingServices() override { return nullptr; }
		scene::IMeshManipulator* getMeshManipulator() override { return nullptr; }
		video::IImage* createScreenShot() override { return nullptr; }
		video::ITexture* findTexture(const c8*) override { return nullptr; }
		bool setClipPlane(u32, const core::plane3d<f32>&, bool) override { return false; }
		void enableClipPlane(u32, bool) override {}
		core::stringc getVendorInfo() override;
		void setAmbientLight(const video::SColorf& color) override;
		void setMaxTextureSize(const core::dimension2d<s32>&) override {}
		const core::dimension2d<s32>& getMaxTextureSize() override;
		void setOrthoOrientation(video::E_ORTHO_ORIENTATION) override {}
		video::E_ORTHO_ORIENTATION getOrthoOrientation() override;
		void setOrientation3D(video::E_ORTHO_ORIENTATION) override {}
		video::E_ORTHO_ORIENTATION getOrientation3D() override;
		void Orientation3DProjectionTransform(f32* matrix, video::E_ORTHO_ORIENTATION orientation) override;
		void Orientation3DViewTransform(f32* matrix, video::E_ORTHO_ORIENTATION orientation) override;
		void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
		void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;
		void setScissor(const core::rect<s32>&) override {}
		void resetScissor() override {}
		void setColorMask(bool, bool, bool, bool) override {}
		void setDepthRange(f32, f32) override {}
		const video::SColorf& getAmbientLight() const override;
		bool getOption(u32) const override { return false; }
		void setOption(u32, bool) override {}
		void flush() override {}
		void beginCompile(ICompileData*) override {}
		void endCompile() override {}
		u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 mask, video::E_PROCESS_BUFFER_TYPE type,
			video::S3DVertexComponentArrays& arrays, video::IDriverBinding** binding, bool allocate) override;
		void releaseProcessBuffer(
			video::E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 vertexEnd) override;
		video::IDriverBinding* createBinding() override { return nullptr; }

	private:
		video::IVideoDriver* real() const { return Owner->Driver; }
		CInstancingProxy* Owner;
	};

	CInstancingProxy(video::IVideoDriver* driver, scene::ISceneNode* root);
	~CInstancingProxy() override;

	video::IVideoDriver* getVideoDriver() override { return &DriverProxy; }
	//! Ignored: the subtree is lit by the real scene.
	void setAmbientLight(const video::SColorf&) override {}
	const video::SColorf& getAmbientLight() const override { return AmbientLight; }
	//! Registers the subtree once its lists have been drawn empty.
	void OnRegisterSceneNode() override;
	//! Animates the subtree once per distinct time.
	void OnAnimate(u32 timeMs) override;
	//! Queues the subtree's solid and transparent entries; other passes are refused.
	bool registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial* material, void* renderData,
		scene::E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position = nullptr,
		s32 layer = scene::RENDERING_LAYER_OF_NODE) override;

	//! Draw the lists for the instance whose matrix is set; the last instance
	//! of a pass empties its list.
	void renderSolidList();
	void renderTransparentList();

	scene::ISceneNode* getSharedRoot() const { return Root; }
	void setInstanceMatrix(const core::matrix4& m) { InstanceMatrix = m; }
	const core::matrix4& getInstanceMatrix() const { return InstanceMatrix; }
	//! The camera position in the instance's space, for the transparent order.
	void setCameraPosition(const core::vector3df& p) { CamWorldPos = p; }
	bool hasSolidEntries() const { return SolidNodeList.size() != 0; }
	bool hasTransparentEntries() const { return TransparentNodeList.size() != 0; }
	void countSolid() { ++SolidCountdown; }
	void countTransparent() { ++TransparentCountdown; }
	s32 getSolidCountdown() const { return SolidCountdown; }
	s32 getTransparentCountdown() const { return TransparentCountdown; }

private:
	scene::ISceneNode* Root;
	core::matrix4 InstanceMatrix;
	CVideoDriverProxy DriverProxy;
	s32 TransparentCountdown;
	s32 SolidCountdown;
	u32 LastAnimationTime;
	bool SolidSorted;
	bool TransparentSorted;
};

//! One placement of an instancing proxy's subtree in the real scene ("daer").
class CInstancedSceneNode : public scene::ISceneNode
{
public:
	explicit CInstancedSceneNode(CInstancingProxy* proxy);
	~CInstancedSceneNode() override;

	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	//! The shared root's own box, in its space.
	const core::aabbox3df& getBoundingBox() const override;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_ROOT; }
	CInstancingProxy* getProxy() const { return Proxy; }

private:
	CInstancingProxy* Proxy;
};

} // namespace collada
} // namespace ruv

#endif
