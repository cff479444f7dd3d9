#ifndef GAME_WORLD_SCENEOBJECT_H_INCLUDED
#define GAME_WORLD_SCENEOBJECT_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3d.h"
#include "game/world/AnimatorTreeSelector.h"

namespace ruv
{
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video
{
class IVideoDriver;
}
namespace collada
{
class CResFile;
class ISceneNodeAnimator;
} // namespace collada
} // namespace ruv

class LODSelector;
class ManualBatchSceneNode;
struct BatchSegmentGroup;
class SceneAnimationSet;

//! The signed smallest rotation from one angle to another, radians.
float GetAngleDeltaRad(float from, float to);

//! The 3D model of one thing of a level: an asset file's scene under its own root,
//! with exporter-only nodes removed and group boxes fixed; level of detail,
//! static batch segments, texture variants, root motion, animation playback, and
//! the recursive node utilities.
class SceneObject
{
public:
	//! Bits 0 to 3 of a node's game data: its cached content class.
	enum
	{
		CONTENT_DRAWABLE = 1,
		CONTENT_LIGHTS = 2,
		CONTENT_EMPTY = 4,
		CONTENT_MASK = 15,
		GAMEDATA_OVERLAY = 16
	};

	//! Milliseconds of one frame of the animation export rate (30 frames a second).
	static constexpr float k_animExportDT = 33.333332f;

	explicit SceneObject(int resourceId);
	virtual ~SceneObject();

	static ruv::collada::CResFile* LoadSharedResFile(int resourceId);

	// geometry and bounds
	ruv::core::aabbox3df GetBoundingBox() const;
	static bool ComputeBoundingBox(ruv::scene::ISceneNode* node);
	int OptimizeHierarchy(ruv::scene::ISceneNode* node);
	static int FindContent(ruv::scene::ISceneNode* node);

	// level of detail
	void InitLOD(float* distances, int count);
	void InitLOD();
	void UpdateLOD();
	void SelectBiggestLOD();
	void ResetLOD();
	float GetFrontDistanceSQFromCamera() const;

	// static batches
	void InitBatch(ManualBatchSceneNode* batch, ruv::scene::ISceneManager* manager);
	const BatchSegmentGroup* InitSegmentGroup();

	void UpdateTex(int quadrant);

	// root motion
	void InitMotion(const char* nodeName, bool rotationMotion, float yawOffset);
	void UpdateMotion(bool accumulate);
	void ResetMotion();
	void NeedsResetMotion() { motionNeedsResync = true; }
	ruv::core::vector3df GetMotionNodePosition() const { return lastMotionPosition; }
	float* GetMotionNodeRotation() { return &lastYaw; }

	// animation set-up
	void InitAnimators(bool mixed, bool transition);
	void InitBackgroundAnimators(bool mixed, bool transition);
	void SetTransitionBlendingMaxDistance(float d) { transitionBlendingMaxDistanceSQ = d * d; }
	void ForceInterpolation(bool on);
	void SetMotionFilterEnabled(bool on);
	void CompileFilter(const char** names, int count);

	// animation lookup
	int FindAnim(const char* name);
	int FindAndLoadAnim(const char* name);
	int FindMixedAnim(int a, int b);
	int GetNumAnims() const;
	const char* GetAnimName(int i) const;
	int GetAnimLength(int i) const;

	// playing
	void SwitchAnim(int anim, int blendTime, bool restart);
	void SwitchBackgroundAnim(int anim, int blendTime);
	void SetAnimStateFrom(const SceneObject& other);
	void SetAnimLoopEnabled(bool on) { loop = on; }
	void SetMixedAnimWeight(int, float w0, float w1);
	void SetBackgroundMixedAnimWeight(int, float w0, float w1);
	bool IsInMixedAnim() const { return treeSelector.mixBlender != nullptr; }
	bool Update(int dt);
	bool UpdateBackgroundAnim(int dt);
	void Animate();

	// queries
	ruv::collada::ISceneNodeAnimator* GetCurrentAnimator() const;
	int GetAnimLength() const;
	int GetCurrentBackgroundMasterAnim() const;
	int GetCurrentBackgroundAnimFrame() const;

	// node utilities, each over node and all its descendants
	static void CallRecursively(bool (*fn)(ruv::scene::ISceneNode*, void*), void* data, ruv::scene::ISceneNode* node);
	static void EnableFog(ruv::scene::ISceneNode* node, bool on);
	static void EnableDrawOverlay(ruv::scene::ISceneNode* node, bool on);
	static void EnableAutomaticCullingFrustum(ruv::scene::ISceneNode* node, bool on);
	static void SetAdditive(ruv::scene::ISceneNode* node);
	static void DisableZWrite(ruv::scene::ISceneNode* node);
	static void DisableZBuffer(ruv::scene::ISceneNode* node);
	static void DisableLighting(ruv::scene::ISceneNode* node);
	static void OnRegisterSkyBox(ruv::scene::ISceneNode* node);
	static void ResetContentCache(ruv::scene::ISceneNode* node);
	//! The last node in visiting order whose name begins with prefix, or null.
	ruv::scene::ISceneNode* FindNodeByPrefix(const char* prefix) const;
	//! Sets or clears bit 0x20 of the node's game data: batching takes it as a subtree of its own.
	static void ForceStopIteration(ruv::scene::ISceneNode* node, bool on);
	static void AttachNodeTo(ruv::scene::ISceneNode* node, ruv::scene::ISceneNode* parent, bool recomputeBounds);
	static void DetachNodeFrom(ruv::scene::ISceneNode* node, ruv::scene::ISceneNode* parent, bool recomputeBounds);

	static bool _CallDisableAutomaticCulling(ruv::scene::ISceneNode* n, void* data);
	static bool _CallEnableAutomaticCullingFrustum(ruv::scene::ISceneNode* n, void* data);
	static bool _CallDisableMaterialFog(ruv::scene::ISceneNode* n, void* data);
	static bool _CallDisableZWrite(ruv::scene::ISceneNode* n, void* data);
	static bool _CallDisableZBuffer(ruv::scene::ISceneNode* n, void* data);
	static bool _CallDisableLighting(ruv::scene::ISceneNode* n, void* data);
	static bool _CallSetAdditive(ruv::scene::ISceneNode* n, void* data);
	static bool _CallEnableMaterialFog(ruv::scene::ISceneNode* n, void* data);
	static bool _CallDisableEmissiveColor(ruv::scene::ISceneNode* n, void* data);
	static bool _SetGameData(ruv::scene::ISceneNode* n, void* data);
	static bool _ResetGameData(ruv::scene::ISceneNode* n, void* data);
	static bool _SetVisible(ruv::scene::ISceneNode* n, void* data);
	static bool _CallOnRegisterSkyBox(ruv::scene::ISceneNode* n, void* data);
	static bool _CallFindNodeByPrefix(ruv::scene::ISceneNode* n, void* data);

	//! The scene manager of the application's device, or null.
	static ruv::scene::ISceneManager* GetSceneManager();

	int textureQuadrant;
	int resourceId;
	ManualBatchSceneNode* batchNode;
	ruv::video::IVideoDriver* driver;
	ruv::scene::ISceneNode* root;
	ruv::scene::ISceneNode* singleMeshNode;
	const BatchSegmentGroup* segmentGroup;
	int currentAnimation;
	int backgroundAnimation;
	int animationTime;
	int backgroundAnimationTime;
	bool loop;
	ruv::scene::ISceneNode* motionNode;
	bool motionNeedsResync;
	bool rotationMotion;
	float yawOffset;
	ruv::core::vector3df motionRestPosition;
	ruv::core::quaternion motionRestRotation;
	ruv::core::vector3df lastMotionPosition;
	float lastYaw;
	ruv::core::quaternion lastMotionRotation;
	ruv::core::vector3df motionDelta;
	float yawDelta;
	SceneAnimationSet* animationSet;
	ruv::collada::ISceneNodeAnimator* fileAnimator;
	AnimatorTreeSelector treeSelector;
	AnimatorTreeSelector* backgroundTreeSelector;
	int transitionTimeLeft, transitionTime;
	int backgroundTransitionTimeLeft, backgroundTransitionTime;
	bool motionFilterEnabled;
	bool forceInterpolation;
	float transitionBlendingMaxDistanceSQ;
	LODSelector* lodSelector;

private:
	//! Steps 4 of a switch on a selector: tree, set animations, capture.
	void selectEntry(AnimatorTreeSelector& selector, int anim, bool transition);
	//! The switch distance test; false when far or unseen.
	bool blendsAtThisDistance() const;
};

#endif
