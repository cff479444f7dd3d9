#ifndef GAME_WORLD_CUSTOMSCENENODEANIMATORSNAPSHOT_H_INCLUDED
#define GAME_WORLD_CUSTOMSCENENODEANIMATORSNAPSHOT_H_INCLUDED

#include "game/world/CustomSceneNodeAnimatorSet.h"

//! Replays a pose captured from the node values into a blender's slots.
class CustomSceneNodeAnimatorSnapShot : public CustomSceneNodeAnimatorSet
{
public:
	explicit CustomSceneNodeAnimatorSnapShot(ruv::collada::CAnimationSet* set);
	~CustomSceneNodeAnimatorSnapShot() override;

	//! Learns where the node values of root live, then unbinds itself.
	void PrepareForCapture(ruv::scene::ISceneNode* root);
	//! Reads the current node values into the capture buffer.
	void CaptureFrame();
	//! Swaps the two snapshots' captured poses.
	void GetBufferFrom(CustomSceneNodeAnimatorSnapShot* other);

	void computeAnimationValues(ruv::u32 timeMs) override;
	void applyAnimationValues(ruv::u32 timeMs) override;

	ruv::u8* captureBuffer = nullptr;
	ruv::u32 captureSize = 0;
	void** capturedTargets = nullptr;
	ruv::s32 capturedCount = 0;
};

#endif
