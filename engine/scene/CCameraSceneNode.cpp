#include "engine/scene/CCameraSceneNode.h"

#include "engine/core/ruvHeldList.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{
const f32 DEFAULT_ASPECT = 4.0f / 3.0f;
}

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
	: ICameraSceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)), Target(lookat),
	  UpVector(0.0f, 1.0f, 0.0f), Fovy(core::PI / 2.5f), Aspect(DEFAULT_ASPECT), ZNear(1.0f), ZFar(3000.0f),
	  InputReceiverEnabled(true)
{
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
	IsOrthogonal = isOrthogonal;
	ViewArea.Matrices[SViewFrustum::ETS_PROJECTION] = projection;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
	return ViewArea.Matrices[SViewFrustum::ETS_PROJECTION];
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const { return ViewArea.Matrices[SViewFrustum::ETS_VIEW]; }

void CCameraSceneNode::setNearValue(f32 zn)
{
	ZNear = zn;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
	ZFar = zf;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
	Aspect = aspect;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
	Fovy = fovy;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setMAG(f32 mag)
{
	Fovy = mag;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
	core::matrix4& p = ViewArea.Matrices[SViewFrustum::ETS_PROJECTION];
	f32* e = p.pointer();
	for (u32 i = 0; i < 16; ++i)
		e[i] = 0.0f;
	if (isOrthogonal())
	{
		e[0] = 2.0f / (2.0f * Fovy * Aspect);
		e[5] = 2.0f / (2.0f * Fovy);
		e[10] = 1.0f / (ZFar - ZNear);
		e[14] = ZNear / (ZNear - ZFar);
		e[15] = 1.0f;
	}
	else
	{
		const f64 h = 1.0 / std::tan((f64)Fovy * 0.5);
		e[0] = (f32)(h / (f64)Aspect);
		e[5] = (f32)h;
		e[10] = ZFar / (ZFar - ZNear);
		e[11] = 1.0f;
		e[14] = -(ZNear * ZFar) / (ZFar - ZNear);
	}
	if (SceneManager)
		if (video::IVideoDriver* driver = SceneManager->getVideoDriver())
			driver->Orientation3DProjectionTransform(e, driver->getOrientation3D());
}

void CCameraSceneNode::OnRegisterSceneNode()
{
	if (!Visible)
		return;

	const core::vector3df pos = getAbsolutePosition();
	core::vector3df z = Target - pos;
	if (z.getLength() != 0.0f)
		z.normalize();
	core::vector3df up = UpVector;
	if (up.getLength() != 0.0f)
		up.normalize();
	// a target straight along the up vector leaves no side direction: shift the up vector
	if (std::fabs(std::fabs(z.dotProduct(up)) - 1.0f) <= 0.000001f)
		up.X += 0.5f;
	core::vector3df x = z.crossProduct(up);
	if (x.getLength() != 0.0f)
		x.normalize();
	const core::vector3df y = x.crossProduct(z);

	core::matrix4& view = ViewArea.Matrices[SViewFrustum::ETS_VIEW];
	f32* v = view.pointer();
	v[0] = x.X;
	v[4] = x.Y;
	v[8] = x.Z;
	v[1] = y.X;
	v[5] = y.Y;
	v[9] = y.Z;
	v[2] = z.X;
	v[6] = z.Y;
	v[10] = z.Z;
	v[3] = v[7] = v[11] = 0.0f;
	v[12] = -x.dotProduct(pos);
	v[13] = -y.dotProduct(pos);
	v[14] = -z.dotProduct(pos);
	v[15] = 1.0f;

	if (SceneManager)
		if (video::IVideoDriver* driver = SceneManager->getVideoDriver())
			driver->Orientation3DViewTransform(v, driver->getOrientation3D());

	ViewArea.setTransformState(SViewFrustum::ETS_VIEW);
	recalculateViewArea();

	if (SceneManager && SceneManager->getActiveCamera() == this)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_CAMERA, nullptr, RENDERING_LAYER_OF_NODE);

	ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::recalculateViewArea() { ViewArea.recalculateFromViewProjection(getAbsolutePosition()); }

void CCameraSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	driver->setTransform(video::ETS_PROJECTION, ViewArea.Matrices[SViewFrustum::ETS_PROJECTION]);
	driver->setTransform(video::ETS_VIEW, ViewArea.Matrices[SViewFrustum::ETS_VIEW]);
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
	if (!InputReceiverEnabled)
		return false;
	// an animator may remove itself, another animator or the camera while it
	// handles the event: the walk stands on a held copy and skips what left
	grab();
	bool absorbed = false;
	{
		const core::HeldList<ISceneNodeAnimator> animators(Animators);
		for (u32 i = 0; i < animators.size() && !absorbed; ++i)
			if (hasAnimator(animators[i]) && animators[i]->isEventReceiverEnabled())
				absorbed = animators[i]->OnEvent(event);
	}
	drop();
	return absorbed;
}

f32 CCameraSceneNode::getRenderTargetAspect() const
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return DEFAULT_ASPECT;
	const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
	// a target of height 0 would give a NaN projection and frustum
	if (size.height == 0)
		return DEFAULT_ASPECT;
	return (f32)size.width / (f32)size.height;
}

void CCameraSceneNode::onChangedSceneManager()
{
	Aspect = getRenderTargetAspect();
	recalculateProjectionMatrix();
	recalculateViewArea();
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addVector3d("Target", Target);
	out->addVector3d("UpVector", UpVector);
	out->addFloat("Fovy", Fovy);
	out->addFloat("Aspect", Aspect);
	out->addFloat("ZNear", ZNear);
	out->addFloat("ZFar", ZFar);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	ISceneNode::deserializeAttributes(in, options);
	Target = in->getAttributeAsVector3d("Target");
	UpVector = in->getAttributeAsVector3d("UpVector");
	Fovy = in->getAttributeAsFloat("Fovy");
	// the aspect ratio follows the render target, not the file
	Aspect = getRenderTargetAspect();
	ZNear = in->getAttributeAsFloat("ZNear");
	ZFar = in->getAttributeAsFloat("ZFar");
	recalculateProjectionMatrix();
	recalculateViewArea();
}

} // namespace scene
} // namespace ruv
