#include "engine/skinned/CSkinnedMeshSceneNode.h"

#include "engine/core/ruvMath.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace scene
{

void CSkinnedMeshSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!Mesh || !driver)
		return;
	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	++RenderCallCount;
	IMesh* m = Mesh->getMesh(core::truncToS32(getFrameNr()), 255, getStartFrame(), getEndFrame());
	if (!m)
		return;
	driver->setTransform(video::ETS_WORLD, getRelativeTransformation());

	for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
	{
		// a buffer without a material of the node's is not drawn
		if (i >= Materials.size())
			break;
		const video::IMaterialRenderer* r = driver->getMaterialRenderer(Materials[i].getMaterialType());
		const bool transparent = r && r->isTransparent();
		if (transparent != transparentPass)
			continue;
		IMeshBuffer* mb = m->getMeshBuffer(i);
		if (!mb)
			continue;
		driver->setMaterial(Materials[i]);
		driver->drawMeshBuffer(mb);
	}

	if (DebugDataVisible & 1)
	{
		video::SMaterial debug;
		debug.setFlag(video::EMF_LIGHTING, false);
		driver->setMaterial(debug);
		driver->draw3DBox(m->getBoundingBox(), video::SColor(255, 255, 255, 255));
	}
}

} // namespace scene
} // namespace ruv
