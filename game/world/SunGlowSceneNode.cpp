#include "game/world/SunGlowSceneNode.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "game/world/SceneObject.h"

using namespace ruv;

SunGlowSceneNode::SunGlowSceneNode(
	int id, video::ITexture* texture, const core::vector3df& glowOffset, const core::dimension2df& size)
	: scene::CBillboardSceneNode(id, core::vector3df(0, 0, 0), size, video::SColor(0xFFFFFFFFu),
		  video::SColor(0xFFFFFFFFu)),
	  offset(glowOffset)
{
	setName("SunGlow");
	setMaterialTexture(0, texture);
	setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	setMaterialFlag(video::EMF_LIGHTING, false);
	setMaterialFlag(video::EMF_ZBUFFER, false);
	setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
	setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
	setVisible(true);
	SceneObject::EnableAutomaticCullingFrustum(this, false);
}

SunGlowSceneNode::~SunGlowSceneNode() {}

void SunGlowSceneNode::OnAnimate(u32 timeMs)
{
	scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!camera)
		return;
	setPosition(camera->getAbsolutePosition() + offset);
	scene::ISceneNode::OnAnimate(timeMs);
}
