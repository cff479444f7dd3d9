#ifndef RUV_SCENE_CCAMERASCENENODE_H_INCLUDED
#define RUV_SCENE_CCAMERASCENENODE_H_INCLUDED

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"

namespace ruv
{
namespace scene
{

//! The stock camera (type "cam_"). Each frame a visible camera builds its view
//! matrix and frustum when it registers; its render hands the projection and view
//! matrices to the driver, after the driver's screen orientation transforms.
class CCameraSceneNode : public ICameraSceneNode
{
public:
	//! Detached; the manager's add operations attach it.
	CCameraSceneNode(s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100));

	void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) override;
	const core::matrix4& getProjectionMatrix() const override;
	const core::matrix4& getViewMatrix() const override;
	bool OnEvent(const SEvent& event) override;
	void setTarget(const core::vector3df& pos) override { Target = pos; }
	const core::vector3df& getTarget() const override { return Target; }
	void setUpVector(const core::vector3df& pos) override { UpVector = pos; }
	const core::vector3df& getUpVector() const override { return UpVector; }
	f32 getNearValue() const override { return ZNear; }
	f32 getFarValue() const override { return ZFar; }
	f32 getAspectRatio() const override { return Aspect; }
	f32 getFOV() const override { return Fovy; }
	void setNearValue(f32 zn) override;
	void setFarValue(f32 zf) override;
	void setAspectRatio(f32 aspect) override;
	void setFOV(f32 fovy) override;
	const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
	void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
	bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }

	//! The magnification of an orthographic camera, kept in the field of view.
	virtual void setMAG(f32 mag);
	virtual void recalculateProjectionMatrix();

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	//! The view volume's box.
	const core::aabbox3df& getBoundingBox() const override { return ViewArea.boundingBox; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }
	void onChangedSceneManager() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Planes and box from the view-projection matrix.
	void recalculateViewArea();

protected:
	//! The current render target's width / height; 4/3 without a driver or for a height of 0.
	f32 getRenderTargetAspect() const;

	core::vector3df Target;
	core::vector3df UpVector;
	f32 Fovy;
	f32 Aspect;
	f32 ZNear;
	f32 ZFar;
	SViewFrustum ViewArea;
	bool InputReceiverEnabled;
};

} // namespace scene
} // namespace ruv

#endif
