#ifndef RUV_ANIMATORS_CSCENENODEANIMATORCAMERAFPS_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORCAMERAFPS_H_INCLUDED

#include "engine/os/ICursorControl.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
struct SKeyMap;

namespace scene
{

//! First-person camera control; it keeps a reference on the cursor control.
class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed, f32 moveSpeed, f32 jumpSpeed,
		SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement) : CursorControl(cursorControl)
	{
		if (CursorControl)
			CursorControl->grab();
	}
	~CSceneNodeAnimatorCameraFPS() override
	{
		if (CursorControl)
			CursorControl->drop();
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_FPS; }
	bool isEventReceiverEnabled() const override { return true; }

protected:
	gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace ruv

#endif
