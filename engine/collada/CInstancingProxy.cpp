#include "engine/collada/CInstancingProxy.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace collada
{

typedef CInstancingProxy::CVideoDriverProxy DriverProxy;

void DriverProxy::setTransform(video::E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& m)
{
	if (state != video::ETS_WORLD)
	{
		real()->setTransform(state, m);
		return;
	}
	const core::matrix4& instance = Owner->InstanceMatrix;
	if (instance.getKnownIdentity())
		real()->setTransform(state, m);
	else if (m.getKnownIdentity())
		real()->setTransform(state, instance);
	else
	{
		core::matrix4 p(core::matrix4::CONSTRUCT_NOTHING);
		const f32* I = instance.pointer();
		const f32* M = m.pointer();
		f32* P = p.pointer();
		for (u32 c = 0; c < 4; ++c)
			for (u32 r = 0; r < 4; ++r)
				P[4 * c + r] = I[r] * M[4 * c] + I[4 + r] * M[4 * c + 1] + I[8 + r] * M[4 * c + 2] + I[12 + r] * M[4 * c + 3];
		real()->setTransform(state, p);
	}
}

const core::CMatrix4<f32>& DriverProxy::getTransform(video::E_TRANSFORMATION_STATE state) const
{
	return real()->getTransform(state);
}

void DriverProxy::setMaterial(const video::SMaterial& material) { real()->setMaterial(material); }
void DriverProxy::set2DMaterial(video::SMaterial& material) { real()->set2DMaterial(material); }

video::ITexture* DriverProxy::createDeviceDependentNativeTexture(
	const c8* name, s32 width, s32 height, s32 format, void* data)
{
	return real()->createDeviceDependentNativeTexture(name, width, height, format, data);
}

const core::rect<s32>& DriverProxy::getViewPort() const { return real()->getViewPort(); }

void DriverProxy::draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, video::SColor color)
{
	real()->draw3DLine(start, end, color);
}

void DriverProxy::draw3DTriangle(const core::triangle3d<f32>& triangle, video::SColor color)
{
	real()->draw3DTriangle(triangle, color);
}

void DriverProxy::draw3DBox(const core::aabbox3d<f32>& box, video::SColor color) { real()->draw3DBox(box, color); }

void DriverProxy::draw2DImage(const video::ITexture* texture, const core::position2d<s32>& destPos)
{
	real()->draw2DImage(texture, destPos);
}

void DriverProxy::drawMeshBuffer(const scene::IMeshBuffer* mb) { real()->drawMeshBuffer(mb); }
video::ECOLOR_FORMAT DriverProxy::getColorFormat() const { return real()->getColorFormat(); }
const core::dimension2d<s32>& DriverProxy::getScreenSize() const { return real()->getScreenSize(); }

const core::dimension2d<s32>& DriverProxy::getCurrentRenderTargetSize() const
{
	return real()->getCurrentRenderTargetSize();
}

void DriverProxy::deleteAllDynamicLights() { real()->deleteAllDynamicLights(); }
void DriverProxy::addDynamicLight(const video::SLight& light) { real()->addDynamicLight(light); }
u32 DriverProxy::getMaximalDynamicLightAmount() const { return real()->getMaximalDynamicLightAmount(); }
u32 DriverProxy::getDynamicLightCount() const { return real()->getDynamicLightCount(); }
const video::SLight* DriverProxy::getDynamicLight(u32 idx) const { return real()->getDynamicLight(idx); }
video::IMaterialRenderer* DriverProxy::getMaterialRenderer(u32 idx) const { return real()->getMaterialRenderer(idx); }
u32 DriverProxy::getMaterialRendererCount() const { return real()->getMaterialRendererCount(); }
const video::SExposedVideoData& DriverProxy::getExposedVideoData() { return real()->getExposedVideoData(); }
video::E_DRIVER_TYPE DriverProxy::getDriverType() const { return real()->getDriverType(); }
core::stringc DriverProxy::getVendorInfo() { return real()->getVendorInfo(); }
void DriverProxy::setAmbientLight(const video::SColorf& color) { real()->setAmbientLight(color); }
const core::dimension2d<s32>& DriverProxy::getMaxTextureSize() { return real()->getMaxTextureSize(); }
video::E_ORTHO_ORIENTATION DriverProxy::getOrthoOrientation() { return real()->getOrthoOrientation(); }
video::E_ORTHO_ORIENTATION DriverProxy::getOrientation3D() { return real()->getOrientation3D(); }

void DriverProxy::Orientation3DProjectionTransform(f32* matrix, video::E_ORTHO_ORIENTATION orientation)
{
	real()->Orientation3DProjectionTransform(matrix, orientation);
}

void DriverProxy::Orientation3DViewTransform(f32* matrix, video::E_ORTHO_ORIENTATION orientation)
{
	real()->Orientation3DViewTransform(matrix, orientation);
}

void DriverProxy::Orientation3D_ScreenPos2Internal(s32& x, s32& y) { real()->Orientation3D_ScreenPos2Internal(x, y); }
void DriverProxy::Orientation3D_Internal2ScreenPos(s32& x, s32& y) { real()->Orientation3D_Internal2ScreenPos(x, y); }
const video::SColorf& DriverProxy::getAmbientLight() const { return real()->getAmbientLight(); }

u32 DriverProxy::getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 mask, video::E_PROCESS_BUFFER_TYPE type,
	video::S3DVertexComponentArrays& arrays, video::IDriverBinding** binding, bool allocate)
{
	return real()->getProcessBuffer(vertexStart, vertexEnd, mask, type, arrays, binding, allocate);
}

void DriverProxy::releaseProcessBuffer(video::E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 vertexEnd)
{
	real()->releaseProcessBuffer(type, buffer, vertexStart, vertexEnd);
}

CInstancingProxy::CInstancingProxy(video::IVideoDriver* driver, scene::ISceneNode* root)
	: scene::CSceneManager(driver, nullptr, nullptr), Root(root), DriverProxy(this), TransparentCountdown(0),
	  SolidCountdown(0), LastAnimationTime(0), SolidSorted(true), TransparentSorted(true)
{
	if (Root)
	{
		Root->grab();
		addChild(Root);
	}
}

namespace
{

// Entries hold a reference on their node while they wait, across frames if no
// instance draws them.
template <class List> void release(List& list)
{
	for (u32 i = 0; i < list.size(); ++i)
		list[i].Node->drop();
	list.set_used(0);
}

} // namespace

CInstancingProxy::~CInstancingProxy()
{
	release(SolidNodeList);
	release(TransparentNodeList);
	if (Root)
		Root->drop();
}

void CInstancingProxy::OnRegisterSceneNode()
{
	if (SolidNodeList.size() || TransparentNodeList.size())
		return;
	ISceneNode::OnRegisterSceneNode();
}

void CInstancingProxy::OnAnimate(u32 timeMs)
{
	if (timeMs == LastAnimationTime)
		return;
	ISceneNode::OnAnimate(timeMs);
	LastAnimationTime = timeMs;
}

bool CInstancingProxy::registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial* material,
	void* renderData, scene::E_SCENE_NODE_RENDER_PASS pass, const core::vector3df*, s32)
{
	if (!node)
		return false;
	if (pass == scene::ESNRP_AUTOMATIC)
	{
		const video::IMaterialRenderer* r = material ? Driver->getMaterialRenderer(material->getMaterialType()) : nullptr;
		pass = r && r->isTransparent() ? scene::ESNRP_TRANSPARENT : scene::ESNRP_SOLID;
	}
	if (pass != scene::ESNRP_SOLID && pass != scene::ESNRP_TRANSPARENT)
		return false;
	if (isCulled(node))
		return false;
	node->grab();
	if (pass == scene::ESNRP_SOLID)
	{
		SolidNodeList.push_back(SDefaultNodeEntry(node, renderData, material, node->getRenderingLayer()));
		SolidSorted = false;
	}
	else
	{
		TransparentNodeList.push_back(
			STransparentNodeEntry(node, CamWorldPos, material, renderData, nullptr, node->getRenderingLayer()));
		TransparentSorted = false;
	}
	return true;
}

void CInstancingProxy::renderSolidList()
{
	CurrentRendertime = scene::ESNRP_SOLID;
	if (!SolidSorted)
	{
		SolidNodeList.sort();
		SolidSorted = true;
	}
	const u32 n = SolidNodeList.size();
	for (u32 i = 0; i < n; ++i)
		SolidNodeList[i].Node->render(SolidNodeList[i].RenderData);
	Parameters->setAttribute("drawn", static_cast<s32>(n));
	if (SolidCountdown-- == 1)
		release(SolidNodeList);
	CurrentRendertime = scene::ESNRP_NONE;
}

void CInstancingProxy::renderTransparentList()
{
	CurrentRendertime = scene::ESNRP_TRANSPARENT;
	if (!TransparentSorted)
	{
		TransparentNodeList.sort();
		TransparentSorted = true;
	}
	const u32 n = TransparentNodeList.size();
	for (u32 i = 0; i < n; ++i)
		TransparentNodeList[i].Node->render(TransparentNodeList[i].RenderData);
	if (TransparentCountdown-- == 1)
		release(TransparentNodeList);
	CurrentRendertime = scene::ESNRP_NONE;
}

CInstancedSceneNode::CInstancedSceneNode(CInstancingProxy* proxy)
	: scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
	  Proxy(proxy)
{
	if (Proxy)
		Proxy->grab();
}

CInstancedSceneNode::~CInstancedSceneNode()
{
	if (Proxy)
		Proxy->drop();
}

void CInstancedSceneNode::OnAnimate(u32 timeMs)
{
	if (Proxy)
		Proxy->OnAnimate(timeMs);
	ISceneNode::OnAnimate(timeMs);
}

void CInstancedSceneNode::OnRegisterSceneNode()
{
	scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!isVisible() || !camera || !Proxy)
		return;
	core::vector3df local = camera->getAbsolutePosition();
	const core::matrix4& m = AbsoluteTransformation;
	if (!m.getKnownIdentity())
	{
		const f32* e = m.pointer();
		const f32 det = e[0] * (e[5] * e[10] - e[6] * e[9]) - e[4] * (e[1] * e[10] - e[2] * e[9]) +
			e[8] * (e[1] * e[6] - e[2] * e[5]);
		core::matrix4 inverse;
		// a singular matrix keeps the camera where it is, for the order only
		if (std::fabs(det) > 1e-6f && m.getInverse(inverse))
			inverse.transformVect(local);
	}
	Proxy->setCameraPosition(local);
	Proxy->OnRegisterSceneNode();
	if (Proxy->hasSolidEntries() &&
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, scene::ESNRP_SOLID, nullptr, scene::RENDERING_LAYER_OF_NODE))
		Proxy->countSolid();
	if (Proxy->hasTransparentEntries() &&
		SceneManager->registerNodeForRendering(
			this, nullptr, nullptr, scene::ESNRP_TRANSPARENT, nullptr, scene::RENDERING_LAYER_OF_NODE))
		Proxy->countTransparent();
	ISceneNode::OnRegisterSceneNode();
}

void CInstancedSceneNode::render(void*)
{
	if (!Proxy || !SceneManager)
		return;
	Proxy->setInstanceMatrix(AbsoluteTransformation);
	if (SceneManager->getSceneNodeRenderPass() == scene::ESNRP_TRANSPARENT)
		Proxy->renderTransparentList();
	else
		Proxy->renderSolidList();
}

const core::aabbox3df& CInstancedSceneNode::getBoundingBox() const
{
	static const core::aabbox3df none(-1, -1, -1, 1, 1, 1);
	scene::ISceneNode* root = Proxy ? Proxy->getSharedRoot() : nullptr;
	return root ? root->getBoundingBox() : none;
}

} // namespace collada
} // namespace ruv
