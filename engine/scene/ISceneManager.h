#ifndef RUV_SCENE_ISCENEMANAGER_H_INCLUDED
#define RUV_SCENE_ISCENEMANAGER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/ruvArray.h"
#include "engine/core/vector3d.h"
#include "engine/scene/EMeshWriterEnums.h"
#include "engine/scene/ESceneNodeAnimatorTypes.h"
#include "engine/scene/ESceneNodeTypes.h"
#include "engine/scene/ETerrainElements.h"
#include "engine/video/SColor.h"

namespace ruv
{

struct SEvent;
struct SKeyMap;

namespace io
{
class IAttributes;
class IReadFile;
class IWriteFile;
} // namespace io
namespace gui
{
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
class SMaterial;
} // namespace video
namespace core
{
template <class T>
class aabbox3d;
} // namespace core

namespace scene
{

namespace quake3
{
struct SShader;
} // namespace quake3

class IAnimatedMesh;
class ICameraSceneNode;
class IDummyTransformationSceneNode;
class ILightSceneNode;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshWriter;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataSerializer;
class ITerrainSceneNode;
class ITriangleSelector;
class IMetaTriangleSelector;

//! The time that makes update take the engine timer's time instead of adding a step.
const f32 SCENE_TIME_FROM_TIMER = -123456.0f;

//! The scene graph: the root of the node tree, the creation of nodes, animators,
//! selectors and meshes, the frame, and scene files.
/** Creating operations of animators, selectors and mesh writers, createNewSceneManager and
loadColladaScene return one reference for the caller. Node-adding operations return a node
owned by the tree (the parent, or the root when no parent is given) and meshes belong to the
mesh cache: the caller gets no reference from these. */
class ISceneManager : public virtual IReferenceCounted
{
public:
	~ISceneManager() override {}

	// meshes and resources
	virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
	virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;
	virtual ISceneNode* loadColladaScene(const c8* filename) = 0;
	virtual ISceneNode* loadColladaScene(io::IReadFile* file) = 0;
	virtual IMeshCache* getMeshCache() = 0;
	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

	// node creation; rotations given as vectors are Euler angles in radians
	virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32,
		u32 subdivV = 32, video::SColor foot = video::SColor(51, 0, 230, 180),
		video::SColor tail = video::SColor(0, 0, 0, 0), const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	virtual ISceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	virtual ISceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	virtual ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1), bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ISceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1), bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
		f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
		s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100), s32 id = -1) = 0;
	virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
		ISceneNode* target, s32 id = -1) = 0;
	virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
		f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f, s32 id = -1) = 0;
	virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
		f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = nullptr, s32 keyMapSize = 0,
		bool noVerticalMovement = false, f32 jumpSpeed = 0.0f) = 0;
	virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f, s32 id = -1) = 0;
	virtual ISceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) = 0;
	virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent = nullptr,
		s32 id = -1) = 0;
	virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
		f64 texturePercentage, f64 spherePercentage, ISceneNode* parent = nullptr, s32 id = -1) = 0;
	virtual ISceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = nullptr,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	virtual ISceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
		E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
	virtual ISceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = nullptr,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1, 1, 1),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
		E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
	virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
		ISceneNode* parent = nullptr, s32 id = -1) = 0;
	virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
	virtual IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr,
		s32 id = -1) = 0;
	virtual ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = nullptr,
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) = 0;
	virtual ISceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		ISceneNode* parent = nullptr, const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = video::SColor(255, 255, 255, 255),
		video::SColor colorBottom = video::SColor(255, 255, 255, 255)) = 0;

	// generated meshes, cached under their name
	virtual IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material = nullptr, f32 hillHeight = 0.0f,
		const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
		const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
	virtual IAnimatedMesh* addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f), f32 maxHeight = 200.0f,
		const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) = 0;
	virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(255, 255, 255, 255),
		video::SColor vtxColor1 = video::SColor(255, 255, 255, 255), u32 tesselationCylinder = 4,
		u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f, f32 width0 = 0.05f,
		f32 width1 = 0.3f) = 0;
	virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
		u32 polyCountY = 16) = 0;

	// tree and lookup: searches start at start, or at the root when it is null
	virtual ISceneNode* getRootSceneNode() = 0;
	virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) = 0;
	virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
		ISceneNode* start = nullptr) = 0;
	virtual ICameraSceneNode* getActiveCamera() const = 0;
	//! The camera gains a reference, the previous one is released.
	virtual void setActiveCamera(ICameraSceneNode* camera) = 0;

	// the frame
	virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
	virtual video::SColor getShadowColor() const = 0;
	//! Queues one entry for this frame's drawing; false when it was refused (culled).
	/** A null position means the node's absolute position; the layer RENDERING_LAYER_OF_NODE
	means the node's own rendering layer. */
	virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* renderData,
		E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position = nullptr,
		s32 layer = RENDERING_LAYER_OF_NODE) = 0;
	//! Draws one frame of the subtree of start, or of the whole tree.
	virtual void drawAll(ISceneNode* start = nullptr) = 0;
	//! Advances the scene time by timeMs (or sets it to the timer's, for SCENE_TIME_FROM_TIMER) and animates.
	virtual void update(f32 timeMs, bool onlyTime = false) = 0;
	virtual void enableCulling() = 0;
	virtual void disableCulling() = 0;
	virtual bool isCullingEnabled() const = 0;

	// animators, each with one reference for the caller
	virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) = 0;
	virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
		f32 radius = 100.0f, f32 speed = 0.001f, const core::vector3df& direction = core::vector3df(0, 1, 0)) = 0;
	virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
		const core::vector3df& endPoint, u32 timeForWay, bool loop = false) = 0;
	virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures,
		s32 timePerFrame, bool loop = true) = 0;
	virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;
	virtual ISceneNodeAnimator* createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* sceneNode,
		const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) = 0;
	virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed = 1.0f, f32 tightness = 0.5f) = 0;

	// triangle selectors, each with one reference for the caller
	virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
	virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
	virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
		s32 minimalPolysPerNode = 32) = 0;
	virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;
	virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) = 0;

	// services
	//! The loader is asked before every loader registered earlier.
	virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;
	virtual ISceneCollisionManager* getSceneCollisionManager() = 0;
	virtual IMeshManipulator* getMeshManipulator() = 0;
	//! Removes the node at the end of the frame.
	virtual void addToDeletionQueue(ISceneNode* node) = 0;
	//! Offers the event to the active camera; false without one.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! Removes every node and the active camera.
	virtual void clear() = 0;
	virtual io::IAttributes* getParameters() = 0;
	virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
	//! Returns the previous pass.
	virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

	// factories
	virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
	virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
	virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
	virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
	virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
	virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
	virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) = 0;
	virtual ISceneNode* addSceneNode(const c8* sceneNodeTypeName, ISceneNode* parent = nullptr) = 0;
	//! A manager sharing this one's driver, file system, cursor control, mesh cache and GUI.
	virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

	// scene files
	virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	virtual IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) = 0;

	// frame state
	virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
	virtual const video::SColorf& getAmbientLight() const = 0;
	virtual bool isCulled(const ISceneNode* node) const = 0;
	//! The culling test of a world-space box; it ignores the culling-enabled flag.
	virtual bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) const = 0;
	//! The entry being drawn: its node, and its render data and value where the pointers are not null.
	virtual ISceneNode* getCurrentRenderedNode(void** renderData = nullptr, s32* value = nullptr) const = 0;
	//! The entry drawn after the current one.
	virtual ISceneNode* getNextRenderedNode(void** renderData = nullptr, s32* value = nullptr) const = 0;
	virtual bool isTransparentPassRegisteredAsSolid() const = 0;
	virtual void setRegisterTransparentPassAsSolid(bool asSolid) = 0;
};

} // namespace scene
} // namespace ruv

#endif
