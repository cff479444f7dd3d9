#ifndef RUV_SCENE_CSCENEMANAGER_H_INCLUDED
#define RUV_SCENE_CSCENEMANAGER_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/xml/IRuvXMLReader.h"

namespace ruv
{
namespace gui
{
class ICursorControl;
} // namespace gui
namespace io
{
class IFileSystem;
class IXMLWriter;
} // namespace io

namespace scene
{

//! The engine's scene manager and, through its ISceneNode base, the root of the node tree (type "smgr").
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
	//! Any argument may be null; without a mesh cache the manager makes its own.
	CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
		IMeshCache* cache = nullptr, gui::IGUIEnvironment* guiEnvironment = nullptr);
	~CSceneManager() override;

	IAnimatedMesh* getMesh(const c8* filename) override;
	IAnimatedMesh* getMesh(io::IReadFile* file) override;
	ISceneNode* loadColladaScene(const c8* filename) override;
	ISceneNode* loadColladaScene(io::IReadFile* file) override;
	IMeshCache* getMeshCache() override { return MeshCache; }
	video::IVideoDriver* getVideoDriver() override { return Driver; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }

	ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32,
		u32 subdivV = 32, video::SColor foot = video::SColor(51, 0, 230, 180),
		video::SColor tail = video::SColor(0, 0, 0, 0), const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	ISceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	ISceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1), bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1), bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
		f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) override;
	ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100), s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
		ISceneNode* target, s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
		f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f, s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
		f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = nullptr, s32 keyMapSize = 0,
		bool noVerticalMovement = false, f32 jumpSpeed = 0.0f) override;
	ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f, s32 id = -1) override;
	ISceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) override;
	ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent = nullptr,
		s32 id = -1) override;
	ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
		f64 spherePercentage, ISceneNode* parent = nullptr, s32 id = -1) override;
	ISceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = nullptr,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	ISceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
		E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0,
		bool addAlsoIfHeightmapEmpty = false) override;
	ISceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
		E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0,
		bool addAlsoIfHeightmapEmpty = false) override;
	ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
		ISceneNode* parent = nullptr, s32 id = -1) override;
	ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) override;
	IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr,
		s32 id = -1) override;
	ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = nullptr,
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) override;
	ISceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent = nullptr,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) override;

	IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material = nullptr, f32 hillHeight = 0.0f,
		const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
		const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) override;
	IAnimatedMesh* addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f), f32 maxHeight = 200.0f,
		const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) override;
	IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(255, 255, 255, 255),
		video::SColor vtxColor1 = video::SColor(255, 255, 255, 255), u32 tesselationCylinder = 4,
		u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f, f32 width0 = 0.05f,
		f32 width1 = 0.3f) override;
	IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
		u32 polyCountY = 16) override;

	ISceneNode* getRootSceneNode() override { return this; }
	ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) override;
	ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) override;
	ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) override;
	ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) override;
	void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
		ISceneNode* start = nullptr) override;
	ICameraSceneNode* getActiveCamera() const override { return ActiveCamera; }
	void setActiveCamera(ICameraSceneNode* camera) override;

	void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) override { ShadowColor = color; }
	video::SColor getShadowColor() const override { return ShadowColor; }
	bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* renderData,
		E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position = nullptr,
		s32 layer = RENDERING_LAYER_OF_NODE) override;
	void drawAll(ISceneNode* start = nullptr) override;
	void update(f32 timeMs, bool onlyTime = false) override;
	void enableCulling() override { CullingEnabled = true; }
	void disableCulling() override { CullingEnabled = false; }
	bool isCullingEnabled() const override { return CullingEnabled; }

	ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) override;
	ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
		f32 radius = 100.0f, f32 speed = 0.001f,
		const core::vector3df& direction = core::vector3df(0, 1, 0)) override;
	ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop = false) override;
	ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
		bool loop = true) override;
	ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
	ISceneNodeAnimator* createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* sceneNode,
		const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) override;
	ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed = 1.0f, f32 tightness = 0.5f) override;

	ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
	ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
	ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
		s32 minimalPolysPerNode = 32) override;
	IMetaTriangleSelector* createMetaTriangleSelector() override;
	ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) override;

	void addExternalMeshLoader(IMeshLoader* externalLoader) override;
	ISceneCollisionManager* getSceneCollisionManager() override { return CollisionManager; }
	IMeshManipulator* getMeshManipulator() override;
	void addToDeletionQueue(ISceneNode* node) override;
	bool postEventFromUser(const SEvent& event) override;
	void clear() override;
	io::IAttributes* getParameters() override { return Parameters; }
	E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return CurrentRendertime; }
	E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) override;

	ISceneNodeFactory* getDefaultSceneNodeFactory() override { return getSceneNodeFactory(0); }
	void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeFactoryCount() const override { return SceneNodeFactoryList.size(); }
	ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
	ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override { return getSceneNodeAnimatorFactory(0); }
	void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeAnimatorFactoryCount() const override { return SceneNodeAnimatorFactoryList.size(); }
	ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
	const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) override;
	ISceneNode* addSceneNode(const c8* sceneNodeTypeName, ISceneNode* parent = nullptr) override;
	ISceneManager* createNewSceneManager(bool cloneContent = false) override;

	bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) override;

	void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
	const video::SColorf& getAmbientLight() const override { return AmbientLight; }
	bool isCulled(const ISceneNode* node) const override;
	bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const override;
	ISceneNode* getCurrentRenderedNode(void** renderData = nullptr, s32* value = nullptr) const override;
	ISceneNode* getNextRenderedNode(void** renderData = nullptr, s32* value = nullptr) const override;
	bool isTransparentPassRegisteredAsSolid() const override { return RegisterTransparentAsSolid; }
	void setRegisterTransparentPassAsSolid(bool asSolid) override { RegisterTransparentAsSolid = asSolid; }

	// as the root node
	void render(void* renderData) override {}
	//! The root has no box of its own.
	const core::aabbox3df& getBoundingBox() const override { return RootBox; }
	void removeAll() override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_SCENE_MANAGER; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The name of an animator type from the animator factories, first registered first; or null.
	virtual const c8* getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type);

	//! Removes and releases every queued node now.
	void clearDeletionList();

	// Render entries; they hold no references on what they point to.
	struct SUnsortedNodeEntry
	{
		SUnsortedNodeEntry() : Node(nullptr), RenderData(nullptr) {}
		SUnsortedNodeEntry(ISceneNode* node, void* renderData) : Node(node), RenderData(renderData) {}
		ISceneNode* Node;
		void* RenderData;
	};

	//! A light, ordered by its distance key: near and large lights first.
	struct SDistanceNodeEntry
	{
		SDistanceNodeEntry() : Node(nullptr), RenderData(nullptr), Distance(0.0) {}
		SDistanceNodeEntry(ISceneNode* node, const core::vector3df& cameraPos, void* renderData);
		bool operator<(const SDistanceNodeEntry& other) const { return Distance < other.Distance; }
		ISceneNode* Node;
		void* RenderData;
		f64 Distance;
	};

	//! A solid entry: higher layer first, then by material, equal materials by vertex count.
	struct SDefaultNodeEntry
	{
		SDefaultNodeEntry() : Node(nullptr), RenderData(nullptr), Material(nullptr), Layer(0) {}
		SDefaultNodeEntry(ISceneNode* node, void* renderData, const video::SMaterial* material, s32 layer);
		bool operator<(const SDefaultNodeEntry& other) const;
		ISceneNode* Node;
		void* RenderData;
		const video::SMaterial* Material;
		s32 Layer;
	};

	//! A transparent entry: higher layer first, then back to front, then as solid entries.
	struct STransparentNodeEntry
	{
		STransparentNodeEntry() : Node(nullptr), RenderData(nullptr), Material(nullptr), Layer(0), Distance(0.f) {}
		STransparentNodeEntry(ISceneNode* node, const core::vector3df& cameraPos, const video::SMaterial* material,
			void* renderData, const core::vector3df* position, s32 layer);
		bool operator<(const STransparentNodeEntry& other) const;
		ISceneNode* Node;
		void* RenderData;
		const video::SMaterial* Material;
		s32 Layer;
		f32 Distance;
	};

	//! The entry being drawn and the one after it, as render code can ask for them.
	struct SRenderedEntry
	{
		SRenderedEntry() : Node(nullptr), RenderData(nullptr), Value(0) {}
		ISceneNode* Node;
		void* RenderData;
		s32 Value;
	};

	typedef io::IRuvXMLReader<wchar_t, IReferenceCounted> SceneReaderType;

protected:
	//! Draws one list, publishing the current and next entries; layered lists publish their layer.
	template <class Entry>
	void drawList(core::array<Entry>& list, bool publishLayer);
	//! Empties the six render lists (their storage stays).
	void clearRenderLists();

	// scene files
	void readSceneNode(SceneReaderType* reader, ISceneNode* parent, ISceneUserDataSerializer* serializer, u32 depth);
	//! Passes over a "node" element too deep to be read.
	void skipSceneNode(SceneReaderType* reader);
	void readMaterials(SceneReaderType* reader, ISceneNode* node);
	void readAnimators(SceneReaderType* reader, ISceneNode* node);
	void readUserData(SceneReaderType* reader, ISceneNode* node, ISceneUserDataSerializer* serializer);
	void writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* serializer);

	// what the stock areas make: the collision manager, the built-in mesh loaders, the default factories
	void createCollisionManager();
	void addStockMeshLoaders();
	void registerStockFactories();

	video::IVideoDriver* Driver;
	io::IFileSystem* FileSystem;
	gui::IGUIEnvironment* GUIEnvironment;
	gui::ICursorControl* CursorControl;
	ISceneCollisionManager* CollisionManager;

	core::array<SUnsortedNodeEntry> CameraList;
	core::array<SDistanceNodeEntry> LightList;
	core::array<SUnsortedNodeEntry> SkyBoxList;
	core::array<SDefaultNodeEntry> SolidNodeList;
	core::array<SUnsortedNodeEntry> ShadowNodeList;
	core::array<STransparentNodeEntry> TransparentNodeList;
	SRenderedEntry CurrentEntry;
	SRenderedEntry NextEntry;

	core::array<IMeshLoader*> MeshLoaderList;
	core::array<ISceneNode*> DeletionList;
	core::array<ISceneNodeFactory*> SceneNodeFactoryList;
	core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;

	ICameraSceneNode* ActiveCamera;
	core::vector3df CamWorldPos;
	video::SColor ShadowColor;
	video::SColorf AmbientLight;
	io::IAttributes* Parameters;
	IMeshCache* MeshCache;
	E_SCENE_NODE_RENDER_PASS CurrentRendertime;

	const core::stringw SceneElementName;
	const core::stringw NodeElementName;
	const core::stringw NodeTypeAttributeName;

	bool CullingEnabled;
	f32 SceneTime;
	bool RegisterTransparentAsSolid;
	core::aabbox3df RootBox;
};

} // namespace scene
} // namespace ruv

#endif
