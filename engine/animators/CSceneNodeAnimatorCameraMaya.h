#ifndef RUV_ANIMATORS_CSCENENODEANIMATORCAMERAMAYA_H_INCLUDED
#define RUV_ANIMATORS_CSCENENODEANIMATORCAMERAMAYA_H_INCLUDED

#include "engine/os/ICursorControl.h"
#include "engine/scene/ISceneNodeAnimator.h"

namespace ruv
{
namespace scene
{

//! Orbit camera control; it keeps a reference on the cursor control.
class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed, f32 zoomSpeed,
		f32 translationSpeed) : CursorControl(cursorControl)
	{
		if (CursorControl)
			CursorControl->grab();
	}
	~CSceneNodeAnimatorCameraMaya() override
	{
		if (CursorControl)
			CursorControl->drop();
	}

	void animateNode(ISceneNode* node, u32 timeMs) override {}
	//! Not copied yet.
	ISceneNodeAnimator* createClone() override { return nullptr; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_MAYA; }
	bool isEventReceiverEnabled() const override { return true; }

protected:
	gui::ICursorControl* CursorControl;
};

} // namespace scene
} // namespace ruv

#endif
