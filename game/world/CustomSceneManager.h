#ifndef GAME_WORLD_CUSTOMSCENEMANAGER_H_INCLUDED
#define GAME_WORLD_CUSTOMSCENEMANAGER_H_INCLUDED

#include "engine/core/vector2d.h"
#include "engine/scene/CSceneManager.h"
#include "game/objects/GameObjectList.h"
#include "game/world/SceneRoom.h"

#include <vector>

namespace ruv
{
namespace scene
{
class ICameraSceneNode;
class IBatchMesh;
} // namespace scene
} // namespace ruv

class CustomCameraSceneNode;
class CustomSkyBoxSceneNode;
class SunGlowSceneNode;
class GameObject;
class GraphicalPool;
class ManualBatchSceneNode;
class ManualBatchSceneNodeInstance;
class SceneRoom;
class SceneRoomMap;
class ScenePortal;
class World;
struct BatchSegmentGroup;

//! One room taken by the portal walk and the portal it came in by that time.
struct WalkStep
{
	SceneRoom* room;
	ScenePortal* via;
};

enum ESpecialLayer
{
	ESL_FAR = 0,
	ESL_OVERLAY = 1
};

//! The game's scene manager: the level cut into rooms and portals, each frame only the rooms
//! seen from the camera's room animated and drawn, from compiled batches, in fixed depth ranges.
class CustomSceneManager : public ruv::scene::CSceneManager
{
public:
	//! The node names the level cut reads.
	static const char* const UnnamedRoom;

	CustomSceneManager(ruv::video::IVideoDriver* driver, ruv::io::IFileSystem* fs, ruv::gui::ICursorControl* cursor,
		ruv::scene::IMeshCache* cache, ruv::gui::IGUIEnvironment* gui);
	~CustomSceneManager() override;

	void setActiveCamera(ruv::scene::ICameraSceneNode* camera) override;
	bool registerNodeForRendering(ruv::scene::ISceneNode* node, const ruv::video::SMaterial* material,
		void* renderData, ruv::scene::E_SCENE_NODE_RENDER_PASS pass, const ruv::core::vector3df* position = nullptr,
		ruv::s32 layer = ruv::scene::RENDERING_LAYER_OF_NODE) override;
	void drawAll(ruv::scene::ISceneNode* start = nullptr) override;
	void clear() override;
	void OnRegisterSceneNode() override;
	void OnAnimate(ruv::u32 timeMs) override;

	virtual void drawSpecialLayerSolid(ESpecialLayer layer);
	virtual void drawSpecialLayerTrans(ESpecialLayer layer);
	virtual bool hasSpecialLayerSolid(ESpecialLayer layer) const;
	virtual bool hasSpecialLayerTrans(ESpecialLayer layer) const;
	virtual void drawAllCompileBatch();

	// --- level set-up
	//! The map is owned from here on (null keeps the one there is).
	void Init(World* world, SceneRoomMap* map);
	void CreateRoomsAndPortals(ruv::scene::ISceneNode* levelRoot);
	int WalkRooms(ruv::scene::ISceneNode* levelRoot, SceneRoom** out);
	void CreateRoomsLOD(ruv::scene::ISceneNode* lodRoot, float distance);
	void CreateUnroomedObjectsList(const GameObjectList& objects);
	static bool IsRoom(ruv::scene::ISceneNode* node);
	static bool IsPortal(ruv::scene::ISceneNode* node);
	static bool IsMultiRoomObject(ruv::scene::ISceneNode* node);
	SceneRoom** GetRooms() const { return Rooms; }
	int GetNumRooms() const { return NumRooms; }
	ruv::scene::ISceneNode* GetAlwaysRenderNode() const { return AlwaysRenderNode; }
	void FreeRoomSceneNodes();
	void AddSkyBox(ruv::scene::ISceneNode* skyBox, ruv::scene::ISceneNode* parent);
	SunGlowSceneNode* addSunGlowSceneNode(ruv::video::ITexture* texture, const ruv::core::vector3df& position,
		const ruv::core::dimension2df& size, ruv::scene::ISceneNode* parent, int id);
	CustomSkyBoxSceneNode* addHalfSkyBoxSceneNode(ruv::video::ITexture* a, ruv::video::ITexture* b,
		ruv::video::ITexture* c, ruv::scene::ISceneNode* parent, int id);
	static bool CompareRooms(SceneRoom* a, SceneRoom* b);
	SceneRoomMap* GetRoomMap() const { return RoomMap; }
	World* GetWorld() const { return TheWorld; }
	GameObject** GetUnroomedObjects() const { return UnroomedObjects; }
	int GetNumUnroomedObjects() const { return NumUnroomedObjects; }
	//! The list whose runs the rooms hold: the level's object list (the manager's own until a
	//! level gives one).
	GameObjectList& GetObjectList() { return ObjectList ? *ObjectList : OwnObjects; }
	void SetObjectList(GameObjectList* list) { ObjectList = list; }
	//! Takes an object the object manager is about to free out of every room run, portal and
	//! the unroomed list.
	void OnObjectDeleted(GameObject* object);
	//! Whether the rooms' runs hold: each room's objects stand together in the object list,
	//! starting at the room's first object, and a room without first object has none. On false,
	//! fault (when given) names what broke. Walks the list once.
	bool CheckRoomRuns(const char** fault = nullptr);
	//! Nothing is drawn (the null driver, or no driver).
	bool IsNullDriver() const;

	// --- visibility and drawing
	//! Registers room, its objects and the rooms seen through its portals, each once, with the way
	//! this frame's decision found into it; a room the frame has not decided from is decided first.
	void ManuallyRegisterSceneRoom(SceneRoom* room, ScenePortal* via, const SPortalViewFrustum& frustum, int flags);
	bool ManuallyRegisterSceneNode(ruv::scene::ISceneNode* node, const SPortalViewFrustum& frustum, int flags,
		int depth);
	void ManuallyRegisterSegmentGroup(const BatchSegmentGroup* group, const SPortalViewFrustum& frustum, int flags,
		int depth);
	void ManuallyRegisterGameObject(GameObject* object, const SPortalViewFrustum& frustum, int flags);
	static bool TestCulling(const ruv::core::aabbox3df& box, const SPortalViewFrustum& frustum);
	//! Counted unsigned: it wraps instead of overflowing.
	ruv::u32 GetNewFrameId() { return ++FrameId; }
	ruv::u32 GetFrameId() const { return FrameId; }
	//! The rooms the last drawing walk reached, each once, in the order it reached them: the
	//! frame's decision of what is drawn and brought up to date (each room's Walk mark tells how it
	//! was seen).
	const std::vector<SceneRoom*>& GetSeenRooms() const { return SeenRooms; }
	//! Asks the next drawing walk to bring the objects of the rooms it decides up to date before it
	//! registers them: the frame's synchronisation pass asks it for the frame it prepares, and a
	//! frame drawn without that pass (a skipped cutscene's) leaves them as they were.
	void SynchronizeRoomsSeenByNextWalk() { SyncWalkFrame = FrameId + 1; }
	void OnRegisterSkyBoxSceneNode();
	ruv::scene::ISceneNode* GetCameraRig() const { return CameraRig; }

	// --- batches
	void CompileBatch(GraphicalPool* pool);
	void EnableFogOnBatch(bool on);
	void EnableBatching(bool on) { BatchingEnabled = on; }
	bool IsBatchingEnabled() const { return BatchingEnabled; }
	static ruv::scene::ITriangleSelector* CreateOctTreeTriangleSelector(const ruv::scene::IBatchMesh* mesh,
		const BatchSegmentGroup* group, const ruv::scene::ISceneNode* node, int minimalPolygonsPerNode);
	static bool _HideNodesByPrefix(ruv::scene::ISceneNode* node, void* prefix);
	static void HideAnnoyingNodesBeforeBatching(ruv::scene::ISceneNode* node);
	ManualBatchSceneNode* GetRoomBatch() const { return RoomBatch; }
	ManualBatchSceneNodeInstance* GetFarBatch() const { return FarBatch; }

	// --- cameras
	void setActiveCameraWithInterpolation(ruv::scene::ICameraSceneNode* camera, int durationMs);
	void setActiveCameraWithSmoothness(ruv::scene::ICameraSceneNode* camera, float smoothness);
	bool IsInterpolationComplete() const { return InterpolationFactor >= 1.0f; }
	ruv::scene::ICameraSceneNode* getFinalActiveCamera() const;
	void CloneCamera(ruv::scene::ICameraSceneNode* to, ruv::scene::ICameraSceneNode* from);
	void updateCamera();
	ruv::core::vector2df GetScreenPosition(const ruv::core::vector3df& p);
	bool GetScreenPosition(const ruv::core::vector3df& p, ruv::core::vector2df& out);
	CustomCameraSceneNode* GetInterpolationCamera() const { return InterpolationCamera; }
	float GetInterpolationFactor() const { return InterpolationFactor; }

	// --- room queries
	SceneRoom* PickRoom(const ruv::core::vector3df& p) const;
	SceneRoom* UpdateRoom(const ruv::core::vector3df& p, SceneRoom* current) const;
	SceneRoom* UpdateRoomByPortal(const ruv::core::vector3df& from, const ruv::core::vector3df& to,
		SceneRoom* current) const;
	SceneRoom* PickRoomByName(const char* name) const;
	void SnapBetweenRoomTiles(ruv::core::vector3df& p, const ruv::core::vector3df& direction) const;
	bool CollideRay(SceneRoom* room, const ruv::core::vector3df& start, const ruv::core::vector3df& ray,
		float& distance, ruv::core::triangle3df& triangle, ruv::core::vector3df& point);
	ruv::core::aabbox3df GetGlobalBox() const;
	SceneRoom* GetCameraRoom() const { return CameraRoom; }
	const char* GetCameraRoomName() const;
	void ResetCameraRoom() { CameraRoom = nullptr; }
	//! Counts the portals' openings and closings (wrapping): what was seen through a doorway, or
	//! hidden by it, tells by this count that the doorway may have changed since.
	void OnPortalStateChanged() { ++PortalChanges; }
	ruv::u32 GetPortalChanges() const { return PortalChanges; }

private:
	//! A room object or an unroomed object, with the attachment and sync checks.
	void RegisterRoomObject(GameObject* object, const SPortalViewFrustum& frustum, int flags);
	//! Registers the model's node and, when batched, its segments.
	void RegisterModel(GameObject* object, const SPortalViewFrustum& frustum, int flags);
	//! A reached room's own registration: its mark, objects and geometry.
	void RegisterRoomContent(SceneRoom* room, ScenePortal* via, const SPortalViewFrustum& frustum, int flags);
	//! Draws a list of the transparent pass with particle batching.
	void drawTransparentWithParticleBatching();
	//! Drops the references of a running blend.
	void SetInterpolationCameras(ruv::scene::ICameraSceneNode* from, ruv::scene::ICameraSceneNode* to);
	void DeleteRooms();

	World* TheWorld;
	SceneRoom** Rooms;
	int NumRooms;
	GameObject** UnroomedObjects;
	int NumUnroomedObjects;
	SceneRoomMap* RoomMap;
	float LodDistanceSq;
	SceneRoom* CameraRoom;
	ruv::scene::ISceneNode* AlwaysRenderNode;
	bool Compiling;
	GraphicalPool* Pool;
	ManualBatchSceneNode* RoomBatch;
	ManualBatchSceneNodeInstance* FarBatch;
	int SpecialLayer;
	ruv::core::array<SDefaultNodeEntry> SpecialSolid[2];
	ruv::core::array<STransparentNodeEntry> SpecialTransparent[2];
	bool SpecialSolidSorted[2];
	ruv::u32 FrameId;
	ruv::u32 PortalChanges;
	CustomCameraSceneNode* InterpolationCamera;
	//! Both blend cameras are held by one reference while a blend runs.
	ruv::scene::ICameraSceneNode* InterpolationFrom;
	ruv::scene::ICameraSceneNode* InterpolationTo;
	float InterpolationFactor;
	float InterpolationSpeed;
	ruv::u32 LastAnimateTime;
	ruv::scene::ISceneNode* SkyBox;
	bool SkyBoxFirstFrame;
	ruv::scene::ISceneNode* CameraRig;
	bool BatchingEnabled;
	ruv::core::vector3df PreviousCameraPosition;
	GameObjectList* ObjectList;
	GameObjectList OwnObjects;
	// --- the frame's passes (see OnRegisterSceneNode)
	//! The final camera's ancestor right under the root; none for a camera under the root itself
	//! or outside the tree.
	ruv::scene::ISceneNode* FindCameraRig() const;
	//! The camera's room: the last frame's, or the room behind the portal the camera crossed since;
	//! picked again when none is known.
	void FollowCameraRoom(const ruv::core::vector3df& P);
	//! With the camera outside every room: every room's geometry and every child of the root.
	void RegisterOutsideEveryRoom(const SPortalViewFrustum& frustum);
	//! Every child of parent, each held while the walk calls out of itself.
	void RegisterChildren(ruv::scene::ISceneNode* parent, const SPortalViewFrustum& frustum, int flags);
	//! The compiled batches' visible lists: begun before the rooms, handed on after them.
	void BeginBatches();
	void SubmitBatches();
	//! The walk's decision: the rooms reached from start (through via) by frustum, listed in
	//! SeenRooms, each with its Walk mark: the widest way found into it.
	void DecideSeenRooms(SceneRoom* start, ScenePortal* via, const SPortalViewFrustum& frustum);
	//! Brings the models of the objects of the rooms decided up to date.
	void BringSeenObjectsUpToDate();
	//! How often the walk may look on through a room again, by a longer way that sees more of it.
	static constexpr int MaxRoomLooks = 4;
	//! The walk's queue, and the rooms it reached this frame: kept between frames, so that a
	//! steady frame allocates nothing.
	std::vector<WalkStep> WalkQueue;
	std::vector<SceneRoom*> SeenRooms;
	//! The nodes RegisterChildren holds, kept between frames for the same reason.
	std::vector<ruv::scene::ISceneNode*> HeldNodes;
	//! The nodes still to register under the one being registered, with their depth below it.
	struct RegisterItem
	{
		ruv::scene::ISceneNode* node;
		int depth;
	};
	std::vector<RegisterItem> RegisterStack;
	//! The frame whose walk brings the rooms it decides up to date (none: 0, a frame no walk has).
	ruv::u32 SyncWalkFrame = 0;
};

#endif
